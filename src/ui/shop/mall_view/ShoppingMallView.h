#pragma once

#include <functional>

#include "pay/QvGoodCharge.h"
#include "ui/common/Popup.h"

class ScreenResponse;
class ShoppingMallViewImp;

/// The newer mall's screen, package "fgui/ShoppingMall". Its controller is the only one to drive it.
class ShoppingMallView : public Popup {
public:
    /// Builds the view, hidden, when there is none: on first use and after the close button.
    static ShoppingMallViewImp* getInstance();
    /// Null after the close button, until the next `getInstance`.
    static ShoppingMallViewImp* current();

    virtual void show(bool open) = 0;
    virtual void addToParent() = 0;
    virtual void onPayResult(const ScreenResponse& result) = 0;
    virtual void startPay(const QvGoodItem& item, int priceFen) = 0;
    virtual void onIncentiveADEvent(int event) = 0;

    /// The controller's closing, which the close button runs.
    std::function<void(bool)> closeCallback;
};
