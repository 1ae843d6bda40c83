#pragma once

#include <functional>

struct GoldMall;

/// The first row of the gold mall that sells the goods of a gold id; null when none does.
const GoldMall* goldMallRow(int goldId);

/// The pieces that `count` of the goods of a gold id bring where they are granted by their row of the gold mall, as
/// the bag gains them: each is a pack of the row's "num" pieces. Goods that the game counts itself, and goods that no
/// row sells, stand as they are. Every screen that shows such a grant shows this.
int piecesOf(int goldId, int count);

/// Grants a reward that a reply lists: goods that the game counts itself go into their counts at once, the others, by
/// their row of the gold mall, to `receipt` with the count. Goods that no row sells are dropped.
void grantReward(int goldId, int count, const std::function<void(const GoldMall& row, int count)>& receipt);
