#pragma once

/// The gold, copper, exchange and discount shops.
class ShoppingMall {
public:
    static ShoppingMall* getInstance();

    void loadCommonMall();
};
