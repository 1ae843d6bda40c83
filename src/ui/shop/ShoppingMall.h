#pragma once

#include <functional>

/// The gold, copper, exchange and discount shops.
class ShoppingMall {
public:
    static ShoppingMall* getInstance();

    void loadCommonMall();
    void show(bool visible);

    /// Runs once, when the mall next closes.
    std::function<void()> onClosed;
};

/// The menu bar's recharge (chong zhi) button opened the mall.
inline bool isFromMenuBarChongZhi = false;
