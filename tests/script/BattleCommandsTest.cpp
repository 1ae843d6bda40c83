/*
 * Plays battle script commands against a small prepared battle and checks the state they leave
 * behind. Most commands start as text, become script objects through `command` or go straight
 * through `runScript`, and are stepped by calling HandleScript until it stops asking for more.
 * Scripts and checks meet in the shared `history`, with `modConst` and `qvData` as rule tables, so
 * each test sets what it relies on before it plays a command. Some tests play a command a second
 * time from its saved form and expect the same outcome.
 */
#include <gmock/gmock.h>

#include "core/DMemoryWriter.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/system/Log.h"
#include "script/commands/battle/ScriptBattleActorAction.h"
#include "script/commands/battle/ScriptBattleActorRelive.h"
#include "script/commands/battle/ScriptChangeActorState.h"
#include "support/BattleWorld.h"
#include "support/Scenes.h"

namespace {

using namespace support::sample;
using support::command;
using support::replayed;
using support::runScript;
using testing::ElementsAre;
using Change = ScriptChangeActorState;

class BattleCommandsTest : public support::BattleWorld {
protected:
    // Cells run from 0 to 11 both ways on this field, so 12 is the first coordinate past the edge.
    BattleCommandsTest() { field(12, 12); }

    // Ids count from 0, but numbers in script text count from 1: `reveal 16` means id 15, kRaider.
    // The result is dereferenced unchecked, so the id has to exist.
    static HistoryActor& actor(int id) { return *history->actor(id); }
    static std::pair<int, int> cell(int id) { return {actor(id).x, actor(id).y}; }
    // Steps the command a single time; a result other than kDone counts as a failed test, even one
    // that asks for a wait.
    static bool passes(const std::string& test) { return command(test)->HandleScript() == Script::kDone; }

    // Keeps the order of the side's list, so ElementsAre on the result also checks the order of
    // deployment. Hidden units are included, as battleState is not looked at.
    static std::vector<int> ids(Side side) {
        std::vector<int> found;
        for (const HistoryActor* general : history->sideList(side)) found.push_back(general->actorId);
        return found;
    }

    /// Runs it to its end and gives every result before the last.
    static std::vector<int> play(Script& script) {
        std::vector<int> results;
        // The closing result, zero or below, is dropped, so a command that finishes at once gives
        // an empty vector.
        for (int result; (result = script.HandleScript()) > 0;) results.push_back(result);
        return results;
    }
    // Lets a temporary be played in place. Inside, `script` has a name and is an lvalue, so the
    // call goes to the overload above and not back to this one.
    static std::vector<int> play(Script&& script) { return play(script); }
};

TEST_F(BattleCommandsTest, AnOpeningSetsUpThreeSidesAndAReinforcementComesInRoundThree) {
    for (const int id : {kAren, kBrisa, kCorwen, kIlvane}) history->ArmyCome(id, 0, false);
    // Raised beforehand, so that finding it false afterwards shows that the opening cleared it.
    history->boolVar(7) = true;
    runScript(R"(
        battle rounds=15 level=4 enemyLeader=grask ownLeader=aren-holt climate=2 weather=3
        own-force most=3 forced=ilvane excluded=brisa-vane
        place 0 1 1
        place 1 2 1 facing=up
        place 2 3 1
        place -1 9 9
        friends {
            unit reeve-ondry 4 4 ai=hold
        }
        enemies {
            unit grask 8 8 level=2
            unit 16 2 1 hidden=yes
        })");
    EXPECT_EQ(history->GetMaxRound(), 15);
    EXPECT_EQ(history->air, Weather::Rain);
    EXPECT_FALSE(history->boolVar(7));
    // The forced Ilvane comes first although she joined last, Brisa is excluded, and the army's
    // order fills the rest up to three. Entry 1 is therefore Aren, which is why `place 1 2 1` puts
    // him on (2, 1).
    EXPECT_THAT(ids(Side::Own), ElementsAre(kIlvane, kAren, kCorwen));
    EXPECT_THAT(ids(Side::Friend), ElementsAre(kReeve));
    EXPECT_THAT(ids(Side::Enemy), ElementsAre(kGrask, kRaider));
    EXPECT_EQ(cell(kAren), std::pair(2, 1));
    // The 6 is the battle's level=4 plus the unit's own level=2.
    EXPECT_EQ(actor(kGrask).GetActorLv(), history->base_level + 6);
    EXPECT_EQ(actor(kGrask).GetCurHp(), actor(kGrask).getTotalHP());

    const char* events = "if round 3 {\nreveal 16\n}";
    runScript(events);
    // The hidden raider is already in the enemy list but is not counted until the reveal, which
    // the script holds back until round 3.
    EXPECT_TRUE(passes("units enemy count=1 is=equal"));
    history->SetCurRound(3);
    EXPECT_EQ(runScript(events), 4);
    EXPECT_TRUE(passes("units enemy count=2 is=equal"));
    // The raider was given (2, 1), where Aren stands, so the reveal has to find him another cell.
    EXPECT_NE(cell(kRaider), cell(kAren));
}

TEST_F(BattleCommandsTest, AGeneralPlacedOutsideTheMapIsToldOfAndStaysOffTheField) {
    for (const int id : {kAren, kBrisa}) history->ArmyCome(id, 0, false);
    std::string log;
    engine::log::setListener([&log](auto, const std::string& line) { log += line + '\n'; });
    // A scene from elsewhere: the bake would refuse these cells of a map that the scene names.
    runScript(R"(
        battle enemyLeader=grask
        own-force most=2 forced=aren-holt,brisa-vane
        place 0 1 1
        place 1 12 3
        friends {
            unit reeve-ondry 4 -1
        }
        enemies {
            unit grask 3 12
            unit 16 8 8
        })");
    // The listener holds a reference to the local `log`, so it must be removed before the test
    // returns; a later log line would otherwise write to a dead string.
    engine::log::setListener({});

    EXPECT_EQ(cell(kAren), std::pair(1, 1));
    EXPECT_EQ(actor(kAren).battleState, Presence::OnField);
    EXPECT_EQ(actor(kBrisa).battleState, Presence::OffField);
    // Reeve misses the map by y = -1 and Grask by y = 12. Neither gets into his side's list, so
    // later commands that walk the lists do not meet them.
    EXPECT_THAT(ids(Side::Friend), testing::IsEmpty());
    EXPECT_THAT(ids(Side::Enemy), ElementsAre(kRaider));
    EXPECT_THAT(log, testing::HasSubstr("Brisa Vane (general 2) is placed on 12 3, outside the 12 by 12 map"));
    EXPECT_THAT(log, testing::HasSubstr("on 4 -1"));
    EXPECT_THAT(log, testing::HasSubstr("on 3 12"));
    // With its leader off the field, the enemy is beaten by beating the rest.
    EXPECT_FALSE(passes("victory"));
    actor(kRaider).battleState = Presence::OffField;
    EXPECT_TRUE(passes("victory"));
}

TEST_F(BattleCommandsTest, AReplayDeploysWhatTheBattleDid) {
    history->base_level = 10;
    const auto enemies = command("enemies {\nunit grask 8 8 level=@55\n}");
    play(*enemies);
    // An ASSERT, because the replay below is held to this same level; going on with another one
    // would prove nothing.
    ASSERT_EQ(actor(kGrask).GetActorLv(), 5);
    place(kAren, Side::Own, 0, 0);
    place(kBrisa, Side::Own, 0, 1);
    const auto own = command("place -15 5 6");
    // Set after the command is built and before it plays. With both variables at 1, `place -15`
    // reaches entry 1 of the own list, Brisa.
    history->var(Var::ShiftOwnPlacement) = history->var(Var::OwnPlacementShift) = 1;
    play(*own);
    ASSERT_EQ(cell(kBrisa), std::pair(5, 6));

    DMemoryWriter record;
    // Saved after playing, so that the record can carry what the battle settled. The lists and
    // Brisa's x are then wiped, to make sure that what comes back is the replay's work.
    own->saveScript(&record);
    history->battle_own.clear();
    history->battle_enemy.clear();
    actor(kBrisa).x = 0;
    play(*replayed(*enemies));
    EXPECT_EQ(actor(kGrask).GetActorLv(), 5);

    DMemoryReader reader(record.bytes());
    // saveScript writes a two-byte head before the fields, and setScript expects the reader to
    // stand behind it.
    reader.trySkip(sizeof(int16_t));
    // The zeros are placeholders that setScript overwrites. Since battle_own was emptied above,
    // the expected pair of ids also shows that the record restores the list and not just a cell.
    const auto again = command("place 0 0 0");
    ASSERT_TRUE(again->setScript(&reader));
    play(*again);
    EXPECT_THAT(ids(Side::Own), ElementsAre(kAren, kBrisa));
    EXPECT_EQ(cell(kBrisa), std::pair(5, 6));
}

TEST_F(BattleCommandsTest, ATowerFloorFightsItsPresetArmy) {
    putFile("warheroesJson/7.json", R"([
        {"hero_id": 12, "army_id": 2, "coordinates_x": 3, "coordinates_y": 4, "initial_ai": "3,2", "orientation": -1,
         "weapon_id": "3,4", "armor_id": "1", "atriPlus": "0,0,0,0,0,0,0", "seid": "1,1"},
        {"hero_id": 9999, "army_id": 2},
        {"hero_id": 9, "army_id": 1, "initial_ai": "4,5,7", "hide": 1}])");
    history->dispatch_value = 7;
    history->battle_mode = BattleKind::Tower;
    TowerStageData& floor = qvData->dicTowerWar[history->tower_id][history->tower_war_id];
    floor.gk_lv = 3;
    floor.enemy_lv = 8;
    place(kAren, Side::Own, 0, 0, 12);
    // Placed while the story's rules hold, the chief is filled to the maxima that his special skill gives in battle.
    actor(kGrask).spids = {{1, SpidSource::Own}};
    history->game_state = GameState::Story;

    runScript("friends {\nunit 10 1 1\n}\nenemies {\nunit 16 2 2\n}");
    // The preset army replaces the units named in the text: the raider of `unit 16` does not
    // appear. The row with the unknown hero 9999 is dropped without stopping the rows after it.
    EXPECT_THAT(ids(Side::Enemy), ElementsAre(kGrask));
    EXPECT_THAT(ids(Side::Friend), ElementsAre(kReeve));
    EXPECT_EQ(history->var(Var::TowerEnemyIds), 12);
    const HistoryActor& chief = actor(kGrask);
    // Matches the level 12 at which Aren was placed, not the floor's enemy_lv of 8.
    EXPECT_EQ(chief.GetActorLv(), 12);
    EXPECT_EQ(chief.aiTargetId, 2);
    // The preset counts items from 1 and puts the level after the comma, so "3,4" becomes item 2
    // at level 4.
    EXPECT_EQ(chief.weapon.GetGoodID(), 2);
    EXPECT_EQ(chief.weapon.GetGoodLevel(), 4);
    EXPECT_TRUE(chief.coat.isEmpty());
    // The preset names skill 1 twice, yet it is learned once.
    EXPECT_EQ(std::ranges::count(chief.learnedSeids, 1), 1);
    EXPECT_EQ(actor(kReeve).aiTargetY, 7);
    // A hidden preset unit is listed on its side but stays off the field.
    EXPECT_EQ(actor(kReeve).battleState, Presence::OffField);
    const int64_t hp = chief.GetCurHp();
    // Recomputes the maxima under the story's rules, where they are 20 lower. `hp` was read before
    // this and still shows the fill at deployment.
    actor(kGrask).UpdataGoodEffect(1);
    EXPECT_EQ(hp, chief.getTotalHP() + 20);
}

TEST_F(BattleCommandsTest, APlaceOutsideTheListOrASlotOutsideTheBlockSelectsNobody) {
    HistoryActor& aren = place(kAren, Side::Own, 0, 0);
    HistoryActor& raider = place(kRaider, Side::Own, 1, 0);
    // Off the field, so that a reveal which wrongly picked entry 1 would show. The list has
    // entries 0 and 1, and the places -1 and 2 miss it by one at either end.
    raider.battleState = Presence::OffField;
    const int hp = aren.GetCurHp();
    runScript(R"(
        reveal select=place place=-1
        reveal select=place place=2
        reveal-area select=place place=-1
        state select=place place=2 hpLoss=5
        state select=place place=-1 hpLoss=5)");
    EXPECT_EQ(raider.battleState, Presence::OffField);
    EXPECT_EQ(aren.GetCurHp(), hp);

    for (const char* slot : {"@-5", "@4096", "@30000"})
        for (const char* comparison : {"at-most", "at-least"})
            EXPECT_EQ(passes(fmt::format("units* own count={} countKind=reference is={}", slot, comparison)),
                      passes(fmt::format("units own count=0 is={}", comparison)))
                << slot << " reads as 0";
}

TEST_F(BattleCommandsTest, VictoryAndDefeat) {
    HistoryActor& aren = place(kAren, Side::Own, 0, 0);
    HistoryActor& chief = place(kGrask, Side::Enemy, 5, 5);
    place(kRaider, Side::Enemy, 6, 6);
    // rounds=0 means no limit, not a limit that has already run out.
    runScript("battle rounds=0 enemyLeader=grask ownLeader=aren-holt");
    EXPECT_FALSE(passes("victory"));
    EXPECT_FALSE(passes("defeat")) << "there is no limit";

    runScript("round-limit 2");
    // The last allowed round still belongs to the battle: with a limit of 2, defeat comes in round
    // 3. Adding 3 makes the limit 5, and round 3 is fine again.
    history->SetCurRound(2);
    EXPECT_FALSE(passes("defeat"));
    history->SetCurRound(3);
    EXPECT_TRUE(passes("defeat"));
    runScript("round-limit 3 op=add");
    EXPECT_FALSE(passes("defeat"));

    // A leader who is sinking already counts as lost, although he is still listed. The raider is
    // untouched, so victory here depends on the leader alone.
    aren.actionPose = chief.actionPose = ViewState::Sinking;
    EXPECT_TRUE(passes("defeat"));
    EXPECT_TRUE(passes("victory"));
}

TEST_F(BattleCommandsTest, OnlyABattleHitKills) {
    HistoryActor& chief = place(kGrask, Side::Enemy, 5, 5);
    // A scripted loss stops at 1 HP, however large it is.
    runScript("state grask hpLoss=9999");
    EXPECT_EQ(chief.GetCurHp(), 1);
    // A negative loss heals, up to the maximum, while the 9999 in the next argument drains MP to
    // 0.
    play(Change(kGrask, -9999, 9999, 0, 0, 0, 0));
    EXPECT_EQ(chief.GetCurHp(), chief.getTotalHP());
    EXPECT_EQ(chief.GetCurMp(), 0);

    Change execution(kGrask, true, "");
    play(execution);
    EXPECT_EQ(chief.GetCurHp(), 0);
    // Refilled first, as a general already at 0 HP could not show that the replayed execution
    // kills too.
    chief.setHpMp();
    play(*replayed(execution));
    EXPECT_EQ(chief.GetCurHp(), 0);
}

TEST_F(BattleCommandsTest, StatesStepsAndExperience) {
    HistoryActor& aren = place(kAren, Side::Own, 0, 0, 3);
    HistoryActor& chief = place(kGrask, Side::Enemy, 5, 5);
    HistoryActor& raider = place(kRaider, Side::Enemy, 6, 5);
    runScript("state select=area x2=9 y2=9 side=enemy step=defence change=lower states=poison+confusion");
    for (const HistoryActor* enemy : {&chief, &raider}) {
        EXPECT_EQ(enemy->getStateS8(953), -1);
        EXPECT_EQ(enemy->states.state933 + enemy->states.state932, -2);
    }
    EXPECT_EQ(aren.states.state933, 0);

    // kClear turns the other flags into states to lift: poison (state933) goes back to 0 and
    // confusion (state932) stays at -1.
    EXPECT_THAT(play(Change(kGrask, Change::kClear | Change::kPoison)), ElementsAre(3));
    EXPECT_EQ(chief.states.state933, 0);
    EXPECT_EQ(chief.states.state932, -1);

    history->var(Var::ParalysisBlinds) = 1;
    // With the table empty, kBuff21 has no entry to apply. No buff is expected then, while the
    // paralysis asked for in the same call still takes hold.
    qvData->dicBuff.clear();
    play(Change(kAren, Change::kParalysis | Change::kBuff21));
    EXPECT_EQ(aren.states.state931, -1);
    EXPECT_EQ(aren.states.state934, 0);
    EXPECT_TRUE(aren.buffSeidTypes.empty());

    aren.exp = 0;
    // Aren starts at level 3, so this pays for 3 to 4 and 4 to 5. The one point added below must
    // remain as his exp at level 5.
    const int twoLevels = modConst->getLevelExp(1, 3) + modConst->getLevelExp(1, 4);
    play(Change(kAren, 0, 0, twoLevels + 1, 0, 0, 0));
    EXPECT_EQ(aren.GetActorLv(), 5);
    EXPECT_EQ(aren.exp, 1);
}

TEST_F(BattleCommandsTest, ARangeOfTheFallenFillsItsRectangle) {
    for (int id = 15; id <= 20; ++id)
        place(id, Side::Enemy, id - 15, 0).battleState = id == 16 ? Presence::OnField : Presence::OffField;
    actor(15).turn.actionFinished = 1;
    // Numbers 16 to 21 are ids 15 to 20, and the rectangle has four cells, filled row by row. Id
    // 16 is on the field, so he keeps (1, 0) and uses up no cell: 17 gets (5, 4), 18 (4, 5) and 19
    // (5, 5). Nothing is left for 20, who stays down.
    runScript("revive-area 16 select=area last=21 x1=4 y1=4 x2=5 y2=5");
    EXPECT_THAT((std::vector{cell(15), cell(16), cell(17), cell(18), cell(19)}),
                ElementsAre(std::pair(4, 4), std::pair(1, 0), std::pair(5, 4), std::pair(4, 5), std::pair(5, 5)));
    EXPECT_EQ(actor(15).battleState, Presence::OnField);
    // Coming back does not give a general a fresh turn.
    EXPECT_EQ(actor(15).turn.actionFinished, 1);
    EXPECT_EQ(actor(20).battleState, Presence::OffField);

    // Counted from id 15, now on (4, 4): dy=3 gives y = 7, and dx=42 ends two columns to the left,
    // at x = 2.
    runScript("move-beside 21 beside=16 dx=42 dy=3 revive=yes");
    EXPECT_EQ(cell(20), std::pair(2, 7));
}

TEST_F(BattleCommandsTest, ASummonChangesSidesWhenThereIsRoom) {
    HistoryActor& aren = place(kAren, Side::Own, 0, 0);
    HistoryActor& raider = place(kRaider, Side::Enemy, 6, 6);
    // Takes the general's number counted from 1, hence kRaider + 1. The same object is played
    // twice below, so a refused summon must not spoil the next attempt.
    ScriptBattleActorRelive summon(&aren, kRaider + 1, 1, 0, 0, 40, 1, 3);
    history->battle_own.setCapacity(1);
    // Aren is entered again after each setCapacity, and the list is still expected to hold him
    // once.
    history->battle_own.add(&aren);
    play(summon);
    EXPECT_THAT(ids(Side::Enemy), ElementsAre(kRaider));
    EXPECT_EQ(cell(kRaider), std::pair(6, 6));

    history->battle_own.setCapacity(2);
    history->battle_own.add(&aren);
    play(summon);
    EXPECT_THAT(ids(Side::Own), ElementsAre(kAren, kRaider));
    EXPECT_TRUE(history->battle_enemy.empty());
    EXPECT_EQ(raider.GetActorLv(), 1);
    EXPECT_EQ(raider.reviveCountdown, 3);
    // The 40 is a percentage of the summoner's ability, multiplied before the division so that the
    // integer result is cut off only once.
    EXPECT_EQ(raider.GetMirrowPower(), aren.getRealAbility(0, true, nullptr) * 40 / 100);

    raider.battleState = Presence::OffField;
    play(*replayed(summon));
    EXPECT_EQ(raider.battleState, Presence::OnField);
}

TEST_F(BattleCommandsTest, Timing) {
    place(kAren, Side::Own, 0, 0);
    place(kGrask, Side::Enemy, 2, 3);
    EXPECT_THAT(play(ScriptBattleActorAction(kBrisa, ViewState::Swing, 2, 9, 0.0f)), ElementsAre(3, 2, 1));
    EXPECT_EQ(play(*command("unit-turn aren-holt target=grask before=1 after=2")).size(), 15u);
    EXPECT_EQ(actor(kAren).direction, 2);

    modConst->SET_LAND_REMOVE_BARRIER = 1;
    // Two countdowns run back to back, first 3, 2 and then 3, 2, 1.
    EXPECT_THAT(play(*command("barrier 3 3 terrain=4 before=2 after=3")), ElementsAre(3, 2, 3, 2, 1));
    runScript("barrier 3 3\nbarrier 3 3 remove=yes terrain=5\nbarrier 4 4 remove=yes terrain=5\nbarrier 99 -4");
    EXPECT_EQ(history->map_elems.size(), 2u);
    // Removing lays the new terrain only where a barrier stood: (3, 3) had one and becomes 5,
    // while (4, 4) had none and stays plain.
    EXPECT_EQ(history->map.get(3, 3), 5);
    EXPECT_EQ(history->map.get(4, 4), kPlain);
}

TEST_F(BattleCommandsTest, OrdersJobsItemsAndHighlights) {
    HistoryActor& chief = place(kGrask, Side::Enemy, 5, 5);
    HistoryActor& helper = place(kRaider, Side::Enemy, 6, 5);
    // Grask and the raider both stand inside the area, so this class is what keeps the raider from
    // taking the order.
    helper.enemyClass = 1;
    // The x corners are given in reverse, 8 before 4, and the area must still cover Grask at x =
    // 5.
    runScript("ai area=yes x1=8 y1=3 x2=4 y2=6 side=enemy ai=hold");
    EXPECT_EQ(chief.aiMode, AiMode::Hold);
    EXPECT_EQ(helper.aiMode, AiMode::Aggressive);

    // An unknown job or weapon number changes nothing: Grask keeps the job from @3 and, after the
    // next line, the spear.
    runScript("job grask @3\njob grask @999\nequip-unit grask weapon=ash-spear weaponLevel=3 coat=none");
    runScript("equip-unit grask weapon=@9999 coat=none");
    EXPECT_EQ(chief.jobId, kRider);
    EXPECT_EQ(chief.weapon.GetGoodID(), kAshSpear);
    EXPECT_TRUE(chief.coat.isEmpty());

    runScript("var 7 5\nhighlight-area* x1=2 y1=3 x2=4 y2=$7 goal=yes\nvar 5019 1\nhighlight-area x2=1 y2=1");
    // The starred form reads y2 from variable 7, which holds 5. The goal's rectangle follows the
    // leading 1 and outlasts the second highlight, whose cells 0 to 1 each way make the four fog
    // elements.
    EXPECT_THAT(history->highlight_area, ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(history->fog_elems.size(), 4u);
}

TEST_F(BattleCommandsTest, ActingPairs) {
    place(kAren, Side::Own, 0, 0);
    place(kGrask, Side::Enemy, 1, 0);
    EXPECT_TRUE(passes("differ grask aren-holt"));
    modConst->EDITION_ACTING_PAIRS = 1;
    // Marks count generals from 1. With the switch on, two different generals fail `differ` while
    // they are the marked pair, and actor_not_same_flag turns that answer round.
    history->actor_mark_array = {kAren + 1, kGrask + 1};
    EXPECT_FALSE(passes("differ aren-holt grask"));
    history->actor_not_same_flag = true;
    EXPECT_TRUE(passes("differ aren-holt grask"));
    EXPECT_TRUE(passes("differ ours enemy"));
    EXPECT_FALSE(passes("differ grask any"));
}

TEST_F(BattleCommandsTest, RecordsHaveTheirSizesAndReadBack) {
    // Sizes leave out the two-byte head. The unit blocks have a fixed length: an empty `friends`
    // still writes 20 entries of 32 bytes, 640 in all.
    const std::pair<const char*, std::size_t> cases[] = {
        {"end", 0},
        {"battle", 22},
        {"friends {\n}", 20 * 32},
        {"enemies {\n}", 80 * 34},
        {"equip-unit grask", 12},
        {"own-force", 24},
        {"place 0 1 2", 20},
        {"reveal grask", 8},
        {"reveal-area", 28},
        {"withdraw grask", 24},
        {"hide-unit", 2},
        {"state grask hpLoss=5", 60},
        {"ai grask", 34},
        {"unit-turn grask before=2", 12},
        {"unit-act grask after=2", 8},
        {"job grask @3", 4},
        {"revive grask 1 2", 22},
        {"revive* grask", 26},
        {"revive-area", 28},
        {"move-beside grask 16", 22},
        {"units* own", 36},
        {"barrier 1 2", 18},
        {"barrier*", 22},
        {"bonus money=5", 18},
        {"highlight-area", 18},
        {"highlight-area*", 26},
        {"magic 1 2", 12},
        {"round-limit 4", 6},
        {"duel grask aren-holt", 4},
        {"duel-enter \"ab\"", 10},
        {"duel-say \"ab\"", 10},
        {"duel-strike", 6},
    };
    for (const auto& [text, size] : cases) {
        const auto original = command(text);
        const auto copy = replayed(*original);
        ASSERT_TRUE(copy) << text;
        DMemoryWriter first, second;
        original->saveScript(&first);
        copy->saveScript(&second);
        EXPECT_EQ(first.bytes().size(), sizeof(int16_t) + size) << text;
        // Equal bytes show that the fields came back in their places, which the size alone cannot
        // tell.
        EXPECT_EQ(first.bytes(), second.bytes()) << text;
    }
}

}  // namespace
