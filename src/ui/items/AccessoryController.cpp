/*
 * Attaches one shared item view to a parent, fills it, and shows or hides it together with its
 * place among the views the back key closes. The item has to be set before `show(true)`, because
 * showing an empty view turns into a close. The close button and `popView` both end in
 * `show(false)`, which also detaches the view.
 */
#include "ui/items/AccessoryController.h"

#include "app/Chess.h"
#include "platform/engine/base/Immortal.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/common/KeyBackController.h"
#include "ui/items/backpack/AccessoryView.h"

namespace {

/// Between battles the bar belongs on the screen while the story waits in its menu.
void restoreStoryMenuBar() {
    if (!history->inStory()) return;
    const auto* hub = dynamic_cast<const RedeScreen*>(Chess::getInstance()->getScreenByID(ScreenId::Rede));
    if (hub && hub->state == RedeScreen::State::Free) restoreMenuBar();
}

}  // namespace

AccessoryController* AccessoryController::getInstance() {
    return &engine::immortal<AccessoryController>();
}

AccessoryController::AccessoryController() : view_(AccessoryView::create()) {
    view_->closeCallback = [this](bool visible) { show(visible); };
}

AccessoryController::~AccessoryController() = default;

void AccessoryController::addParent(engine::Node* parent) {
    if (parent && !view_->getParent()) parent->addChild(view_, kZOrder);
}

void AccessoryController::show(bool visible) {
    // Without an item the call runs the closing path below, so `shown_` stays false and nothing is
    // pushed for the back key.
    if (visible && !view_->hasItem()) visible = false;
    shown_ = visible;
    view_->show(visible);
    if (visible) {
        KeyBackController::getInstance()->pushViewController(this);
        return;
    }
    KeyBackController::getInstance()->popViewController(this);
    restoreStoryMenuBar();
    // `view_` keeps the view for the next `addParent`, which attaches it only while it has no
    // parent.
    view_->removeFromParent();
}

void AccessoryController::setHistoryGood(HistoryGood* good, const std::string& name, const std::string& iconPath) {
    view_->setHistoryGood(good, name, iconPath);
}

void AccessoryController::setHistoryActor(HistoryActor* actor) {
    view_->setHistoryActor(actor);
}

void AccessoryController::setModify(bool modify) {
    view_->setModify(modify);
}

bool AccessoryController::popView() {
    if (!shown_ || !view_->isVisible()) return false;
    show(false);
    return true;
}
