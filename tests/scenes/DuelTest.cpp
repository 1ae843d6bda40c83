/*
 * Plays duels between two generals in the running game: told by a battle's story, opened straight
 * over a battle, or fought round by round with taps on the duel's buttons. The fixture readies
 * both fighters, and its helpers start an interactive duel and play one round at a time. They
 * share one history variable for the outcome, which stays at -1 until the duel is decided. The
 * last tests also ask the computer's choice and the gain calculations for their figures directly.
 */
#include "StoryGame.h"
#include "battle/BattleScreen.h"
#include "data/codes/SkillKind.h"
#include "graphics/controls/Button.h"
#include "scenes/PKScreen.h"
#include "scenes/duel/PKManualScreen.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController_xv_yv.h"
#include "ui/common/ScreenTools.h"

namespace {

using namespace support::sample;

class Duel : public StoryGame {
protected:
    // Only Aren joins the army here, so Grask gets his side and abilities by hand.
    void SetUp() override {
        StoryGame::SetUp();
        history->ArmyCome(kAren, 0, false);
        general(kAren).side = Side::Own;
        general(kGrask).side = Side::Enemy;
        general(kGrask).InitAbility(true);
        for (const int id : {kAren, kGrask}) history->LoadBattleActorImage(id);
    }

    // The result goes back to -1 first, because one test fights two duels: with the first outcome
    // left in place, fightRound would return at once in the second.
    PKManualScreen& begin() {
        history->var(Var::DuelResult) = -1;
        PKManualScreen& duel = *chess().open<PKManualScreen>(kAren, kGrask);
        step(2);
        tapAt(duel.startButton->rect);
        step(25);
        return duel;
    }

    /// Attacks, and waits for the next round or the end.
    void fightRound(PKManualScreen& duel) {
        // Read before the tap, which may move the round on. The deciding round is caught by the
        // result instead, so the wait doesn't need a further round to begin.
        const int round = duel.round;
        tapAt(duel.attackButton->rect);
        ASSERT_TRUE(stepUntil([&] { return result() != -1 || duel.round > round; }));
    }

    static int result() { return history->var(Var::DuelResult); }
};

TEST_F(Duel, ScriptedDuelPlaysAndReturnsToTheBattle) {
    putScene('S', R"(list "Opening"
        background map=1
        battle rounds=15 enemyLeader=grask ownLeader=aren-holt
        place 0 6 5
        enemies {
            unit grask 7 5
        }
        open-battle
        duel aren-holt grask
        duel-enter fighter=enemy "One bridge, one fool!"
        duel-enter fighter=own "Stand and fight."
        duel-strike fighter=enemy hit=1
        duel-charge fighter=own hit=1
        duel-fall fighter=enemy
        duel-ko
        duel-end
        purse value=9
    list "Events"
    list "After")");
    history->AddBattleOwn(kAren);
    // No tap turns the lines in this test, so they have to pass by themselves.
    history->setSetting(Setting::ManualPaging, 0);
    // Taken before the battle opens, since its story pays the 9 right after the duel ends.
    const int money = history->GetMoney();
    BattleScreen* battle = chess().open<BattleScreen>();
    ASSERT_TRUE(stepUntil([] { return PKScreen::find() != nullptr; }));
    PKScreen& duel = *PKScreen::find();
    EXPECT_EQ(battle->controler.state, BattleState::Duel);
    step(60);
    shot("duel-opening");
    for (const char* name : {"duel-enemy-speaks", "duel-own-speaks"}) {
        ASSERT_TRUE(stepUntil([&] { return duel.talkLabel != nullptr; }));
        step(40);
        shot(name);
        // Without waiting for the first line to go, the second pass would find the same label
        // still up.
        ASSERT_TRUE(stepUntil([&] { return duel.talkLabel == nullptr; }));
    }
    ASSERT_TRUE(stepUntil([&] { return duel.phase == PKScreen::Phase::KnockOut; }));
    step(20);
    shot("duel-knock-out");
    EXPECT_TRUE(duel.enemyFighter.fallen);
    ASSERT_TRUE(stepUntil([&] { return history->GetMoney() == money + 9; }));
    EXPECT_EQ(chess().getCurScreen(), battle);
}

TEST_F(Duel, TheBattleBarAndTitleMakeRoomForTheDuelAndComeBackAfterIt) {
    openQuietBattle();
    menu::setAutoPlay(true);
    MenuBarController_xv_yv* bar = MenuBarController_xv_yv::getInstance();
    bar->addParent(mainScene());
    bar->setViewVisible(true);
    play("wait 2\n expect Button_qxtg\n expect text 1/15");

    PKScreen& duel = *chess().open<PKScreen>(kAren, kGrask);
    play("wait 2\n expect not Button_qxtg\n expect not text 1/15\n expect not text Turn");
    // The second look, 30 steps on, catches a title that would come up late over the duel.
    play("wait 30\n expect not text Turn");
    shot("duel-over-the-battle");
    duel.PKEnd();
    play("wait 2\n expect Button_qxtg\n expect text 1/15");
    menu::setAutoPlay(false);
}

TEST_F(Duel, WinKeepsExperienceButNotWoundsOrBuffs) {
    HistoryActor& aren = general(kAren);
    // A lowered ability that the duel must set aside, showing 0 while it lasts, and give back as
    // -1 at the end.
    aren.states.abilityState[0] = -1;
    const auto hp = aren.GetCurHp();
    PKManualScreen& duel = begin();
    EXPECT_EQ(aren.states.abilityState[0], 0);
    fightRound(duel);
    // The round has to wound the fighter, or the check of unchanged health at the end would prove
    // nothing.
    EXPECT_LT(duel.ownFighter.hp, aren.getTotalHP());
    shot("duel-interactive");

    duel.enemyFighter.hp = 1;
    fightRound(duel);
    EXPECT_EQ(result(), PKManualScreen::kWon);
    EXPECT_GT(aren.exp, 0);
    EXPECT_EQ(general(kGrask).exp, 0);
    EXPECT_EQ(aren.GetCurHp(), hp);
    EXPECT_EQ(aren.states.abilityState[0], -1);
}

TEST_F(Duel, LossAndDraw) {
    // With this much health neither side falls early, so the second duel can run through all its
    // rounds to a draw.
    for (const int id : {kAren, kGrask}) general(id).SetBaseHp(5000);
    PKManualScreen& lost = begin();
    lost.ownFighter.hp = 1;
    fightRound(lost);
    EXPECT_EQ(result(), PKManualScreen::kLost);

    PKManualScreen& drawn = begin();
    for (int round = 1; round <= PKManualScreen::kRounds; ++round) {
        ASSERT_EQ(result(), -1);
        fightRound(drawn);
    }
    EXPECT_EQ(result(), PKManualScreen::kDrawn);
}

TEST_F(Duel, ComputerHealsOnlyInDangerAndWeighingChangesNothing) {
    PKManualScreen& duel = begin();
    SkillAttr& nightfall = *qvData->dicSkill.find(kGale);
    // This changes the entry in the shared skill table, so the skill Grask learns below is the
    // changed one.
    nightfall.seid = SkillKind::SwapDayAndNight;
    general(kGrask).learnedSkills = {{kGale, 1}, {kMend, 1}};
    duel.enemyFighter.mp = 100;
    history->msg_value_a = 13;
    EXPECT_LT(duel.GenerateOppoMostGain().hpChange, 0);
    duel.enemyFighter.hp = general(kGrask).getTotalHP() / 5;
    EXPECT_EQ(duel.GenerateOppoMostGain().skill, qvData->dicSkill.find(kMend));
    // Weighing the skills leaves the 13 alone, while really using the swap below turns it into 25.
    EXPECT_EQ(history->msg_value_a, 13);

    duel.ownFighter.SelectSkill(&nightfall);
    step(25);
    EXPECT_EQ(history->msg_value_a, 25);
}

TEST_F(Duel, BlindnessAndDrains) {
    HistoryActor &aren = general(kAren), &grask = general(kGrask);
    aren.effects.seid386Value = 100;
    const PKActionGain drain = CalcAttackSingleGain(aren, grask, 3);
    EXPECT_EQ(std::pair(drain.mpChange, drain.mpCost), std::pair(-3, -3));

    SkillAttr leech;
    leech.seid = SkillKind::DrainMp;
    EXPECT_LT(CalcSkillSingleGain(aren, grask, leech).mpCost, 0);

    // The settings add up from here: state931 and the evasion of 90 bring the damage to 0, then
    // state932 on the target lifts the hit rate to 100 with both still in force.
    aren.states.state931 = 1;
    grask.effects.evadeBonus = 90;
    EXPECT_EQ(CalcAttackSingleGain(aren, grask, 0).hpChange, 0);
    grask.states.state932 = 1;
    EXPECT_EQ(CalcAttackSingleGain(aren, grask, 0).hitRate, 100);
}

}  // namespace
