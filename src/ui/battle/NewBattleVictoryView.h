#pragma once

#include <nlohmann/json_fwd.hpp>

/// The panel after a won tower battle.
class NewBattleVictoryView {
public:
    static NewBattleVictoryView* getInstance();

    /// Loads and shows it.
    bool init();
    /// An array of objects with "gid" and "num".
    void showReward(const nlohmann::json& goods);
};
