#pragma once

#include "state/HistoryGood.h"

struct GoldMall;
struct GoodAttr;

/// One goods of the mall's yuanbao or coin list.
struct MallGood {
    const GoodAttr* attr = nullptr;  ///< The item's row; none for goods that are no item.
    HistoryGood good;                ///< The piece shown; for coin goods sold, a copy of the one held.
    const GoldMall* mall = nullptr;  ///< The yuanbao goods' row; none for coin goods.
    int coppersPrice = 0;            ///< Coin goods: the price in money.
    /// Yuanbao goods: bought and not collected. Coin goods: owned or held, or for equipment sold its place in the bag.
    int num = 0;
    int vipOpen = 0;  ///< The VIP level that unlocks the goods.
};
