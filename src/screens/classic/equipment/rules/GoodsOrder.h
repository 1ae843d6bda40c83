#pragma once

#include <vector>

class HistoryGood;

enum class GoodsOrder {
    Owned,
    Name,      ///< the order of the item table
    Property,  ///< the largest effect value first
    Type,      ///< by item type, then as `Name`
};

/// Equal goods keep their order, and `Owned` changes nothing.
void sortGoods(std::vector<HistoryGood*>& goods, GoodsOrder order);
