// Battles from their opening to their end, on the real screen.
#include <gmock/gmock.h>

#include "app/Localization.h"
#include "battle/BattleActor.h"
#include "battle/BattleReplay.h"
#include "battle/control/states/StallWatch.h"
#include "battle/view/MapView.h"
#include "battle/whole/ScriptedBattle.h"
#include "data/ModConst.h"
#include "data/codes/Effect.h"
#include "data/codes/SkillKind.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/Random.h"
#include "scenes/PKScreen.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/sortie/StageStart.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/RowsForTests.h"
#include "ui/account/saves/GameLoader.h"
#include "ui/common/ComformScreenController.h"

using namespace support::sample;

namespace {

using WholeBattle = ScriptedBattle;

/// A general strikes the target from where he stands, and the own side may act again.
std::string attackingFromWhereHeStands(std::string_view attacker, std::string_view target) {
    return fmt::format(R"(tap-general {0}
                          tap-general {0}
                          tap-action attack
                          tap-general {1}
                          wait-for awaits orders)",
                       attacker, target);
}

/// A general casts Gale from where he stands, aimed by the tap `aim`, and the own side may act again.
std::string castingGale(std::string_view caster, std::string_view aim) {
    return fmt::format(R"(tap-general {0}
                          tap-general {0}
                          tap-action strategy
                          wait 50
                          tap text Gale
                          {1}
                          wait-for awaits orders)",
                       caster, aim);
}

constexpr std::string_view kSkirmish = R"(
    background map=1
    battle rounds=15 enemyLeader=grask ownLeader=aren-holt
    place 0 6 5
    place 1 5 4
    place 2 5 6
    place 3 4 5
    friends {
        unit militia1 7 6
    }
    enemies {
        unit grask 19 7 ai=hold
        unit raider1 9 5
        unit raider2 8 3
        unit ash-adept 9 7
    })";

constexpr std::string_view kWalkover = R"(
    background map=1
    place 0 6 5
    enemies {
        unit raider1 7 5
    })";

TEST_F(WholeBattle, AWinIsPaidByTheServiceOrGoesOnWithoutIt) {
    for (const bool serviceUp : {true, false}) {
        if (!serviceUp) service().stop();
        begin({kAren}, kWalkover);
        const int money = history->GetMoney(), elixirs = history->getConsumeGoodNum(kElixir);
        general(kRaider).SetCurHp(1);
        play("auto-play\n wait-for battle-state AfterVictory");
        if (serviceUp) {
            play("wait-for Button_16\n wait 60\n expect battle-state AfterVictory\n tap Button_16");
            EXPECT_EQ(service().received("/updateusergkreward").size(), 1u);
        } else {
            // The report is never sent again, and what a victory pays the service owes until the receipts fetch
            // it: the player hears that the rewards come once the service answers, with nothing to try again.
            play("wait-for text " + LL("report_goods_owed"));
        }
        play("wait-for Button_jx\n tap Button_jx\n wait-for screen RedeScreen\n expect scene 1");
        EXPECT_EQ(history->getConsumeGoodNum(kElixir), elixirs + (serviceUp ? 2 : 0));
        EXPECT_GT(history->GetMoney(), money + 300);
    }
}

/// A victory whose talk leads the story on to another chapter, as the walk-through's Tarn Ford leads to its Watchtower:
/// in a battle fought at one go, or resumed from the automatic save of its second round.
struct LeadingOn {
    const char* variant;
    bool resumed;
};

void PrintTo(const LeadingOn& road, std::ostream* out) {
    *out << road.variant << (road.resumed ? ", resumed" : "");
}

class LeadingOnVictory : public ScriptedBattle, public testing::WithParamInterface<LeadingOn> {
protected:
    LeadingOnVictory() : ScriptedBattle(GetParam().variant) {}
};

// What the battle's end pays, books and reports is the battle's own stage, the first, not the chapter that the
// victory has led to: the stage's row of rewards, paid once for the sign of its start, its clear, and the treasure
// hunt's report.
TEST_P(LeadingOnVictory, PaysBooksAndReportsTheBattlesOwnStage) {
    constexpr int kChapter = 5, kStage = 1;
    putScene('R', kChapter, "background floor=41\n menu\n list\n if battle-chosen {\n menu no\n }");
    enlist({kAren}, kWalkover);
    putScene('S', 0,
             fmt::format("list\n{}\nopen-battle\nlist\n{}\n say aren-holt \"On!\"\n scene story:{}", kWalkover,
                         kEndings, kChapter));
    std::optional<StageStartInfo> started;
    stage_start::getRewardInfoBeforeStart(0, [&started](const StageStartInfo& answer) {
        stage_start::keepSign(answer);
        started = answer;
    });
    for (int tick = 0; !started && tick < 600; ++tick) step();
    ASSERT_TRUE(started && started->status == 1) << "the start hands out its sign";
    const std::string sign = history->reward_name;
    ASSERT_FALSE(sign.empty());

    march();
    if (GetParam().resumed) {
        endPhase();
        play("wait-for round 2\n wait-for awaits orders");
        startNewGame();
        ASSERT_TRUE(saves::replaceGame(CheckedSave::fromSlot(SaveSlot::Auto), {.replaySlot = SaveSlot::Auto}));
        play("wait-for awaits orders\n expect round 2");
        ASSERT_EQ(history->reward_name, sign);
    }
    const int herbs = history->getConsumeGoodNum(kHerb), elixirs = history->getConsumeGoodNum(kElixir);
    general(kRaider).SetCurHp(1);
    play("auto-play\n wait-for battle-state AfterVictory\n wait-for Button_16\n wait 30\n tap Button_16");
    play("wait-for Button_jx\n tap Button_jx\n wait-for screen RedeScreen\n expect scene 5");

    // The sample's row of the first stage: a bundle of five Healing Herbs and two Elixirs, where the row of any other
    // stage pays the bundle alone.
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), herbs + 5);
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), elixirs + 2);
    const auto rewards =
        service().received(modConst->NEW_BATTLE_REWARD == 1 ? "/updateUserGKReward2024" : "/updateusergkreward");
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].field("gkid"), "1");
    EXPECT_EQ(rewards[0].field("sign"), sign);
    service().withStore([](service::Store& store) {
        const service::Json* account = service::RowsForTests(store).account(qvData->playerToken);
        ASSERT_NE(account, nullptr);
        EXPECT_FALSE(account->value("stageSigns", service::Json::object()).contains("1")) << "the start is used up";
    });
    const auto cleared = [](int stage) {
        return std::ranges::any_of(history->ptrGkState, [stage](const GkState& held) {
            return held.gkid == stage && held.openState == GkState::kCleared;
        });
    };
    EXPECT_TRUE(cleared(kStage));
    EXPECT_FALSE(cleared(kChapter));
    EXPECT_FALSE(cleared(kChapter + 1));
    const auto hunt = service().received("/updateMonthTaskActivityGK");
    ASSERT_EQ(hunt.size(), 1u);
    EXPECT_EQ(hunt[0].field("gkid"), "1");
    EXPECT_THAT(hunt[0].field("searchDragons"), testing::HasSubstr(R"("gkid":1)"));
}

INSTANTIATE_TEST_SUITE_P(Roads, LeadingOnVictory,
                         testing::Values(LeadingOn{"classic", false}, LeadingOn{"oldest", false},
                                         LeadingOn{"modern", false}, LeadingOn{"newest", false},
                                         LeadingOn{"classic", true}, LeadingOn{"newest", true}),
                         [](const auto& info) {
                             return fmt::format("{}{}", info.param.variant, info.param.resumed ? "_resumed" : "");
                         });

/// A scene's save-lock refuses the save that the dialog after a victory offers, with its word, and only while it holds.
class LockedVictory : public ScriptedBattle {
protected:
    explicit LockedVictory(std::string_view variant = "classic") : ScriptedBattle(variant) {}

    void winAndTapTheDialogsSave() {
        begin({kAren}, kWalkover);
        history->save_switch = 1;
        general(kRaider).SetCurHp(1);
        play("auto-play\n wait-for battle-state AfterVictory\n wait-for Button_16\n wait 60\n tap Button_16");
        play("wait-for Button_jx\n tap Button_bc\n wait-for text \"cannot be saved\"\n wait 10\n expect not img_zb");
        shot("victory-save-locked");
        history->save_switch = 0;
        play("wait 150\n tap Button_bc\n wait-for img_zb");
    }
};

class NewestLockedVictory : public LockedVictory {
protected:
    NewestLockedVictory() : LockedVictory("newest") {}
};

TEST_F(LockedVictory, RefusesTheDialogsSave) {
    winAndTapTheDialogsSave();
}

TEST_F(NewestLockedVictory, RefusesTheDialogsSave) {
    winAndTapTheDialogsSave();
}

TEST_F(WholeBattle, TheLeadersFallLosesItAndTheDefeatFightsTheBattleAgainFromItsStart) {
    const struct {
        bool recorded;
        const char* button;
        bool foughtAgain;
    } cases[] = {{true, "Button_qd", true}, {true, "Button_qx", false}, {false, "Button_qd", false}};
    for (const auto& [recorded, button, foughtAgain] : cases) {
        SCOPED_TRACE(fmt::format("recorded {}, {}", recorded, button));
        begin({kAren, kBrisa}, kSkirmish);
        const int fullHp = general(kAren).GetCurHp();
        general(kAren).SetCurHp(1);
        // A pick that a replay could not repeat ends the record, and with it the save of the battle's start.
        if (!recorded) replay.mode = BattleReplay::Mode::Off;
        play("patience 20000\n auto-play\n wait-for battle-state Defeat\n wait 10");
        if (recorded && !foughtAgain) shot("battle-lost");
        EXPECT_EQ(general(kAren).GetCurHp(), 0);
        play("expect scene 0\n expect Text_ixon_name");
        EXPECT_EQ(ComformScreenController::getInstance()->getMessage(),
                  LL(recorded ? "shifouzailaiyici" : "battle_lost"));
        play(fmt::format("tap {}\n wait 10", button));
        if (!foughtAgain) {
            play("expect not screen BattleScreen");
            continue;
        }
        play("wait-for awaits orders\n expect round 1\n expect cell aren-holt 6 5\n expect not acted aren-holt");
        EXPECT_EQ(general(kAren).GetCurHp(), fullHp);
        EXPECT_TRUE(replay.isRecording()) << "the battle fought again is recorded as a new one";
    }
}

// The battle is entered from the story's menu and its sortie, so the save of its start is a story's, which holds no
// side; its script has no own-force command, so only the sortie's choice fills the side.
TEST_F(WholeBattle, ABattleWithoutOwnForceFoughtAgainMarchesThePartyThatTheSortieChose) {
    putScene('S', 0, fmt::format("list\n{}\nopen-battle\nlist\n{}", kSkirmish, kEndings));
    putScene('R', 0,
             "background floor=41\n list\n sortie-limit most=3 forced=aren-holt\n menu\n list\n"
             " if battle-chosen {\n menu no\n }");
    startNewGame();
    history->setSetting(Setting::ManualPaging, 0);
    for (const int row : {kAren, kBrisa, kCorwen, kMaeli}) history->ArmyCome(row, 0, false);
    chess().open<RedeScreen>();
    const std::string sortie = "include " + (support::sourceDir() / "tests/play/steps/open-sortie.play").string();
    play(sortie + "\n tap ListView_wujiang_all text Brisa\n tap Button_chuzhan\n wait-for awaits orders");
    const auto marched = [this] {
        play(
            "expect on-field aren-holt\n expect on-field brisa-vane\n expect not on-field corwen\n"
            " expect not on-field maeli");
    };
    marched();

    general(kAren).SetCurHp(1);
    play("patience 20000\n auto-play\n wait-for battle-state Defeat\n wait 10\n tap Button_qd\n wait 10");
    play("wait-for awaits orders\n expect round 1");
    marched();
    EXPECT_EQ(history->battle_own.size(), 2);
}

TEST_F(WholeBattle, AComputersTurnThatStandsStillIsToldOfOnceButATalkForThePlayerIsNot) {
    begin({kAren, kBrisa}, kSkirmish, R"(
        section
            phase enemy
            flags off=1
            set-flag 1
            say grask "The ford is ours."
            wait 30000)");
    history->setSetting(Setting::ShowSpeed, Speed::Slow);
    history->setSetting(Setting::ManualPaging, 1);
    std::vector<std::string> warnings;
    engine::log::setListener([&](engine::log::Level level, const std::string& line) {
        if (level == engine::log::Level::Warning) warnings.push_back(line);
    });
    endPhase();
    play("wait-for awaits talk");
    step(StallWatch::kStallTicks + 100);
    EXPECT_THAT(warnings, testing::IsEmpty()) << "the talk waits for the player";

    play("tap 400 200");
    step(StallWatch::kStallTicks + 100);
    EXPECT_THAT(warnings, testing::ElementsAre(testing::AllOf(
                              testing::HasSubstr("has not moved for 120 s in the computer's turn: state 0 in round 1"),
                              testing::HasSubstr("general"), testing::HasSubstr("action"))));
    step(StallWatch::kStallTicks + 100);
    engine::log::setListener({});
    EXPECT_EQ(warnings.size(), 1u);
}

// A general of the player's written among the enemies too (by his stored number, which the bake takes as it stands)
// stands on both sides: under auto-play the player's phase goes round its states, refused each time that it picks him,
// and no action ever ends. An events section that talks every time it runs holds the battle in one pass of its events.
TEST_F(WholeBattle, AnAutoPlayedPhaseThatGoesRoundWithoutAnActionIsToldOfOnce) {
    const struct {
        const char *enemies, *events;
    } cases[] = {{"unit @1 9 5", ""}, {"unit raider1 13 5", "section\n var-is 5 1\n say grask \"Again.\""}};
    for (const auto& [enemies, events] : cases) {
        SCOPED_TRACE(enemies);
        begin({kAren, kBrisa},
              fmt::format(R"(
                  background map=1
                  battle rounds=15 enemyLeader=grask ownLeader=aren-holt
                  place 0 6 5
                  place 1 5 4
                  enemies {{
                      unit grask 19 7 ai=hold
                      {}
                  }})",
                          enemies),
              events);
        std::vector<std::string> warnings;
        engine::log::setListener([&](engine::log::Level level, const std::string& line) {
            if (level == engine::log::Level::Warning) warnings.push_back(line);
        });
        history->var(5) = 1;
        play("auto-play");
        step(2 * StallWatch::kStallTicks + 100);
        engine::log::setListener({});
        EXPECT_THAT(warnings,
                    testing::ElementsAre(testing::HasSubstr(
                        "has not moved for 120 s in the computer's turn (the player's side, under auto-play)")));
        play("expect round 1");
        BattleControler::isTrustee = qvData->trusteeMode = 0;
    }
}

// A battle whose events have no section that ends it won stands, every enemy fallen, in a phase that never ends: the
// player's, which auto-play hands back to him with nobody left to fight. The log tells of that once.
TEST_F(WholeBattle, APhaseThatNeverEndsIsToldOfOnce) {
    putScene('S', 0, fmt::format("list\n{}\nopen-battle\nlist\nsection\n defeat\n lose\n end\nlist", kWalkover));
    startNewGame();
    history->setSetting(Setting::ManualPaging, 0);
    history->ArmyCome(kAren, 0, false);
    history->AddBattleOwn(kAren);
    march();
    general(kRaider).SetCurHp(1);
    std::vector<std::string> warnings;
    engine::log::setListener([&](engine::log::Level level, const std::string& line) {
        if (level == engine::log::Level::Warning) warnings.push_back(line);
    });
    play("auto-play");
    step(StallWatch::kPhaseTicks + 100);
    EXPECT_EQ(general(kRaider).GetCurHp(), 0);
    play("expect round 1");
    step(StallWatch::kPhaseTicks + 100);
    engine::log::setListener({});
    EXPECT_THAT(warnings, testing::ElementsAre(
                              testing::AllOf(testing::HasSubstr("has stood in the player's phase of round 1 for 600 s"),
                                             testing::HasSubstr("no enemy is left on the field"))));
    BattleControler::isTrustee = qvData->trusteeMode = 0;
}

TEST_F(WholeBattle, TheSameSeedGivesTheSameBattle) {
    const auto fight = [this](int seed) {
        engine::Random::fixSeed(seed);
        begin({kAren, kBrisa, kCorwen, kIlvane}, kSkirmish);
        play("patience 20000\n auto-play\n wait-for round 3");
        return field();
    };
    const std::string first = fight(7);
    EXPECT_NE(fight(8), first);
    EXPECT_EQ(fight(7), first);
}

TEST_F(WholeBattle, TheAutomaticSaveResumesTheRoundAndItsEventsFireOnce) {
    begin({kAren, kBrisa}, kSkirmish, R"(
        section
            flags off=1
            inside brisa-vane x1=2 y1=4 x2=3 y2=5
            set-flag 1
            purse 50)");
    const int money = history->GetMoney();
    endPhase();
    play("wait-for round 2\n wait-for awaits orders");
    play("tap-general brisa-vane\n tap-cell 3 5\n tap-action wait\n wait-for awaits orders");
    const std::string saved = field();

    startNewGame();
    ASSERT_TRUE(saves::replaceGame(CheckedSave::fromSlot(SaveSlot::Auto), {.replaySlot = SaveSlot::Auto}));
    play("wait-for awaits orders\n expect round 2\n expect acted brisa-vane\n expect not acted aren-holt");
    EXPECT_EQ(field(), saved);
    endPhase();
    play("wait-for round 3");
    EXPECT_EQ(history->GetMoney(), money + 50);
}

TEST_F(WholeBattle, ARecordPlaysBackToTheSameFieldAndGivesTheGameBack) {
    SkillAttr& summon = *qvData->dicSkill.find(kGale);
    summon.seid = SkillKind::Summon;
    summon.object = SkillTarget::Cell;
    summon.mark_num = kTovik + 1;
    summon.hurt_num = 80;
    giveEffect(kCorwen, static_cast<int>(Effect::AlwaysInstantKill), {100});
    for (const int row : {int{kRaider}, kRaider + 1}) giveEffect(row, static_cast<int>(Effect::ChargePush), {100});
    begin({kAren, kBrisa, kCorwen, kIlvane}, kSkirmish, R"(
        section
            flags off=1
            round 2
            set-flag 1
            duel brisa-vane ash-adept
            duel-enter fighter=enemy "Burn!"
            duel-enter fighter=own "Not today."
            duel-strike fighter=own hit=1
            duel-fall fighter=enemy
            duel-end
            withdraw ash-adept
            state grask hpLoss=30)");
    general(kIlvane).learnedSkills = {{kGale, 1}};
    play(R"(tap-general ilvane
            tap-general ilvane
            tap-action strategy
            wait 50
            tap text Gale
            tap-cell 4 4
            wait-for awaits orders
            expect on-field tovik
            patience 20000
            auto-play
            wait-for round 3)");
    BattleControler::isTrustee = qvData->trusteeMode = 0;
    play("wait-for awaits orders");
    const std::string fought = field(), record = replay.stopSaveReplay();

    history->SetMoney(4321);
    endPhase();
    play("wait-for round 4\n wait-for awaits orders");
    const std::string left = field();
    ASSERT_TRUE(replay.startReplay(record));
    std::string watched;
    bool duelled = false;
    for (int tick = 0; tick < 20000 && replay.mode == BattleReplay::Mode::Playing; ++tick) {
        watched = field();
        duelled |= PKScreen::find() != nullptr;
        step();
    }
    EXPECT_TRUE(duelled);
    EXPECT_EQ(watched, fought);

    play("wait-for awaits orders\n expect round 4\n expect money 4321");
    EXPECT_EQ(field(), left);
}

TEST_F(WholeBattle, APlaybackStartsFromTheArmyAsTheBattleBeganAndGrowsAsItGrew) {
    const std::vector<int> army = {kAren, kBrisa, kCorwen, kIlvane};
    const auto levels = [&] {
        std::string text;
        for (const int row : army) text += fmt::format("{} has level {}\n", row, general(row).GetActorLv());
        return text;
    };
    enlist(army, kSkirmish);
    // Whoever gains experience rises a level.
    for (const int row : army) {
        HistoryActor& own = general(row);
        own.exp = static_cast<uint16_t>(modConst->getLevelExp(ModConst::kGeneralLevel, own.GetActorLv()) - 1);
    }
    history->setConsumeGoodNum(kSunPear, 1, 0);
    const std::string before = levels();
    march();
    // The pear raises the level and refills the HP at once, while its commands are written.
    play(R"(tap-general aren-holt
            tap-general aren-holt
            tap-action item
            wait 20
            tap-point 450 205
            tap-general aren-holt
            wait-for awaits orders
            patience 20000
            auto-play
            wait-for round 2)");
    BattleControler::isTrustee = qvData->trusteeMode = 0;
    play("wait-for awaits orders");
    const std::string fought = field() + levels();
    ASSERT_NE(levels(), before) << "nobody rose a level";

    EXPECT_EQ(playedBack([&] { return field() + levels(); }), fought);
}

TEST_F(WholeBattle, AnItemTappedOnAnAllyBeyondItsReachSaysThatOneIsOutOfRange) {
    begin({kAren, kBrisa, kCorwen}, R"(
        background map=1
        place 0 6 5
        place 1 5 5
        place 2 5 9
        enemies {
            unit raider1 14 3
        })");
    history->setConsumeGoodNum(kHerb, 1, 0);
    play(R"(tap-general brisa-vane
            tap-general brisa-vane
            tap-action item
            wait 20
            tap-point 450 205
            tap-general corwen
            wait 5)");
    // Aren stands within reach: the refusal speaks of the one tapped, not of everybody.
    play("wait-for text \"" + LL("buzaishiyongfanweinei") +
         "\"\n expect not text Nobody\n expect not acted brisa-vane");
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 1);
}

class TallWholeBattle : public ScriptedBattle {
protected:
    TallWholeBattle() : ScriptedBattle(Setup{.width = 1024, .height = 768}) {}
};

/// Corwen's first shot completes his first training mission, which gives him training points: the notice comes in the
/// battle's box, which goes by itself or at a tap before the next general is chosen, and nothing of it lies over that
/// one's cells.
constexpr std::string_view kShotThatCompletesAMission = R"(tap-general corwen
                                                          tap-general corwen
                                                          tap-action attack
                                                          tap-general raider1
                                                          wait-for text gains
                                                          expect awaits talk)";
constexpr std::string_view kNextOrders = R"(wait-for awaits orders
                                           expect not text gains
                                           tap-general aren-holt
                                           expect battle-state MoveRegionShown
                                           expect not text gains)";
constexpr std::string_view kArcherAndTarget =
    "background map=1\n place 0 4 5\n place 1 6 5\n enemies {\n unit raider1 8 5\n }";

TEST_F(WholeBattle, AMissionDoneByABlowIsToldInTheBattlesBoxBeforeTheNextOrders) {
    begin({kAren, kCorwen}, kArcherAndTarget);
    play(std::string(kShotThatCompletesAMission));
    play("wait 40");
    shot("mission-notice");
    play(std::string(kNextOrders));
}

TEST_F(TallWholeBattle, AMissionDoneByABlowIsToldInTheBattlesBoxBeforeTheNextOrders) {
    begin({kAren, kCorwen}, kArcherAndTarget);
    play(std::string(kShotThatCompletesAMission));
    play("wait 40");
    shot("mission-notice-tall");
    play(std::string(kNextOrders));
}

TEST_F(WholeBattle, APlaybackGivesTheShareOfABlowThatAnotherTookAtOnce) {
    // Half of each blow goes to the nearest of the player's generals: here the attacker himself.
    giveEffect(kRaider, static_cast<int>(Effect::DamageShare), {50, 2, 2});
    begin({kAren}, "background map=1\n place 0 6 5\n enemies {\n unit raider1 7 5\n unit raider2 12 9\n }");
    const int64_t hp = general(kAren).GetCurHp();
    play(attackingFromWhereHeStands("aren-holt", "raider1"));
    ASSERT_LT(general(kAren).GetCurHp(), hp);
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, APlaybackGivesTheLinkedGeneralsTheirPartOfABlow) {
    // Over a cross of five cells: for three rounds the others take half of each blow that the first target takes.
    SkillAttr& link = *qvData->dicSkill.find(kGale);
    link.seid = SkillKind::Link;
    link.mpid = 2;
    link.seid_mark_num = 50;
    link.mark_num = 3;
    begin({kAren, kBrisa},
          "background map=1\n place 0 6 5\n place 1 6 7\n enemies {\n unit raider1 8 5\n unit raider2 8 6\n }");
    general(kAren).learnedSkills = {{kGale, 1}};
    play(castingGale("aren-holt", "tap-general raider1"));
    HistoryActor &first = general(kRaider), &partner = general(kRaider + 1);
    ASSERT_TRUE(first.skillLinksGiven.contains(partner.actorId)) << "the skill linked nobody";
    const int64_t hp = partner.GetCurHp();
    play(R"(tap-general brisa-vane
            tap-cell 7 5
            tap-action attack
            tap-general raider1
            wait-for awaits orders)");
    ASSERT_LT(partner.GetCurHp(), hp) << "the blow passed nothing on";
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, APlaybackThrowsBackWhatTheStruckReflectedOfACounter) {
    // Aren throws half of the counter's damage back at the raider.
    giveEffect(kAren, static_cast<int>(Effect::ReflectDamage), {50, 2});
    giveEffect(kRaider, static_cast<int>(Effect::HitRate), {100});
    begin({kAren}, "background map=1\n place 0 6 5\n enemies {\n unit raider1 7 5\n unit raider2 12 9\n }");
    const int64_t hp = general(kAren).GetCurHp();
    play(attackingFromWhereHeStands("aren-holt", "raider1"));
    ASSERT_LT(general(kAren).GetCurHp(), hp) << "the raider never countered";
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, APlaybackPullsTheTargetWhereTheSkillPulledIt) {
    qvData->dicSkill.find(kGale)->seid = SkillKind::Pull;
    begin({kAren}, "background map=1\n place 0 6 5\n enemies {\n unit raider1 8 6\n unit raider2 12 9\n }");
    general(kAren).learnedSkills = {{kGale, 1}};
    play(castingGale("aren-holt", "tap-general raider1"));
    ASSERT_NE(general(kRaider).y, 6) << "the raider was not pulled";
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, APlaybackWalksWhereAFormationBreakerWalkedOnToItsNextTarget) {
    // One further attack, whether or not the first one kills.
    giveEffect(kAren, static_cast<int>(Effect::PairedAttack), {0, 1});
    begin({kAren}, "background map=1\n place 0 6 5\n enemies {\n unit raider1 7 5\n unit raider2 9 7\n }");
    play(attackingFromWhereHeStands("aren-holt", "raider1"));
    ASSERT_TRUE(general(kAren).x != 6 || general(kAren).y != 5) << "Aren never walked on";
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, APlaybackKeepsStandingWhomTheUndyingEffectKeptAtOneHp) {
    // Each round start takes all of his HP, and the undying effect, armed at that start, leaves him one.
    giveEffect(kAren, static_cast<int>(Effect::PercentHpLoss), {100});
    giveEffect(kAren, static_cast<int>(Effect::Undying), {1});
    begin({kAren}, kWalkover);
    ASSERT_EQ(general(kAren).GetCurHp(), 1);
    ASSERT_EQ(general(kAren).survivedAtOneHp, 1);
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, APlaybackTakesOffTheFieldWhomTheRescueCouldNotSaveAgain) {
    // Each round start takes all of Brisa's HP. The rescue keeps her at 1 HP in the first round, and its cooldown lets
    // her fall in the second. Playback stays in the first round, where the rescue would save her again: the recorded
    // fall has to take her off all the same.
    giveEffect(kBrisa, static_cast<int>(Effect::PercentHpLoss), {100});
    giveEffect(kBrisa, static_cast<int>(Effect::Rescue), {3});
    begin({kAren, kBrisa}, "background map=1\n place 0 6 5\n place 1 6 7\n enemies {\n unit raider1 12 9\n }");
    ASSERT_EQ(general(kBrisa).GetCurHp(), 1);
    endPhase();
    play("wait-for round 2\n wait-for awaits orders");
    ASSERT_NE(general(kBrisa).battleState, Presence::OnField) << "Brisa is still standing";
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, APlaybackLetsFallWhomTheRescueCouldNotSaveAgainThoughAHealLiftsHimAtOnce) {
    // As above, but a heal in the same round start lifts Brisa from no HP before she can be taken off, so she stays
    // on the field: playback has to let her fall first, or she ends one HP above where the battle left her.
    giveEffect(kBrisa, static_cast<int>(Effect::PercentHpLoss), {100});
    giveEffect(kBrisa, static_cast<int>(Effect::Rescue), {3});
    giveEffect(kBrisa, static_cast<int>(Effect::HpRegen), {10});
    begin({kAren, kBrisa}, "background map=1\n place 0 6 5\n place 1 6 7\n enemies {\n unit raider1 12 9\n }");
    endPhase();
    play("wait-for round 2\n wait-for awaits orders");
    ASSERT_EQ(general(kBrisa).battleState, Presence::OnField);
    ASSERT_EQ(general(kBrisa).GetCurHp(), general(kBrisa).getTotalHP() / 10);
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, APlaybackLeavesWhomTheRoundForcedOffTheFieldWithNoHp) {
    constexpr int kAtRandom = 1, kWithinTwo = 5, kOne = 1, kOwnPhase = 1;
    giveEffect(kAren, static_cast<int>(Effect::RoundRandomTargets), {kAtRandom, kWithinTwo, kOne, kOwnPhase});
    begin({kAren}, "background map=1\n place 0 6 5\n enemies {\n unit raider1 7 5\n unit raider2 12 9\n }");
    ASSERT_NE(general(kRaider).battleState, Presence::OnField) << "nobody was forced off";
    const auto everyone = [] {
        std::string text;
        for (const HistoryActor* unit : history->battleActors())
            text += fmt::format("{} {} with {}\n", unit->actorId, unit->battleState == Presence::OnField ? "on" : "off",
                                unit->GetCurHp());
        return text;
    };
    const std::string fought = everyone();
    EXPECT_EQ(playedBack(everyone), fought);
}

TEST_F(WholeBattle, AGeneralWhoseSpecialSkillRaisesHisMaximumStartsTheBattleWhole) {
    // Tovik's special skill adds to his maximum only in battle: the army in the story shows him whole without it.
    enlist({kAren, kTovik}, "background map=1\n place 0 6 5\n place 1 6 7\n enemies {\n unit raider1 12 9\n }");
    HistoryActor& tovik = general(kTovik);
    history->game_state = GameState::Story;
    tovik.UpdataGoodEffect(1);
    const int64_t inTheStory = tovik.getTotalHP();
    ASSERT_EQ(tovik.GetCurHp(), inTheStory);
    march();
    EXPECT_EQ(tovik.getTotalHP(), inTheStory + 20);
    EXPECT_EQ(tovik.GetCurHp(), tovik.getTotalHP());
}

TEST_F(WholeBattle, AFriendOrAnEnemyWhoseSpecialSkillRaisesHisMaximumStartsTheBattleWhole) {
    // The sample's first special skill adds 20 to the maximum in battle only; the raider's row is given it. The story
    // that places him leaves it out, as it would when a later command of the opening rebuilds his effects.
    struct Case {
        const char* name;
        std::string_view opening;
    };
    const Case cases[] = {
        {"friend", " friends {\n unit raider1 12 9\n }\n enemies {\n unit raider2 12 3\n }"},
        {"enemy", " enemies {\n unit raider1 12 9\n }"},
        {"enemy given gear", " enemies {\n unit raider1 12 9\n }\n equip-unit raider1 weapon=steel-sword"},
    };
    qvData->dicHero.find(kRaider)->spid = {1};
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        enlist({kAren}, fmt::format("background map=1\n place 0 6 5\n{}", one.opening));
        history->game_state = GameState::Story;
        march();
        HistoryActor& raider = general(kRaider);
        const int64_t hp = raider.GetCurHp(), fighting = raider.getTotalHP();
        history->game_state = GameState::Story;
        raider.UpdataGoodEffect(1);
        EXPECT_EQ(fighting, raider.getTotalHP() + 20);
        EXPECT_EQ(hp, fighting);
    }
}

TEST_F(WholeBattle, APlaybackLowersThePointsThatALowerMaximumCut) {
    // The effects are made anew at each phase start and while a side chooses, and a maximum that they now make lower
    // cuts the points to it at once, outside any command of the record. A lower base stands here for such an effect.
    begin({kAren, kBrisa}, "background map=1\n place 0 6 5\n place 1 6 7\n enemies {\n unit raider1 12 9\n }");
    HistoryActor& brisa = general(kBrisa);
    brisa.SetBaseHp(brisa.GetBaseHp() - 20);
    endPhase();
    play("wait-for round 2\n wait-for awaits orders");
    ASSERT_EQ(brisa.GetCurHp(), brisa.getTotalHP());
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, APlaybackRefillsWhatChoosingAChangeOfJobRefilled) {
    qvData->dicSkill.find(kGale)->seid = SkillKind::ChangeJob;
    begin({kAren}, kWalkover, "section\n flags off=1\n set-flag 1\n state aren-holt hpLoss=30");
    HistoryActor& aren = general(kAren);
    aren.learnedSkills = {{kGale, 1}};
    const int64_t hurt = aren.GetCurHp();
    ASSERT_LT(hurt, aren.getTotalHP());
    // Choosing the skill already works out the general anew, which fills the HP up.
    play(castingGale("aren-holt", "tap-general raider1"));
    ASSERT_GT(aren.GetCurHp(), hurt) << "the choice refilled nothing";
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, APlaybackTakesAGeneralBackToACellThatNoWalkReaches) {
    giveEffect(kAren, static_cast<int>(Effect::HitAndRun), {100});
    // The wall goes up under Aren, who runs back to it after the blow.
    begin({kAren}, "background map=1\n place 0 6 5\n enemies {\n unit raider1 8 5\n unit raider2 12 9\n }",
          "section\n flags off=1\n set-flag 1\n barrier 6 5 look=1 terrain=15");
    play(R"(tap-general aren-holt
            tap-cell 7 5
            tap-action attack
            tap-general raider1
            wait-for awaits orders
            expect cell aren-holt 6 5)");
    ASSERT_EQ(history->getLandId(6, 5), kWall);
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, APlaybackLeavesWhomAnInstantKillStruckDownWithNoHp) {
    giveEffect(kAren, static_cast<int>(Effect::AlwaysInstantKill), {100});
    begin({kAren}, "background map=1\n place 0 6 5\n enemies {\n unit raider1 7 5\n unit raider2 12 9\n }");
    play(attackingFromWhereHeStands("aren-holt", "raider1"));
    // The fallen too: the commands of the blow take nothing more from him.
    const auto points = [] {
        std::string text;
        for (const HistoryActor* unit : history->battleActors())
            text += fmt::format("{} with {}\n", unit->actorId, unit->GetCurHp());
        return text;
    };
    ASSERT_EQ(general(kRaider).GetCurHp(), 0);
    const std::string fought = points();
    EXPECT_EQ(playedBack(points), fought);
}

TEST_F(WholeBattle, APlaybackTakesWhatADesperateStrikeCostsItsCaster) {
    qvData->dicSkill.find(kGale)->seid = SkillKind::DesperateStrike;
    begin({kAren}, kWalkover);
    general(kAren).learnedSkills = {{kGale, 1}};
    const int64_t hp = general(kAren).GetCurHp();
    play(castingGale("aren-holt", "tap-general raider1"));
    ASSERT_LT(general(kAren).GetCurHp(), hp);
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, ACallBackBringsTheFallenBackToWhereTheyStarted) {
    constexpr int kEveryRound = 1, kEnemyPhase = 1;
    giveEffect(kAren, static_cast<int>(Effect::AlwaysInstantKill), {100});
    giveEffect(kAren, static_cast<int>(Effect::HitRate), {100});
    // Out of the raider's reach again after the blow.
    giveEffect(kAren, static_cast<int>(Effect::HitAndRun), {100});
    giveEffect(kRaider + 1, static_cast<int>(Effect::CallBack), {kEveryRound, kEnemyPhase, kRaider + 1});
    begin({kAren},
          "background map=1\n place 0 6 5\n enemies {\n unit raider1 8 5 ai=hold\n unit raider2 12 9 ai=hold\n }");
    play(R"(tap-general aren-holt
            tap-cell 7 5
            tap-action attack
            tap-general raider1
            wait-for awaits orders
            expect not on-field raider1
            auto-play
            wait-for round 2)");
    BattleControler::isTrustee = qvData->trusteeMode = 0;
    play("wait-for awaits orders\n expect on-field raider1\n expect cell raider1 8 5");
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, AnAttackStrikesTwicePushesIsCounteredAndJoined) {
    constexpr int kWithinTwo = 5;
    giveEffect(kAren, static_cast<int>(Effect::AlwaysDoubleStrike), {100});
    giveEffect(kAren, static_cast<int>(Effect::ChargePush), {100});
    giveEffect(kBrisa, static_cast<int>(Effect::JointStrike), {100});
    giveEffect(kGrask, static_cast<int>(Effect::AttackArea), {kWithinTwo});
    giveEffect(kGrask, static_cast<int>(Effect::Hp), {500});
    for (const int row : {kAren, kBrisa, kGrask}) giveEffect(row, static_cast<int>(Effect::HitRate), {100});
    begin({kAren, kBrisa}, "background map=1\n place 0 5 5\n place 1 7 6\n enemies {\n unit grask 6 5\n }");
    play("tap-general aren-holt\n tap-general aren-holt\n tap-action attack\n tap-general grask");

    std::vector<std::string> seen;
    HistoryActor &aren = general(kAren), &grask = general(kGrask);
    for (int tick = 0; tick < 3000 && controller().state == BattleState::RunAction; ++tick) {
        const auto arenHp = aren.GetCurHp(), graskHp = grask.GetCurHp();
        const int column = grask.x;
        step();
        if (grask.GetCurHp() < graskHp) seen.push_back(controller().ai.actor == &aren ? "strike" : "joint strike");
        if (grask.x != column) seen.push_back("push");
        if (aren.GetCurHp() < arenHp) seen.push_back("counter");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"strike", "strike", "push", "counter", "joint strike"}));
}

// The computer takes its target as the player would, and may neither choose without end nor wait for a cell.
TEST_F(WholeBattle, TheComputersTurnEndsAfterASkillThatOffersMoreChoices) {
    for (const int kind : {SkillKind::BonusAttacks, SkillKind::SecondMove}) {
        SCOPED_TRACE(kind);
        begin({kAren}, kWalkover);
        HistoryActor &aren = general(kAren), &raider = general(kRaider);
        raider.SetBaseHp(10000);
        raider.SetCurHp(raider.getTotalHP());
        SkillAttr& skill = *qvData->dicSkill.find(kGale);
        skill.seid = kind;

        BattleControler& control = controller();
        BattleControler::auto_run = 1;
        history->cur_actor = control.ai.actor = &aren;
        control.ai.GenerateMoveList(&aren);
        control.selectedSkill = &skill;
        control.ai.GenerateSkillGainList(&skill, BattleActor::move_index);
        ASSERT_NE(control.getSingleGain(raider.x, raider.y, 1), nullptr);
        control.enter(BattleState::ClickTarget, 0);
        play("patience 3000\n wait-for awaits orders\n expect acted aren-holt\n expect hurt raider1");
    }
}

TEST_F(WholeBattle, AComputersGeneralWithAMoveAfterItsActionActsOnceUnderEveryRuleSet) {
    // The militiaman strikes from where he stands, which earns him a move after the action; under the comparison by
    // value he struck again instead and earned the move again, so that against a general whom a rescue kept standing
    // the friends' phase never ended.
    constexpr int kMilitia = 9;
    giveEffect(kMilitia, static_cast<int>(Effect::MoveAfterAction), {901, 1, 2, 13});
    begin({kAren}, R"(
        background map=1
        place 0 4 5
        friends {
            unit militia1 7 4
        }
        enemies {
            unit raider1 7 5 ai=hold
        })");
    HistoryActor& raider = general(kRaider);
    raider.SetBaseHp(10000);
    raider.SetCurHp(raider.getTotalHP());
    modConst->EDITION_VARIANT_RULES = 1;
    endPhase();
    play("patience 3000\n wait-for battle-state EnemyRoundStart");
    EXPECT_EQ(raider.turn.hitsThisRound, 1) << "the militiaman strikes once";
    play("patience 3000\n wait-for awaits orders");
    EXPECT_EQ(history->GetCurRound(), 2);
}

TEST_F(WholeBattle, TheStageCommandsPlayOutOnTheScreen) {
    begin({kAren, kBrisa}, kSkirmish, R"(
        section
            flags off=1
            at brisa-vane 4 4
            set-flag 1
            weather 2
            look-at 19 7
            highlight grask
            highlight-area 8 4 10 6 goal=yes
            magic 9 5 magic=0
            fire 7 4
            barrier 10 5 look=1 terrain=15
            unit-turn aren-holt target=raider1
            unit-act aren-holt action=1
            state raider1 step=defence change=lower states=poison+confusion hpLoss=10
            walk raider2 8 2
            move-beside militia1 beside=aren-holt dx=0 dy=1
            withdraw ash-adept retreat=yes
            revive ash-adept 3 5
            refresh-units
            choice face=aren-holt "Stay." "Go."
            case 2 {
                round-limit 5 op=add
            })");
    play(R"(tap-general brisa-vane
            tap-cell 4 4
            tap-action wait
            wait-for awaits choice)");
    shot("battle-stage-commands");
    play(R"(choose 2
            wait-for awaits orders
            expect cell raider2 8 2
            expect cell militia1 6 6
            expect cell ash-adept 3 5
            expect on-field ash-adept
            expect hurt raider1
            expect not acted brisa-vane)");
    EXPECT_EQ(history->GetMaxRound(), 20);
    EXPECT_EQ(history->getLandId(10, 5), kWall);
}

TEST_F(WholeBattle, AnAmbushInTheFogStopsAWalk) {
    begin({kBrisa, kAren},
          fmt::format("background map=1\n var {} 1\n place 0 0 5\n place 1 0 0\n enemies {{\n unit raider1 5 5\n }}",
                      static_cast<int>(Var::FogOfWar)));
    ASSERT_TRUE(mapview::concealed(general(kRaider)));
    play("tap-general brisa-vane");
    shot("battle-fog");
    play("tap-cell 6 5\n wait-for awaits orders\n expect cell brisa-vane 4 5\n expect acted brisa-vane");
    EXPECT_FALSE(mapview::concealed(general(kRaider)));
}

TEST_F(WholeBattle, AReplayWalksWhereTheBattleWalkedInTheFog) {
    begin({kBrisa, kAren},
          fmt::format("background map=1\n var {} 1\n place 0 0 5\n place 1 0 0\n enemies {{\n unit raider1 1 5\n }}",
                      static_cast<int>(Var::FogOfWar)));
    play("tap-general brisa-vane\n tap-cell 1 4\n tap-action wait\n wait-for awaits orders");
    ASSERT_EQ(general(kBrisa).x, 1) << "the way round the hidden raider";
    const std::string fought = field();
    // The shortest way of the replay's walk leads over the raider's cell.
    EXPECT_EQ(playedBack(), fought);
}

TEST_F(WholeBattle, AReplayTakesOffWhoFellUnseenInTheFog) {
    begin({kBrisa},
          fmt::format(
              "background map=1\n var {} 1\n place 0 0 5\n enemies {{\n unit raider1 12 5\n unit raider2 12 9\n }}",
              static_cast<int>(Var::FogOfWar)));
    ASSERT_TRUE(mapview::concealed(general(kRaider)));
    // As a blow out of sight would leave him.
    general(kRaider).SetCurHp(0);
    play("tap-general brisa-vane\n tap-general brisa-vane\n tap-action wait\n wait-for awaits orders");
    ASSERT_EQ(general(kRaider).battleState, Presence::OffField) << "he fell unseen";
    const std::string fought = field();
    EXPECT_EQ(playedBack(), fought);
}

}  // namespace
