#pragma once

#include "pay/QvGoodCharge.h"

class ScreenResponse;
namespace engine {
class Node;
}

/// The door to the newer mall view, which shows only while "USE_NEW_SHOPPINGMALL" is 1. The gift screens pay through
/// it, and the pay result of a payment that the view started comes back through it.
class ShoppingMallController_yv {
public:
    /// Also asks for the pay-gift catalogue again, and fetches a new view when the last one was closed.
    static ShoppingMallController_yv* getInstance();

    /// Puts the view on the main scene; `scene` is not used.
    virtual void addParent(engine::Node* scene) = 0;
    /// Opening first syncs the pay records; the view shows when they come back.
    virtual void show(bool open) = 0;
    virtual void onPayResult(const ScreenResponse& result) = 0;
    /// A real-money purchase of `item` at `priceFen` hundredths of a yuan. False when there is no mall view to pay
    /// through ("USE_NEW_SHOPPINGMALL" off): nothing started.
    virtual bool startPay(const QvGoodItem& item, int priceFen) = 0;
    virtual void onIncentiveADEvent(int event) = 0;

protected:
    ~ShoppingMallController_yv() = default;
};

/// The limited-purchase gifts started the payment that the mall view is handling.
inline bool timelimitgiftbuycb = false;
