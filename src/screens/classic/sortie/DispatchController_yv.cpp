/*
 * Opens and closes the sortie screen and holds the boss id in between. Closing sets the id back to
 * 0 and, within a story, gives the menu bar its touches back, even when no screen is open.
 */
#include "screens/classic/sortie/DispatchController_yv.h"

#include <utility>

#include "platform/engine/base/Immortal.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/sortie/DispatchScreenImpl_yv.h"
#include "state/History.h"
#include "state/history/WorldBossBattle.h"

DispatchController_yv* DispatchController_yv::getInstance() {
    return &engine::immortal<DispatchController_yv>();
}

void DispatchController_yv::show(bool visible) {
    // The parent is cleared as it is handed over, so an opening without a fresh addParent passes
    // null.
    if (visible) return DispatchScreenImpl_yv::getInstance()->open(std::exchange(parent, nullptr));
    bossId = 0;
    if (history->inStory()) MenuBarController_yv::getInstance()->setMenuBarTouchEnable(true);
    if (DispatchScreenImpl_yv* screen = DispatchScreenImpl_yv::current()) screen->close();
}

bool DispatchController_yv::popView() {
    if (!DispatchScreenImpl_yv::current()) return false;
    show(false);
    return true;
}

void DispatchController_yv::setBOSSID(int id) {
    bossId = id;
    history->world_boss_battle->SetBOSSID(id);
}

void DispatchController_yv::setBOSSInfo(const std::string& ids) {
    history->world_boss_battle->setBossIDs(ids);
}
