/*
 * Gives the menu bar its touches back in the story, and keeps its headers out of the popup
 * template.
 */
#include "ui/account/profile/AccountPopup.h"

#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"

void giveTheMenuBarItsTouches() {
    if (history->inStory()) MenuBarController_yv::getInstance()->setMenuBarTouchEnable(true);
}
