#pragma once

#include <functional>
#include <string>
#include <vector>

struct BattleReward {
    int goldId = 0;
    int count = 0;
};

/// Lists what a battle has paid out, over everything else. Only its button closes it. Goods of something else than a
/// battle, such as a claimed tier, name what they are in `title`, a localised text.
void showRewardPopup(const std::vector<BattleReward>& rewards, std::function<void()> onClose,
                     const std::string& title = {});
