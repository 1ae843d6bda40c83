#pragma once

#include <functional>

struct GoldMall;

/// The first row of the gold mall that sells the goods of a gold id; null when none does.
const GoldMall* goldMallRow(int goldId);

/// Grants a reward that a reply lists: goods that the game counts itself go into their counts at once, the others, by
/// their row of the gold mall, to `receipt` with the count. Goods that no row sells are dropped.
void grantReward(int goldId, int count, const std::function<void(const GoldMall& row, int count)>& receipt);
