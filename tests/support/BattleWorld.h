#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "battle/BattleActor.h"
#include "battle/ai/BattleAI.h"
#include "data/codes/Effect.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/SampleWorld.h"

namespace support {

/// A battle in its first round, without a controller or a screen. Edit tables and constants first, then lay the field,
/// then place the generals.
class BattleWorld : public SampleWorld {
protected:
    ~BattleWorld() override;

    /// Starts a new game on a map drawn in the letters of the sample's map legend: '.' plain, 'T' forest, 'n' hill,
    /// '~' river, 'W' wall, 'F' fort and the others of `assets/sample/maps/legend.txt`. Another letter is an error.
    void field(const std::vector<std::string>& rows);
    /// All plain.
    void field(int width, int height);

    /// That row of the general table, at full HP and MP and with no skills. An enemy is aggressive.
    HistoryActor& place(int general, Side side, int x, int y, int level = 10);

    /// Replaces its skills, and gives it the MP to cast them.
    static void teach(HistoryActor& general, std::initializer_list<int> skills);
    /// Adds a row to the special-effect table and gives its id.
    static int addEffect(int type, const NumberList& values);
    /// Gives the general a new effect as its own, through the ordinary rebuild.
    static int give(HistoryActor& general, int type, const NumberList& values = {});
    static int give(HistoryActor& general, Effect type, const NumberList& values = {}) {
        return give(general, static_cast<int>(type), values);
    }

    /// A row of the skill table, to cast or to edit.
    static SkillAttr* skill(int row) { return qvData->dicSkill.find(row); }

    /// Makes it the acting general and fills the move list.
    void select(HistoryActor& general);
    /// The entry of the move list for a cell, or -1.
    static int moveIndexOf(int x, int y);
    /// The computer's choice for the general.
    ActionGain& decide(HistoryActor& general);

    BattleAI ai;
};

}  // namespace support
