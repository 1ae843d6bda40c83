#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "ui/battle/TowerResultPanel.h"

/// The panel after a won tower battle.
class NewBattleVictoryView : public TowerResultPanel {
public:
    static NewBattleVictoryView* getInstance();
    static void setNull() { singleNodeSlot<NewBattleVictoryView>().reset(); }

    /// Loads and shows it.
    bool init() override;
    /// An array of objects with "gid" and "num".
    void showReward(const nlohmann::json& goods);

private:
    struct Reward {
        int goodsId, count;
    };

    void forget() override { setNull(); }
    void initListFromResponse();

    std::vector<Reward> rewardList;
};
