#pragma once

#include "ui/common/KeyBackDelegate.h"
#include "ui/shop/ShoppingMallController_yv.h"

class ShoppingMallViewImp;
struct FormReply;

class ShoppingMallControllerImpl_yv final : public ShoppingMallController_yv, public KeyBackDelegate {
public:
    /// Takes the view again, and builds a new one when the last was closed.
    void init();

    void addParent(engine::Node* scene) override;
    void show(bool open) override;
    void onPayResult(const ScreenResponse& result) override;
    bool startPay(const QvGoodItem& item, int priceFen) override;
    void onIncentiveADEvent(int event) override;
    /// The mall takes the back key and stays: only its close button closes it.
    bool popView() override { return true; }

    /// "USE_NEW_SHOPPINGMALL" is 1.
    static bool newMallEnabled();

private:
    void onRecordsSynced(bool open, const FormReply& reply);
    /// The view, unless the newer mall is off.
    ShoppingMallViewImp* liveView() const;

    ShoppingMallViewImp* view = nullptr;
    bool addedToParent = false;
};
