#pragma once

/// The mall.
class ShoppingMallController_yv {
public:
    static ShoppingMallController_yv* getInstance();
    void onIncentiveADEvent(int event);
};
