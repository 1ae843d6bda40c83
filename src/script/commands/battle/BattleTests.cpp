// Tests on the state of a battle.
#include "data/ModConst.h"
#include "script/Command.h"
#include "script/CommandRegistry.h"
#include "script/ScriptHandler.h"
#include "script/commands/battle/BattleCommands.h"
#include "script/commands/battle/Units.h"

namespace {

using namespace script;

/// For the tests that leave the test stack alone.
int verdict(bool passed) {
    // Gives the result straight back, unlike the unit-count tests, which pass theirs through
    // conclude.
    return passed ? Script::kDone : Script::kFailed;
}

class ScriptTestRound : public Command<ScriptCode::TestRound, params::TestRound> {
public:
    int HandleScript() override { return verdict(compare(comparison, history->GetCurRound(), round)); }
};

class ScriptTestActionSide : public Command<ScriptCode::TestActionSide, params::TestActionSide> {
public:
    int HandleScript() override {
        const bool passed = static_cast<int>(history->getCurActionSide()) == side;
        // Records a failed test as well as a passed one, so a false result clears a mark left by
        // an earlier test. Without a running handler only the return value counts.
        if (ScriptHandler* runner = ScriptHandler::running()) runner->sectionFired = passed;
        return verdict(passed);
    }
};

// Fetches the four counts first and then adds up the ones the group covers: with 5 own units and 2
// friends, OwnAndFriend gives 7.
int countUnits(int group, int useArea, const CellArea& a) {
    const int own = history->getBattleOwnNum(useArea, a.left, a.top, a.right, a.bottom);
    const int friends = history->getBattleFriendNum(useArea, a.left, a.top, a.right, a.bottom);
    const int enemies = history->getBattleEnemyNum(useArea, a.left, a.top, a.right, a.bottom);
    const int assists = history->getBattleAssistNum(useArea, a.left, a.top, a.right, a.bottom);
    switch (static_cast<SideGroup>(group)) {
        case SideGroup::Own: return own;
        case SideGroup::Friend: return friends;
        case SideGroup::Enemy: return enemies;
        case SideGroup::Assist: return assists;
        case SideGroup::OwnAndFriend: return own + friends;
        case SideGroup::EnemyAndAssist: return enemies + assists;
        case SideGroup::All: return own + friends + enemies + assists;
    }
    // A group number outside the enumeration counts no units, so a comparison such as "at least 1"
    // fails.
    return 0;
}

class ScriptTestActorNum : public Command<ScriptCode::TestActorNum, params::TestActorNum> {
public:
    int HandleScript() override {
        return conclude(compare(comparison, countUnits(sideGroup, inArea, {left, top, right, bottom}), count));
    }
};

class ScriptTestActorNumNew : public Command<ScriptCode::TestActorNumNew, params::TestActorNumNew> {
public:
    int HandleScript() override {
        // Differs from the older test only in its input: the area is resolved by cellsOf, and the
        // number to compare with by indexValue.
        return conclude(
            compare(comparison, countUnits(sideGroup, inArea, cellsOf(area)), indexValue(countKind, count)));
    }
};

/// Whether two generals differ or, where acting pairs are recorded, whether the first acted on the second.
class ScriptTestActorNotSame : public Command<ScriptCode::TestActorNotSame, params::TestActorNotSame> {
public:
    int HandleScript() override {
        const int first = generalId(firstId), second = generalId(secondId);
        if (!modConst->EDITION_ACTING_PAIRS) return verdict(first != second);
        if (!history->actor_not_same_flag) return kFailed;

        // A match carries over to the later pairs.
        bool firstFound = false, secondFound = false;
        const auto& pairs = history->actor_mark_array;
        // The list is flat, with actor and target in turn and ids stored plus 1, so a 0 in first
        // place ends it. For generals 2 and 8 the pairs (3, 8), (5, 9) pass: 3 matches the first
        // general, and the 9 of the later pair matches the second.
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
            firstFound = matches(pairs[i] - 1, first, firstFound);
            secondFound = matches(pairs[i + 1] - 1, second, secondFound);
            if ((firstFound && secondFound) || pairs[i] == 0) break;
        }
        return verdict(firstFound && secondFound);
    }

private:
    // The two side choices set `found` afresh for each pair, so an earlier match does not carry
    // over for them; the other choices can only turn it on. An id without a general fails the side
    // choices.
    static bool matches(int id, int wanted, bool found) {
        const HistoryActor* actor = history->FindActor(id);
        const HistoryActor* chosen = history->cur_actor;
        if (wanted == kAnyUnit) found = true;
        if (wanted == kOwnOrFriend) found = actor && (actor->side == Side::Own || actor->side == Side::Friend);
        if (wanted == kEnemyUnit) found = actor && actor->side == Side::Enemy;
        // The selected unit matches only if it is the current actor and fights on the player's own
        // side.
        if (wanted == kSelectedUnit && chosen && chosen->actorId == id && chosen->side == Side::Own) found = true;
        return found || id == wanted;
    }
};

}  // namespace

void addBattleTests(CommandRegistry& registry) {
    registry.add<ScriptTestRound, ScriptTestActionSide, ScriptTestActorNum, ScriptTestActorNumNew,
                 ScriptTestActorNotSame>();
}
