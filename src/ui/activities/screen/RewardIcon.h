#pragma once

#include <string>

/// The rewards of the recharge activities name their goods by id, whose range tells where the picture comes from.
struct RewardIcon {
    /// Empty when the id names nothing that has one.
    std::string picture;
    /// The row of the gold mall that the id names; the table's size when none does; 0 when the id is no goods of the
    /// mall.
    int goldMallPosition = 0;
};

RewardIcon rewardIcon(int rewardId);
/// Goods of the gold mall, shown by their item's detail: gold and the ids outside the special ranges.
bool isMallReward(int rewardId);
