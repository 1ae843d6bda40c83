#pragma once

/// The hub for analytics and for granting goods.
class KQDa {
public:
    /// Applies a received item to the game state, by its kind.
    static void GenerateGoodsEffect(int goodIndex, int num, int level);
    /// Adds to the count of how often the goods were received.
    static void SaveGoodsReceiveNum(int goldId, int n);
};
