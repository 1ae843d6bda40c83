#include "ui/shop/mall_view/ShoppingMallControllerImpl_yv.h"

#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/PayResults.h"
#include "net/StatConfig.h"
#include "platform/engine/base/Immortal.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/menu/MenuBarView_yv.h"
#include "state/History.h"
#include "ui/common/KeyBackController.h"
#include "ui/shop/mall_view/ShoppingMallViewImp.h"

namespace {

ShoppingMallControllerImpl_yv* made = nullptr;
/// The records' "code" of an account whose ledger the service holds.
constexpr int kSynced = 1;

}  // namespace

ShoppingMallController_yv* ShoppingMallController_yv::getInstance() {
    qvData->getGamePayGiftInfo();
    if (!made) {
        made = &engine::immortal<ShoppingMallControllerImpl_yv>();
        made->init();
        // Filled once: the results come back whichever view started the payment.
        payResultHooks().mallView = [](const ScreenResponse& result) {
            ShoppingMallController_yv::getInstance()->onPayResult(result);
        };
    }
    if (ShoppingMallControllerImpl_yv::newMallEnabled()) made->init();
    return made;
}

bool ShoppingMallControllerImpl_yv::newMallEnabled() {
    return modConst->USE_NEW_SHOPPINGMALL == 1;
}

void ShoppingMallControllerImpl_yv::init() {
    addedToParent = false;
    view = ShoppingMallView::getInstance();
    view->closeCallback = [this](bool open) { show(open); };
}

ShoppingMallViewImp* ShoppingMallControllerImpl_yv::liveView() const {
    // A view that its close button took away is gone; the next `getInstance` builds another.
    return newMallEnabled() && ShoppingMallView::current() == view ? view : nullptr;
}

void ShoppingMallControllerImpl_yv::addParent(engine::Node* /*scene*/) {
    if (!liveView() || addedToParent) return;
    addedToParent = true;
    view->addToParent();
}

void ShoppingMallControllerImpl_yv::show(bool open) {
    if (!open) {
        if (history->game_state == GameState::Story) MenuBarController_yv::getInstance()->setMenuBarTouchEnable(true);
        if (!newMallEnabled()) return;
        if (liveView()) view->show(false);
        for (widgets::Button* button : {MenuBarView_yv::btn_duanzao, MenuBarView_yv::btn_zhuangbei})
            if (button) button->setTouchEnabled(true);
        return KeyBackController::getInstance()->popViewController(this);
    }
    if (!liveView()) return;
    FormPost form(Endpoint::Download, "Mall_Pay_Records");
    form.add("qvid", StatConfig::getInstance()->getAccountName())
        .add("gamePackage", online::packageName())
        .add("imei", "")
        .add("token", qvData->playerToken)
        .add("platform", qvData->getPlatform())
        .sign();
    form.sendWhateverStatus([this, open](const FormReply& reply) { onRecordsSynced(open, reply); });
    KeyBackController::getInstance()->pushViewController(this);
}

void ShoppingMallControllerImpl_yv::onRecordsSynced(bool open, const FormReply& reply) {
    if (reply.status() == HttpManager::kLoggedInElsewhere) return online::showAndQuit(LL("yididenglu"));
    // The mall was closed while this sync was on its way: the back key must not be taken for a mall that is gone.
    if (!liveView()) return;
    // The mall shows on the service's records alone. A dropped reply closes it as a failed one does, and so do a
    // refusal, a page and JSON of another shape, which the player hears of in the service's words or the network's: a
    // mall that never shows must not keep the back key.
    const bool dropped = reply.status() == HttpManager::kSilent;
    if (!dropped && reply.transferred && reply.parsed && reply.code() >= kSynced) {
        view->show(open);
        return KeyBackController::getInstance()->pushViewController(this);
    }
    view->show(false);
    if (dropped)
        online::sayUnreachable();
    else
        online::sayNotGranted(reply);
    show(false);
}

void ShoppingMallControllerImpl_yv::onPayResult(const ScreenResponse& result) {
    if (liveView()) view->onPayResult(result);
}

bool ShoppingMallControllerImpl_yv::startPay(const QvGoodItem& item, int priceFen) {
    if (!liveView()) return false;
    view->startPay(item, priceFen);
    return true;
}

void ShoppingMallControllerImpl_yv::onIncentiveADEvent(int event) {
    if (liveView()) view->onIncentiveADEvent(event);
}
