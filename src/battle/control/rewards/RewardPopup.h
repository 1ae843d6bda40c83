#pragma once

#include <functional>
#include <vector>

struct BattleReward {
    int goldId = 0;
    int count = 0;
};

/// Lists what a battle has paid out, over everything else. Only its button closes it.
void showRewardPopup(const std::vector<BattleReward>& rewards, std::function<void()> onClose);
