// Whether a battle ends at its defeat, past its last round and at the fall of the player's leader, as the game plays
// it and as the bake tells the author: one table of events lists, each played by the running game and read by the
// bake's warning of a battle that goes on past its last round.
#include "ScriptedBattle.h"
#include "bake/scene/SceneNames.h"
#include "bake/scene/Statements.h"
#include "bake/scene/Traps.h"
#include "support/Paths.h"

using namespace support::sample;

namespace {

/// The events of a battle that a victory ends won, with a way of its own at the defeat.
struct Ending {
    const char* name;
    const char* events;
    /// Where the defeat leaves the battle: lost, won and on to the next story, or nowhere, as it goes on.
    std::optional<BattleState> ends;
};

const Ending kEndingsAtDefeat[] = {
    {"ADefeatThatLosesIt", "section \"Lost\"\n    defeat\n    lose\n    end\n", BattleState::Defeat},
    // Beaten back, the army goes on with the story as from a victory, and the story remembers it.
    {"ADefeatThatLeadsOn", "section \"Beaten back\"\n    defeat\n    set-flag 300\n    end\n",
     BattleState::AfterVictory},
    {"NoSectionAtTheDefeat", "", std::nullopt},
};

constexpr std::string_view kWon = R"(
    section "Won"
        victory
        end
)";

/// Aren alone against Grask, who holds his ground, and a raider at Aren's side; `rounds` limits the battle.
std::string opening(int rounds) {
    return fmt::format(R"(
    background map=1
    battle rounds={} enemyLeader=grask ownLeader=aren-holt
    place 0 6 5
    enemies {{
        unit grask 19 7 ai=hold
        unit raider1 7 5
    }})",
                       rounds);
}

std::string endings(const Ending& ending) {
    return fmt::format("{}{}list \"After\"\n", kWon, ending.events);
}

class BattleEnd : public ScriptedBattle, public testing::WithParamInterface<std::tuple<const char*, Ending>> {
protected:
    BattleEnd() : ScriptedBattle(std::get<0>(GetParam())) {}

    const Ending& ending() const { return std::get<1>(GetParam()); }

    /// Whether the bake tells of a battle that goes on past its last round.
    bool bakeWarnsOfIt() const {
        const bake::SceneNames names(support::sourceDir() / "assets/sample/json");
        const auto warnings = bake::battleEndWarnings(
            bake::readStatements(battleScene(opening(1), "", endings(ending())), "S_00.scene"), names);
        return std::ranges::any_of(warnings, [](const std::string& warning) {
            return warning.find("goes on past its last round") != std::string::npos;
        });
    }

    /// Plays the defeat out as the table's row says it ends, or, where it does not end, that the battle goes on.
    void expectTheEnd() {
        if (!ending().ends) {
            play("wait 300");
            EXPECT_NE(controller().state, BattleState::Defeat);
            EXPECT_NE(controller().state, BattleState::Victory);
            EXPECT_NE(controller().state, BattleState::AfterVictory);
            play("expect screen BattleScreen");
            return;
        }
        if (*ending().ends == BattleState::Defeat) return play("wait-for battle-state Defeat");
        // Won: the victory's dialogs lead on to the story of the next scene, with the flag that the defeat set.
        play("wait-for battle-state AfterVictory\n wait-for Button_16\n wait 30\n tap Button_16");
        play("wait-for Button_jx\n tap Button_jx\n wait-for screen RedeScreen\n expect scene 1");
        EXPECT_TRUE(history->boolVar(300));
    }
};

TEST_P(BattleEnd, PastTheLastRoundAsTheBakeTellsIt) {
    EXPECT_EQ(bakeWarnsOfIt(), !ending().ends) << ending().name;
    enlist({kAren}, opening(1), "", endings(ending()));
    march();
    general(kRaider).SetCurHp(1);
    endPhase();
    if (!ending().ends) play("patience 20000\n wait-for round 2\n wait-for awaits orders");
    expectTheEnd();
}

TEST_P(BattleEnd, AtTheLeadersFallAsTheBakeTellsIt) {
    enlist({kAren}, opening(15), "", endings(ending()));
    march();
    general(kAren).SetCurHp(1);
    play("patience 20000\n auto-play");
    for (int tick = 0; tick < 6000 && general(kAren).GetCurHp() > 0; ++tick) step();
    ASSERT_EQ(general(kAren).GetCurHp(), 0) << "the raider never struck";
    expectTheEnd();
}

INSTANTIATE_TEST_SUITE_P(Defeats, BattleEnd,
                         testing::Combine(testing::Values("classic", "newest"), testing::ValuesIn(kEndingsAtDefeat)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
