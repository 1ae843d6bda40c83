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
/// The activity screen opened the mall, and is shown again when it closes.
inline bool IsFromActivityScreen = false;
