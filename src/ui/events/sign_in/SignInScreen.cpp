/*
 * Runs the life of a sign-in screen: a controller that opens and closes its view, and the parts
 * that such views share. bind comes first, then addTo and showView(true); closing detaches the
 * view, so addTo is needed again before the next opening. The back key and the view's close button
 * both end in showView(false).
 */
#include "ui/events/sign_in/SignInScreen.h"

#include "app/Localization.h"
#include "net/FormPost.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/MaskGrayLayer.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr int kViewOrder = 59;

}  // namespace

void SignInScreen::bind(engine::Ref<SignInView> made) {
    view = std::move(made);
    // The callback holds a bare `this`, so the controller has to outlive the view; one() ensures
    // it by making the controller immortal.
    view->showCallback = [this](bool visible) { showView(visible); };
}

void SignInScreen::addTo(engine::Node* parent) {
    if (!view || added || !parent) return;
    added = true;
    parent->addChild(view, kViewOrder);
}

void SignInScreen::showView(bool visible) {
    if (!view) return;
    if (visible) {
        // Without a status that the service gave, nothing says that the sign-in is over: the read tells the player
        // that the network is needed.
        if (!rules.hasDays() && !sign_in::statusWaitsForTheService(rules.kind))
            GlobalPrompt::showGlobalPrompt(LL("qiandaohuodongjieshu"), {});
        sign_in::askAsTheScreenOpens(rules.kind);
        view->show(true);
        KeyBackController::getInstance()->pushViewController(this);
        return;
    }
    if (history->inStory()) MenuBarController_yv::getInstance()->setMenuBarTouchEnable(true);
    online::postUiEvent("dot_qiandao");
    view->show(false);
    KeyBackController::getInstance()->popViewController(this);
    // Lets addTo attach the view again. The Ref keeps the view alive after it leaves its parent
    // below.
    added = false;
    view->stopAllActions();
    view->removeFromParent();
    rules.refresh();
}

// One press closes one layer: the tip or popup if either shows, otherwise the whole screen. False
// means that nothing was on screen to close.
bool SignInScreen::popView() {
    if (!view || !view->isVisible() || !view->getParent()) return false;
    if (view->closeNewestPanel()) return true;
    showView(false);
    return true;
}

void SignInScreen::mouseMove(engine::Vec2 point) {
    if (view && view->isVisible()) view->mouseMove(point);
}

void SignInScreen::mouseScroll(float amount, engine::Vec2 point) {
    if (view && view->isVisible()) view->mouseScroll(amount, point);
}

void SignInView::addMask() {
    visibleSize_ = visibleSize();
    mask = MaskGrayLayer::create(MaskGrayLayer::kLight);
    mask->setContentSize(visibleSize_);
    addChild(mask);
    setVisible(false);
    mask->setTouchEnabled(false);
}

bool SignInView::closeNewestPanel() {
    // The tip is asked first, so with both showing the popup stays. The tip is detached, while the
    // popup stays a child and is only hidden, its rows removed.
    if (tip && tip->getParent() && tip->isVisible()) {
        tip->removeFromParent();
        return true;
    }
    if (!popup || !popup->isVisible()) return false;
    popup->setVisible(false);
    widgets::require<widgets::ListView>(popup, "ListView")->removeAllItems();
    return true;
}

// addMask must run first: it sets `visibleSize_`, used below, and being added earlier puts the
// mask behind these panels.
void SignInView::loadLayouts(const std::string& panel, const std::string& dayCell) {
    mainPanel = widgets::loadLayout(panel);
    cellTemplate = widgets::require(widgets::loadLayout(dayCell), "Panel");
    popup = widgets::loadLayout("ty_huodongqiandao_tc.csb");
    rowTemplate = widgets::require(widgets::loadLayout("ty_huodongqiandao_tc_0.csb"), "Panel_1");
    tip = widgets::loadLayout("ty_ShangChengSM_ErJi.csb");
    addChild(mainPanel);
    addChild(popup);
    popup->setVisible(false);
    // Centers by height: a popup 500 high on a screen of 720 sits at (720 - 500) / 2 = 110.
    popup->setPositionY((visibleSize_.height - popup->getContentSize().height) / 2);
}
