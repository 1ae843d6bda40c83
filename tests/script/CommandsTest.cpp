/*
 * Plays the general script commands, those for variables, flags, money, items, the army and
 * abilities, and checks the game state they change. Each test starts from a fresh `history` with
 * two generals in the army, and text commands run through `runScript` or a single HandleScript
 * step. State builds up within a test, so later script lines often depend on earlier ones. The
 * online world beneath adds a service whose received requests can be counted, which shows what a
 * command sends out.
 */
#include <gmock/gmock.h>

#include "battle/BattleReplay.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/OnlineWorld.h"
#include "support/Scenes.h"

namespace {

using namespace support::sample;
using support::runScript;
using testing::ElementsAre;

class CommandsTest : public support::OnlineWorld {
protected:
    CommandsTest() {
        // Has to come before the joins, so that the army holds exactly Aren and then Brisa; later
        // checks rely on that order.
        history->InitHistory();
        history->ArmyCome(kAren, 0, false);
        history->ArmyCome(kBrisa, 0, false);
    }

    static bool passes(const std::string& test) { return support::command(test)->HandleScript() == Script::kDone; }
    static HistoryActor& actor(int id) { return *history->actor(id); }

    // Sets list, side, cell and presence together, as commands may go by any of them. The fixed 50
    // HP gives the HP tests a known number; a test that wants a fallen general lowers it
    // afterwards.
    static void deploy(int id, Side side, int x, int y) {
        history->sideList(side).add(&actor(id));
        actor(id).side = side;
        actor(id).x = x;
        actor(id).y = y;
        actor(id).battleState = Presence::OnField;
        actor(id).SetCurHp(50);
    }
};

TEST_F(CommandsTest, Arithmetic) {
    // Division cuts towards zero: 7 / -2 is -3 with remainder 1. Dividing by zero gives 0, but the
    // remainder by zero leaves the 7. In the varMode=var case variable 2 holds 1 and so names
    // variable 1, giving 7 - 3 = 4. Writes through 8 and 5000, which were not aimed at anything,
    // leave variable 1 alone.
    const std::pair<const char*, int> cases[] = {
        {"var 1 -2 op=divide", -3},
        {"var 1 -2 op=remainder", 1},
        {"var 1 0 op=divide", 0},
        {"var 1 0 op=remainder", 7},
        {"var 2 5\nvar 1 $2 op=multiply", 35},
        {"var 2 1\nvar* 2 varMode=var op=subtract value=3", 4},
        {"var 9 1 kind=pointer\nvar 9 2 kind=through-pointer op=add", 9},
        {"var 8 2 kind=through-pointer\nvar 5000 2 kind=through-pointer", 7},
    };
    modConst->POINTER_AI = 1;
    for (const auto& [text, expected] : cases) {
        // Only variable 1 is reset for each case; the others keep what earlier cases wrote.
        history->var(1) = 7;
        runScript(text);
        EXPECT_EQ(history->var(1), expected) << text;
    }
}

TEST_F(CommandsTest, SomeVariablesActInsteadOfStoring) {
    runScript("var 5014 1\nvar 700 12");
    EXPECT_EQ(history->air, Weather::Eclipse);
    // Setting the variable changes the weather and stores nothing, so a plain look at it still
    // finds 0.
    EXPECT_EQ(history->peekVar(Var::Eclipse), 0);
    EXPECT_THAT(history->ptrGkState, testing::Contains(GkState{12, GkState::kReached}));

    // Replaces the whole store with a single entry, so that 5021 has to build it up to its full
    // 5024 as well as clear the 7.
    history->variables = {{3, 7}};
    runScript("set-flag 4\nvar 5021 1");
    EXPECT_TRUE(history->bool_variables.empty());
    EXPECT_EQ(history->variables.size(), 5024u);
    EXPECT_EQ(history->var(3), 0);

    // Money and an item are handed out first, so that 5022 has something to clear besides the
    // army.
    runScript("purse value=50\ngive iron-sword\nvar 5022 1");
    EXPECT_TRUE(history->army.empty());
    EXPECT_TRUE(history->goods.empty());
    EXPECT_EQ(history->GetMoney(), 0);
}

TEST_F(CommandsTest, Tests) {
    history->SetMoney(100);
    deploy(kAren, Side::Own, 2, 3);
    deploy(kGrask, Side::Enemy, 6, 6);
    // Grask stays listed and on the field but has no HP. That is why `general-is enemy hp 100
    // is=below` fails although 0 is below 100: picking by side passes over him.
    actor(kGrask).SetCurHp(0);
    runScript("var 1 5\nvar 2 6\ngive iron-sword\nset-flag 5");
    // $1 and $2 read variables 1 and 2, so the first `inside*` spans (0, 0) to (5, 6) and holds
    // Aren on (2, 3). Both at-most cases include equality, and the unknown comparison 7 does not
    // pass. A missing general fails even the negated `has=no`.
    const std::pair<const char*, bool> cases[] = {
        {"var-is 1 5 is=at-most", true},
        {"var-is 1 $2 is=above", false},
        {"var-is 1 5 is=7", false},
        {"flags* onKind=var on=1 off=9", true},
        {"flags on=5 off=5", false},
        {"chance 100", true},
        {"chance 0", false},
        {"purse-is 100 is=at-most", true},
        {"purse-is 100 is=above", false},
        {"items 1 of=gear", true},
        {"items 2 of=gear", false},
        {"in-army corwen wanted=no", true},
        {"knows @9999 1 has=no", false},
        {"general-is ours hp 100 is=below", true},
        {"general-is enemy hp 100 is=below", false},
        {"general-is @9999 level 0", false},
        {"at* ours x=2 y=3", true},
        {"at* enemy x=2 y=3", false},
        {"inside* aren-holt x1=0 y1=0 x2=$1 y2=$2", true},
        {"inside* aren-holt x1=$1 y1=0 x2=9 y2=9", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(passes(text), expected) << text;
}

TEST_F(CommandsTest, AReplayLeavesTheViewersServiceAlone) {
    const auto run = [] {
        for (const char* text : {"var 20001 7", "set-flag 20002", "message 30 \"41\""})
            support::command(text)->HandleScript();
    };
    const auto requests = [&] {
        // Settled before counting, as a 0 could otherwise just mean that requests were still on
        // their way.
        settle();
        return service.received("/updateGlobalVar").size() + service.received("/board/addboard").size();
    };
    replay.mode = BattleReplay::Mode::Playing;
    run();
    replay.mode = BattleReplay::Mode::Off;
    EXPECT_EQ(history->var(20001), 7) << "the replay still plays on its own copy";
    EXPECT_EQ(requests(), 0u);

    run();
    // The count runs over the whole test, so these three, one for each command, all come from the
    // run with the replay off.
    EXPECT_EQ(requests(), 3u);
}

TEST_F(CommandsTest, PropertiesReadBackWhatWasWritten) {
    history->var(0) = kBrisa;
    history->var(1) = 2;
    for (int property = 0; property <= 40; ++property) {
        // Item levels follow the item, and a place in the lists cannot be written.
        if (property == 21 || property == 24 || property == 28) continue;
        const std::string fields = " $0 " + std::to_string(property);
        // Variable 2 is spoiled with -9 first, so a read that does nothing cannot pass for the 2
        // written from variable 1.
        runScript("var 2 -9\nproperty 1" + fields + " direction=write\nproperty 2" + fields);
        EXPECT_EQ(history->var(2), 2) << property;
    }

    runScript("var 1 77\nproperty 1 aren-holt defence direction=write");
    EXPECT_EQ(actor(kAren).GetCurDefence(), 77);

    deploy(kReeve, Side::Friend, 1, 1);
    runScript("property 2 reeve-ondry place\nvar 1 7\nproperty 1 reeve-ondry facing direction=write");
    // The first friend's place reads as 16, not 0, so friends are numbered apart from the own
    // list.
    EXPECT_EQ(history->var(2), 16);
    // Writing 7 to `facing` also moves the general from the friends to the own list.
    EXPECT_TRUE(history->battle_own.contains(&actor(kReeve)));
    EXPECT_TRUE(history->battle_friend.empty());
}

TEST_F(CommandsTest, AbilitiesStayWithinTheirLimitsAndCopy) {
    // HP is topped up again after the level-up because the maximum may have grown; the check is
    // made against the new total.
    runScript(
        "ability aren-holt hp 30000 op=add\nability aren-holt mp 30000 op=subtract\nlevel-up aren-holt 2\n"
        "ability aren-holt hp 30000 op=add\ncopy-general aren-holt grask");
    EXPECT_EQ(actor(kAren).GetCurHp(), actor(kAren).getTotalHP());
    EXPECT_EQ(actor(kGrask).GetActorLv(), actor(kAren).GetActorLv());
    EXPECT_EQ(actor(kGrask).GetCurIntellegence(), actor(kAren).GetCurIntellegence());
    // The copy takes over level and abilities, but Grask keeps his own job.
    EXPECT_EQ(actor(kGrask).jobId, kBrigand);

    runScript("ability aren-holt defence 321\ncopy-value aren-holt corwen 20");
    EXPECT_EQ(actor(kCorwen).GetCurDefence(), 321);
}

TEST_F(CommandsTest, ItemsAreGivenAndTheBestCopyIsTaken) {
    runScript("give dawnbrand level=2\nequip aren-holt weapon=dawnbrand weaponLevel=3\ntake dawnbrand");
    // Of the two copies, the worn one at level 3 is taken before the level 2 one in the store, and
    // variable 4069 tells the level taken.
    EXPECT_TRUE(actor(kAren).weapon.isEmpty());
    EXPECT_EQ(history->goods.size(), 1u);
    EXPECT_EQ(history->var(4069), 3);

    // For consumables the amount comes from variable 5000: 5 given and 3 taken leave 2. The next
    // take empties the stock and does not go below 0.
    runScript("var 5000 5\ngive elixir\nvar 5000 3\ntake elixir");
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), 2);
    runScript("take elixir");
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), 0);

    // The unknown item 5000 is neither stored nor worn in place of the spear.
    runScript("give @5000\nequip brisa-vane weapon=ash-spear\nequip brisa-vane weapon=@5000");
    EXPECT_EQ(history->goods.size(), 1u);
    EXPECT_EQ(actor(kBrisa).weapon.GetGoodID(), kAshSpear);
}

TEST_F(CommandsTest, ThePurseAndTheGauge) {
    history->bg_id = 1;
    history->gauge = 40;
    // Both values are held to their limits: 30 - 50 stops at 0, and 40 + 80 stops at 100.
    EXPECT_EQ(runScript("purse 30 op=set\npurse 50 op=subtract\npurse 80 what=gauge"), 240);
    EXPECT_EQ(history->GetMoney(), 0);
    EXPECT_EQ(history->gauge, 100);
}

TEST_F(CommandsTest, AGeneralChangesSidesOnlyWhereThereIsRoom) {
    deploy(kGrask, Side::Enemy, 1, 1);
    // With no room on the own side the join is refused as a whole; Grask must not end up in the
    // army while still fighting for the enemy.
    history->battle_own.setCapacity(0);
    runScript("army grask join");
    EXPECT_TRUE(history->battle_enemy.contains(&actor(kGrask)));
    EXPECT_FALSE(history->army.contains(kGrask));

    history->battle_own.setCapacity(1);
    runScript("army grask join");
    EXPECT_TRUE(history->battle_enemy.empty());
    EXPECT_THAT(history->army.items(), ElementsAre(kAren, kBrisa, kGrask));

    runScript("army grask ally");
    EXPECT_TRUE(history->battle_friend.contains(&actor(kGrask)));
    EXPECT_FALSE(history->army.contains(kGrask));
}

TEST_F(CommandsTest, TheSortieLimitFillsFreeEntriesOnce) {
    // -1 marks a free entry. The doubled 0 shrinks to one, Sefa is entered once though named
    // twice, and the rest stays free.
    history->force_must = {0, 0, -1, -1};
    history->force_forbid = {-1, -1, -1, -1};
    support::command("sortie-limit most=5 forced=sefa-reed,sefa-reed barred=corwen")->HandleRScript(nullptr);
    EXPECT_THAT(history->force_must, ElementsAre(0, kSefa, -1, -1));
    EXPECT_THAT(history->force_forbid, ElementsAre(kCorwen, -1, -1, -1));
    // most=5 is cut down to the two generals who can actually march.
    EXPECT_EQ(history->force_limit_value, 2) << "the size of the army";
}

}  // namespace
