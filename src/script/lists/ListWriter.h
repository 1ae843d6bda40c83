#pragma once

#include <cstdint>
#include <string>

#include "battle/ViewState.h"
#include "data/codes/StateCode.h"
#include "script/ScriptHandler.h"
#include "script/commands/battle/ScriptChangeActorState.h"

struct ActionSingleGain;

/// The command lists that the game makes for itself. Building one changes levels, items and sides at once; hit points,
/// states, revivals and walks change when its commands run.
namespace lists {

using StateChange = ScriptChangeActorState;

/// Appends to a runner's current list.
class ListWriter {
public:
    explicit ListWriter(ScriptHandler& handler) : runner(handler) {}

    /// Gives the runner a new, empty list without sections.
    void begin();

    void pose(const HistoryActor& general, int state, int delay = 0, int pause = 0);
    /// With the changes floating over the unit. `seconds` other than 0 replaces the animation's length.
    void poseWithNumbers(const HistoryActor& general, int state, int pause, int64_t hpChange, int mpChange,
                         float seconds = 0);
    void showMoney(const HistoryActor& general, int pause, int money);
    void turn(const HistoryActor& general, const HistoryActor& towards, int pause = 0);
    void sound(int number);
    void wait(int ticks);
    void message(std::string text);
    void notice(std::string text);

    /// Negative changes are losses.
    void changePoints(const HistoryActor& general, int64_t hpChange, int mpChange = 0, int exp = 0, int armourExp = 0,
                      int weaponExp = 0);
    void inflict(const HistoryActor& general, int flags);
    void cure(const HistoryActor& general, int flags) { inflict(general, flags | StateChange::kClear); }
    void moveStep(const HistoryActor& general, int ability, int mode);

    /// The general holds the item up and uses it.
    void useItem(const HistoryActor& general, int itemId);

    /// The opening of a new level or of a new rank. A standing pose ends it.
    void celebrateLevel(const HistoryActor& general);
    void celebrateRank(const HistoryActor& general);
    /// Teaches and announces the skills that the general's level, raised by `extraLevels`, allows.
    void teachSkills(HistoryActor& general, int extraLevels);

    /// Gives an item experience, or settles a level that it has already earned.
    void growItem(HistoryGood& item, int experience, HistoryActor& general);
    /// The losses are negative; anything else is none.
    void wearItems(HistoryActor& general, int weaponLoss, int armourLoss);

    ScriptHandler& runner;
};

/// Chooses the icon of the item animations, also in the replay being recorded.
void setItemIcon(int itemId);
std::string nameOf(const HistoryActor& general);
/// 0 to 99.
int roll();
bool onField(const HistoryActor& general);

/// The level table and the cap of an item's kind. The item has a table row.
int expForLevel(const HistoryGood& item, int level);
int levelCap(const HistoryGood& item);

/// An abnormal state that has a code.
struct Ailment {
    int code;
    int flag;
    int counterSlot;  ///< in `HistoryActor::buffRounds`
    int buffRecord;   ///< row of the buff table
};

/// In the order in which they wear off and are cured.
inline constexpr Ailment kAilments[] = {
    {StateCode::Coma, StateChange::kComa, 19, 17},
    {StateCode::Blind, StateChange::kBlindness, 18, 16},
    {StateCode::Confusion, StateChange::kConfusion, 14, 12},
    {StateCode::Poison, StateChange::kPoison, 15, 13},
    {StateCode::Paralysis, StateChange::kParalysis, 16, 14},
    {StateCode::SpellSeal, StateChange::kSpellSeal, 17, 15},
    {StateCode::HealReversal, StateChange::kHealingReversal, 20, 19},
};
/// The healing ban's counter slot, and its row of the buff table.
inline constexpr int kHealingBanSlot = 22;

// The stages of a round start, for one general.
void writeRoundStates(ListWriter out, HistoryActor& general);
void writeRoundUpkeep(ListWriter out, HistoryActor& general);

// The stages of an action's outcome.
void writeHits(ListWriter out, ActionGain& gain, HistoryActor& actor);
void writeUnitChanges(ListWriter out, const ActionGain& gain, ActionSingleGain& hit, HistoryActor& actor);
void writeRewards(ListWriter out, ActionGain& gain, HistoryActor& actor);

}  // namespace lists

/// Makes the general's state round counters those of this battle, and clears those of states that have ended.
void EstimateBuff_RoundNum(HistoryActor* general);
