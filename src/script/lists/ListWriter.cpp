/*
 * Turns requests such as a pose, a sound or a change of points into commands at the end of the
 * runner's current list, so the order of the calls is the order in which the commands stand. A
 * writer holds just a reference to its runner, and copies passed by value therefore write to the
 * same list. Lists start with begin(), and the other methods add to what is there. Teaching skills
 * and changing items act on the general while the list is built, and the item icon is also set at
 * once. The free functions supply names, rolls and level limits to the builders.
 */
#include "script/lists/ListWriter.h"

#include "app/Localization.h"
#include "battle/BattleActor.h"
#include "battle/BattleReplay.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/system/Random.h"
#include "script/commands/battle/ScriptBattleActorAction.h"
#include "script/commands/battle/ScriptBattleActorTurn.h"
#include "script/commands/flow/ScriptDelaySet.h"
#include "script/commands/party/ScriptSetGoodImage.h"
#include "script/commands/story/ScriptCommonInfo.h"
#include "script/commands/story/ScriptSoundSet.h"
#include "state/HistoryActor.h"

namespace lists {
namespace {

constexpr int kLevelSound = 11, kRankSound = 12;

// The state commands take 16-bit ids, so a general's id has to fit in that range.
int16_t idOf(const HistoryActor& general) {
    return static_cast<int16_t>(general.actorId);
}

void spinTwice(ListWriter& out, const HistoryActor& general) {
    out.pose(general, ViewState::SpinAgain, 10, 0);
    out.pose(general, ViewState::SpinAgain, 0, 10);
}

}  // namespace

// The section mark belongs to the list before, so it is cleared together with the change to a new
// one.
void ListWriter::begin() {
    runner.GenerateNewOne();
    runner.sectionEndsSet = false;
}

void ListWriter::pose(const HistoryActor& general, int state, int delay, int pause) {
    runner.append<ScriptBattleActorAction>(general.actorId, state, delay, pause, 0.0f);
}

void ListWriter::poseWithNumbers(const HistoryActor& general, int state, int pause, int64_t hpChange, int mpChange,
                                 float seconds) {
    runner.append<ScriptBattleActorAction>(general.actorId, state, 0, pause, hpChange, mpChange, seconds);
}

// The amount takes the place that pose() leaves out, which picks the command's form with a number.
void ListWriter::showMoney(const HistoryActor& general, int pause, int money) {
    runner.append<ScriptBattleActorAction>(general.actorId, ViewState::PlainRaised, 0, pause, money, 0.0f);
}

void ListWriter::turn(const HistoryActor& general, const HistoryActor& towards, int pause) {
    runner.append<ScriptBattleActorTurn>(general.actorId, towards.actorId, 0, pause);
}

void ListWriter::sound(int number) {
    runner.append<ScriptSoundSet>(number);
}

void ListWriter::wait(int ticks) {
    runner.append<ScriptDelaySet>(ticks);
}

void ListWriter::message(std::string text) {
    runner.append<ScriptCommonInfo>(std::move(text));
}

void ListWriter::notice(std::string text) {
    runner.append<ScriptCommonInfo>(std::move(text), ScriptCode::TimedInfo);
}

// The command counts losses as positive, so the signs of HP and MP are turned here: healing 30 is
// passed as -30. The experience values keep their sign but are cut to 16 bits, so they must stay
// within 32767 either way.
void ListWriter::changePoints(const HistoryActor& general, int64_t hpChange, int mpChange, int exp, int armourExp,
                              int weaponExp) {
    runner.append<StateChange>(idOf(general), -hpChange, -mpChange, static_cast<int16_t>(exp),
                               static_cast<int16_t>(armourExp), static_cast<int16_t>(weaponExp), int16_t{0});
}

// cure() comes through here too, so its clear bit and the state bits together must fit in 16 bits.
// The cast also selects the command's form that takes flags.
void ListWriter::inflict(const HistoryActor& general, int flags) {
    runner.append<StateChange>(idOf(general), static_cast<int16_t>(flags));
}

void ListWriter::moveStep(const HistoryActor& general, int ability, int mode) {
    runner.append<StateChange>(idOf(general), ability, mode);
}

// The icon is chosen while the list is built; only the two poses become commands in it.
void ListWriter::useItem(const HistoryActor& general, int itemId) {
    setItemIcon(itemId);
    pose(general, ViewState::GettingItem);
    pose(general, ViewState::LosingItem);
}

void ListWriter::celebrateLevel(const HistoryActor& general) {
    spinTwice(*this, general);
    pose(general, ViewState::Cheering);
    sound(kLevelSound);
}

void ListWriter::celebrateRank(const HistoryActor& general) {
    spinTwice(*this, general);
    pose(general, ViewState::DeadlyWindUp, 0, 10);
    sound(kRankSound);
}

void ListWriter::teachSkills(HistoryActor& general, int extraLevels) {
    // Each call teaches one skill and -1 ends the loop, so several skills can come from one level.
    for (int skill; (skill = general.UpdateOneSkill(extraLevels)) != -1;) {
        // A treasure skill is learned all the same, only without a message. With a setting of 100,
        // this holds for skills from index 99 up.
        if (modConst->IS_TREASURE_SKILL && skill >= modConst->TREASURE_SKILL_NUM - 1) continue;
        message(checkedFormat(LL("sxuehuilesjice"), nameOf(general), qvData->dicSkill[skill].name));
    }
}

void ListWriter::growItem(HistoryGood& item, int experience, HistoryActor& general) {
    // An item without a table row has to be turned away first, because the level table below
    // depends on the item's kind.
    if (!item.getGoodAttr()) return;
    // With 0 experience the item is passed on only if what it has stored already pays for its
    // level. That is how callers settle a level that was still waiting.
    if (experience != 0 || item.GetGoodExp() >= expForLevel(item, item.GetGoodLevel()))
        runner.GenerateScriptUpdateGood(&item, experience, &general);
}

void ListWriter::wearItems(HistoryActor& general, int weaponLoss, int armourLoss) {
    // Losses go to a method of their own, which can lower the level; 0 and positive values do
    // nothing.
    if (weaponLoss < 0) runner.GenerateScriptUpdateGood_ReduceExp(&general.weapon, weaponLoss, &general);
    if (armourLoss < 0) runner.GenerateScriptUpdateGood_ReduceExp(&general.coat, armourLoss, &general);
}

void setItemIcon(int itemId) {
    BattleActor::SetGoodImage(itemId);
    ScriptSetGoodImage record(itemId);
    // The icon is not part of any list, so a recording has to store it separately or a replay
    // would lack the choice.
    if (replay.mode == BattleReplay::Mode::Recording) replay.saveScript(&record);
}

std::string nameOf(const HistoryActor& general) {
    return qvData->dicHero[general.actorId].getActorName();
}

int roll() {
    return engine::Random::below(100);
}

bool onField(const HistoryActor& general) {
    return general.battleState != Presence::OffField;
}

int expForLevel(const HistoryGood& item, int level) {
    return modConst->getLevelExp(item.isSpecial() ? ModConst::kSpecialItemLevel : ModConst::kPlainItemLevel, level);
}

int levelCap(const HistoryGood& item) {
    return item.isSpecial() ? modConst->MAX_SPECIAL_GOOD_LEVEL : modConst->MAX_GOOD_LEVEL;
}

}  // namespace lists
