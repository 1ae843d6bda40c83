/*
 * Puts the battle's menu bar on a scene and takes it off again, keeping the back key's list of
 * controllers in step. A caller adds the parent first and then shows the bar; hiding detaches the
 * view and clears `added`, so the next showing needs a parent again.
 */
#include "screens/classic/menu/MenuBarController_xv_yv.h"

#include "battle/BattleReplay.h"
#include "platform/engine/base/Immortal.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/menu/battle/MenuBarView_xv_yv.h"
#include "ui/common/KeyBackController.h"

MenuBarController_xv_yv* MenuBarController_xv_yv::getInstance() {
    auto& controller = engine::immortal<MenuBarController_xv_yv>();
    if (!controller.view) controller.init();
    return &controller;
}

void MenuBarController_xv_yv::init() {
    view = engine::create<MenuBarView_xv_yv>();
    // The bar has no parent while hidden, so this reference keeps the view alive for the raw
    // pointer.
    engine::immortal<engine::Ref<MenuBarView_xv_yv>>() = view;
    // The view hides itself through the controller, so that `added` and the back key follow.
    view->visibleCallback = [this](bool visible) { setViewVisible(visible); };
}

void MenuBarController_xv_yv::addParent(engine::Node* parent) {
    if (added || !parent) return;
    added = true;
    parent->addChild(view, MenuBarController_yv::kZOrder);
}

bool MenuBarController_xv_yv::popView() {
    if (!viewIsVisible()) return false;
    setViewVisible(false);
    return true;
}

void MenuBarController_xv_yv::setViewVisible(bool visible) {
    // Turned into a hide, so a request to show during a replay also detaches the bar.
    if (replay.mode == BattleReplay::Mode::Playing) visible = false;
    view->show(visible);
    if (visible) return KeyBackController::getInstance()->pushViewController(this);
    KeyBackController::getInstance()->popViewController(this);
    added = false;
    view->removeFromParentAndCleanup();
}

bool MenuBarController_xv_yv::viewIsVisible() const {
    return view->isVisible();
}

void MenuBarController_xv_yv::setViewWaitCommand(bool waiting) {
    view->waitCommand = waiting;
}

void MenuBarController_xv_yv::setViewShowChoiceBox(bool shown) {
    view->showChoiceBox = shown;
}
