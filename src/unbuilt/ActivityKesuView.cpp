/*
 * Fetching the instance already prompts the player, and any argument yields the same object.
 */
#include "ui/activities/ActivityKesuView.h"

#include "unbuilt/Unbuilt.h"

ActivityKesuView* ActivityKesuView::getInstance(int) {
    unbuilt::screen("ActivityKesuView");
    static ActivityKesuView instance;
    return &instance;
}
