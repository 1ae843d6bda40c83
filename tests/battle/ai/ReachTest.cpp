/*
 * Checks which cells a general can reach or strike, how an action's gain survives a byte stream,
 * and how much experience a hit earns. The reach tests read the static BattleActor::moveList,
 * which select fills for one general, so a change to states, effects or fog shows up only after
 * another select. The record and experience tests build an ActionGain by hand and look at what is
 * read back or worked out from it.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "core/DMemoryReader.h"
#include "core/DMemoryWriter.h"
#include "support/BattleWorld.h"

using namespace support::sample;
using testing::ElementsAre;

namespace {

class Reach : public support::BattleWorld {
protected:
    // Gives -1 for a cell that is not in the list, so a negative index never reaches moveList.
    static int costTo(int x, int y) {
        return moveIndexOf(x, y) < 0 ? -1 : BattleActor::moveList[moveIndexOf(x, y)].cost;
    }
};

TEST_F(Reach, CellsAreListedAsFirstReachedWithTheirWay) {
    EXPECT_THROW(field({".T.", ".f?"}), std::invalid_argument) << "a letter that the legend lacks is no plain";
    field({".T.", "...", ".W."});
    select(place(kAren, Side::Own, 1, 1));

    std::vector<DPoint> cells;
    for (const MovePath& path : BattleActor::moveList) cells.push_back(path.cell);
    // The order is that of discovery: the start, then up, right and left, as the wall bars the way
    // down, then the corners. The cell (2, 0) is reached over (2, 1), because entering (1, 0)
    // already costs 2.
    EXPECT_THAT(cells, ElementsAre(DPoint(1, 1), DPoint(1, 0), DPoint(2, 1), DPoint(0, 1), DPoint(2, 0), DPoint(2, 2),
                                   DPoint(0, 0), DPoint(0, 2)));
    EXPECT_EQ(costTo(1, 0), 2);
    EXPECT_THAT(BattleActor::moveList[4].steps, ElementsAre(DPoint(2, 1), DPoint(2, 0)));
    // The wall cannot be entered but can be struck, so it is shown. The cell (2, 1) can be walked
    // to and is left out.
    EXPECT_TRUE(ai.getAttackAreaToShow().contains({1, 2}));
    EXPECT_FALSE(ai.getAttackAreaToShow().contains({2, 1}));
}

TEST_F(Reach, OpponentsStopAGeneralUnlessItsEffectsOrTheFogSayOtherwise) {
    // Walls close the second row except at (2, 1), where Grask stands, so the way right must pass
    // (2, 0) beside it. Brisa on (1, 0) does not bar her ally.
    field({"......", "WW.WWW"});
    HistoryActor& aren = place(kAren, Side::Own, 0, 0);
    place(kBrisa, Side::Own, 1, 0);
    place(kGrask, Side::Enemy, 2, 1);
    const auto reaches = [&](int x, int y) { return select(aren), moveIndexOf(x, y) >= 0; };

    EXPECT_TRUE(reaches(2, 0));
    EXPECT_FALSE(reaches(3, 0));

    history->var(Var::FogOfWar) = 1;
    history->fog_map.set(2, 1, 1);
    EXPECT_TRUE(reaches(3, 0));
    // The fog is lifted again so that the effects below are tested on their own.
    history->var(Var::FogOfWar) = 0;

    // The first effect lifts the stop beside an opponent but leaves the opponent's own cell
    // closed; the second opens that too.
    give(aren, 16, {1});
    EXPECT_TRUE(reaches(3, 0));
    EXPECT_FALSE(reaches(2, 1));
    give(aren, 379, {1});
    EXPECT_TRUE(reaches(2, 1));
}

TEST_F(Reach, AllowanceFollowsStatesAndLimits) {
    field(20, 1);
    HistoryActor& aren = place(kAren, Side::Own, 0, 0);
    // On a single row with the start at x = 0, the last cell listed is the farthest, so its x is
    // the range.
    const auto range = [&] { return select(aren), BattleActor::moveList.back().cell.x; };
    const int movement = aren.jobMovement() + aren.GetGoodsAddSpeed();

    EXPECT_EQ(range(), movement);
    aren.states.speedState = 1;
    aren.turn.movedDistance = 3;
    // Three cells are already spent and the raised speed gives back two, hence one less than the
    // plain movement.
    EXPECT_EQ(range(), movement - 1);

    // The limit stores its scene one higher than game_scene. It caps the range at 1 in that scene
    // and no longer counts once the scene moves on.
    aren.moveLimit = {static_cast<int16_t>(history->game_scene + 1), 0, 0, 1, 0};
    EXPECT_EQ(range(), 1);
    ++history->game_scene;
    EXPECT_EQ(range(), movement - 1);
    EXPECT_EQ(aren.moveLimit.round, 0);

    // This state takes away the points to attack from as well as the movement.
    aren.states.state934 = -1;
    EXPECT_EQ(range(), 0);
    EXPECT_TRUE(ai.attackPoints.empty());
}

TEST_F(Reach, NearestCellIsTheOneThatThePathSearchWouldPick) {
    field({"..T..W...", ".WTT.W.n.", ".W...~.n.", "..nW...T.", "...W.WW.."});
    HistoryActor& aren = place(kAren, Side::Own, 2, 2);
    select(aren);
    const std::vector<MovePath> paths = BattleActor::moveList;

    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 5; ++y) {
            // A brute-force answer to compare with: the full path cost from each reachable cell.
            // On a tie min_element keeps the first, so the cell listed earliest has to win.
            const auto cheapest = std::ranges::min_element(paths, {}, [&](const MovePath& path) {
                return aren.GenerateDefaultMove(path.cell.x, path.cell.y, x, y, false);
            });
            // The saved list is put back so that the call sees the same cells in the same order,
            // whatever the path searches left there.
            BattleActor::moveList = paths;
            EXPECT_EQ(ai.GenerateMostNearPos(x, y), cheapest - paths.begin()) << x << "," << y;
        }
    }
}

class GainRecord : public support::BattleWorld {};

TEST_F(GainRecord, SurvivesTheStreamAndADamagedCount) {
    field(3, 3);
    ActionGain gain;
    gain.skill = skill(kMend);
    // This amount does not fit in 32 bits, and the 200 below does not fit in a signed byte, so a
    // field stored too narrowly would come back changed.
    gain.hpDrained = -5'000'000'000;
    gain.holdPosition = 200;
    const auto saved = [&] {
        DMemoryWriter writer;
        gain.saveGain(&writer);
        return writer.bytes();
    };
    // Without outcomes the record is just its header, which ends with the outcome count.
    const size_t headerSize = saved().size();
    ActionSingleGain& outcome = gain.gains.add(ActionSingleGain(&place(kGrask, Side::Enemy, 0, 0)));
    outcome.attackLevelChange = -2;
    outcome.levelUp = 127;
    outcome.summonValue = 77;
    std::string bytes = saved();
    EXPECT_EQ(bytes.size() - headerSize, 184u);

    // Damages the last byte of the count so that it promises far more outcomes than the bytes
    // hold. Reading must keep the one complete outcome and add no empty ones.
    bytes[headerSize - 1] = 0x7f;
    DMemoryReader reader(bytes);
    const ActionGain read(&reader);
    EXPECT_EQ(read.skill, gain.skill);
    EXPECT_EQ(read.item, nullptr);
    EXPECT_EQ(read.hpDrained, gain.hpDrained);
    EXPECT_EQ(read.holdPosition, 200);
    ASSERT_EQ(read.gains.size(), 1);
    EXPECT_EQ(read.firstTarget(), outcome.general);
    EXPECT_EQ(read.gains[0].attackLevelChange, -2);
    EXPECT_EQ(read.gains[0].levelUp, 127);
    EXPECT_EQ(read.gains[0].summonValue, 77);
}

class Experience : public support::BattleWorld {};

TEST_F(Experience, FollowsLevelsKillsAndRates) {
    struct Case {
        int targetLevel;
        bool bySkill, kills, commander, cut;
        int expected;
    };
    // At level 10 a kill earns 32, the commander doubles that to 64, and the fixed level mode
    // lowers it to 25.
    for (const Case c : {Case{12, false, false, false, false, 12},
                         {5, false, false, false, false, 3},
                         {3, true, false, false, false, 7},
                         {10, false, true, false, false, 32},
                         {10, false, true, true, false, 64},
                         {10, false, true, false, true, 25}}) {
        field(2, 1);
        ai.actor = &place(kAren, Side::Own, 0, 0);
        HistoryActor& target = place(kGrask, Side::Enemy, 1, 0, c.targetLevel);
        history->battle_value_a = c.commander ? kGrask : -1;
        history->var(Var::FixedLevelMode) = c.cut;
        ai.actor->weapon.init(kIronSword, 1);
        target.coat.init(kLeatherMail, 1);
        ai.curGain = std::make_unique<ActionGain>();
        ai.curGain->skill = c.bySkill ? skill(kEmber) : nullptr;
        ActionSingleGain& hit = ai.curGain->gains.add(ActionSingleGain(&target));
        hit.hitChance = 100;
        // A kill takes exactly the HP that are left; any other hit takes 1.
        hit.hpChange = c.kills ? -target.GetCurHp() : -1;

        ai.upDateExp();
        EXPECT_EQ(ai.curGain->experience, c.expected);
        // From level 10 on, the target gives the weapon more, 3 instead of 2, and its own armour
        // gains less, 3 instead of 4.
        EXPECT_EQ(ai.curGain->itemExperience, c.targetLevel < 10 ? 2 : 3);
        EXPECT_EQ(hit.armourExp, c.targetLevel < 10 ? 4 : 3);
    }
}

}  // namespace
