/*
 * Drives the world boss damage record on its own first, then through a saved game. Blows reach it
 * with the target's zero-based unit index, are matched against a text of one-based unit numbers,
 * and add to a running total when they match. The save tests go through the shared history object:
 * they fill it, write slot 1, reload and read the slot back. The boss list has to be set before
 * blows are counted, because setting it clears the total.
 */
#include <gmock/gmock.h>

#include <climits>

#include "state/History.h"
#include "state/history/WorldBossBattle.h"
#include "support/OnlineWorld.h"

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(WorldBossBattle, TotalsOnlyTheBossUnitsAndNeverHoldsThemPlain) {
    WorldBossBattle record;
    EXPECT_EQ(record.GetBOSSID(), 0);
    EXPECT_EQ(record.GetTotalHurt(), 0);

    record.SetBOSSID(7);
    record.setBossIDs("12&13");
    record.PreProcHurt(0, 11, 300);   // unit 12 counted from 1
    record.PreProcHurt(0, 12, 200);   // unit 13
    record.PreProcHurt(12, 13, 900);  // unit 14 is no boss
    EXPECT_EQ(record.GetBOSSID(), 7);
    EXPECT_EQ(record.GetTotalHurt(), 500);

    // The rows run in order on one record that starts at 500. A total of -1 keeps the stored value
    // and adds the second number: 500 + 250 = 750, and later 500 - 1 = 499. Any other total, zero
    // included, replaces the value and ignores the second number.
    const std::tuple<int64_t, int64_t, int64_t> writes[] = {
        {-1, 250, 750}, {0, 250, 0}, {500, 250, 500}, {-1, -1, 499}};
    for (const auto& [total, add, expected] : writes) {
        record.SetTotalHurt(total, add);
        EXPECT_EQ(record.GetTotalHurt(), expected) << total << " " << add;
    }

    record.setBossIDs("3");
    EXPECT_EQ(record.GetTotalHurt(), 0) << "a new sortie starts from nothing";
    record.SetInitParser(9, "4&5", 4000);
    EXPECT_EQ(std::pair(record.GetBOSSID(), record.GetTotalHurt()), std::pair(9, int64_t{4000}));
    record.SetInitParser(9, "4", -1);
    EXPECT_EQ(record.GetTotalHurt(), 4000) << "a negative saved total keeps the current one";
}

TEST(WorldBossBattle, ReadsUnitTextsPieceByPiece) {
    // An empty piece between separators reads as 0, a trailing separator adds no piece, and text
    // that does not begin with a number gives 0. A leading blank is skipped, a sign is kept, and
    // duplicates stay in the list.
    const std::pair<const char*, std::vector<int>> texts[] = {
        {"3&&5", {3, 0, 5}}, {"7&", {7}}, {"", {}}, {"x9", {0}}, {" 12&-4", {12, -4}}, {"2&2", {2, 2}}};
    for (const auto& [text, units] : texts) {
        WorldBossBattle record;
        record.setBossIDs(text);
        EXPECT_THAT(record.bossUnits(), ElementsAreArray(units)) << text;
    }
    WorldBossBattle twice;
    twice.setBossIDs("2&2");
    twice.PreProcHurt(0, 1, 10);
    EXPECT_EQ(twice.GetTotalHurt(), 10) << "a unit listed twice still counts each blow once";
}

namespace {

class WorldBossSave : public support::OnlineWorld {
protected:
    WorldBossSave() { history->InitHistory(); }

    static void fight(int64_t damage) {
        history->battle_mode = BattleKind::WorldBoss;
        history->world_boss_id = 3;
        history->world_boss_id_list = "12&13";
        history->world_boss_battle->SetBOSSID(history->world_boss_id);
        history->world_boss_battle->setBossIDs(history->world_boss_id_list);
        history->world_boss_battle->PreProcHurt(0, 11, damage);
    }

    void restart() {
        settle();
        reload();
        qvData->playerToken = kToken;
    }
};

}  // namespace

TEST_F(WorldBossSave, TheDamageTotalSurvivesASaveAndARestart) {
    fight(4321);
    ASSERT_TRUE(history->SaveHistory(1));
    restart();
    // The odd id is planted so that finding 3 after the load proves the value came from the save.
    history->world_boss_battle->SetBOSSID(99);
    ASSERT_TRUE(history->LoadHistory(1));
    EXPECT_EQ(history->world_boss_battle->GetBOSSID(), 3);
    EXPECT_EQ(history->world_boss_battle->GetTotalHurt(), 4321);
    EXPECT_THAT(history->world_boss_battle->bossUnits(), ElementsAre(12, 13));
    history->world_boss_battle->PreProcHurt(0, 12, 9);
    EXPECT_EQ(history->world_boss_battle->GetTotalHurt(), 4330) << "the loaded battle goes on counting";
}

// The record is reported whole; the save's 32-bit field keeps the largest total it can, never a negative one.
TEST_F(WorldBossSave, AHugeTotalSavesAsTheLargestThatFits) {
    // This is 1,099,511,627,776, far above INT_MAX at 2,147,483,647, so the loaded total differs
    // from the one fought for.
    fight(int64_t{1} << 40);
    EXPECT_EQ(history->world_boss_battle->GetTotalHurt(), int64_t{1} << 40);
    ASSERT_TRUE(history->SaveHistory(1));
    restart();
    ASSERT_TRUE(history->LoadHistory(1));
    EXPECT_EQ(history->world_boss_battle->GetTotalHurt(), INT_MAX);
}
