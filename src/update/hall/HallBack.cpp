/*
 * Feeds key presses to the shared back controller, on which this node stands from onEnter to
 * onExit, and answers popView by closing one panel a call.
 */
#include "update/hall/HallBack.h"

#include "platform/engine/input/EventListener.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/WaitingView.h"

HallBack::~HallBack() {
    // After an onExit this is a second pop, so the controller must accept a delegate it has
    // already dropped.
    KeyBackController::getInstance()->popViewController(this);
}

bool HallBack::init() {
    if (!Node::init()) return false;
    auto* keys = engine::KeyboardListener::create();
    // Keys wait, as everywhere in the game, while the spinner shows.
    keys->onKeyPressed = [](engine::KeyCode key, engine::Event&) {
        if (!WaitingView::getInstance()->isWaiting()) KeyBackController::getInstance()->onKeyboardDown(key);
    };
    addEventListener(keys);
    return true;
}

void HallBack::onEnter() {
    Node::onEnter();
    KeyBackController::getInstance()->pushViewController(this);
}

void HallBack::onExit() {
    KeyBackController::getInstance()->popViewController(this);
    Node::onExit();
}

bool HallBack::popView() {
    // With the first panel hidden and the next two showing, only the second closes here.
    for (const Panel& panel : panels_) {
        if (!panel.shows->isVisibleInTree()) continue;
        // The panel may go while its close runs.
        const std::function<void()> close = panel.close;
        close();
        return true;
    }
    return false;
}
