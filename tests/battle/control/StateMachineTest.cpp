/*
 * Steps the controller's state machine by calling Ontimer and checks which follow-up strikes,
 * round changes and states come of it. A test places an attack in ai.curGain with the state
 * RunAction, sets the pending follow-ups in control->ai, and ticks until the action is over.
 * Script lists are emptied between those ticks, because queued commands would otherwise have to be
 * played before the machine goes on.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/Chess.h"
#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "battle/BattleReplay.h"
#include "battle/MapElem.h"
#include "battle/control/states/ResistanceCheck.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"
#include "support/BattleWorld.h"

using namespace support::sample;

namespace {

/// A controller without a screen, over Aren and a raider who stand side by side.
class StateMachine : public support::BattleWorld {
protected:
    using Strikes = std::vector<std::string>;

    void SetUp() override {
        Chess::getInstance();
        modConst->BATTLE_INFO_STYLE = modConst->NEW_TUBIAN = 0;
        field(10, 10);
        aren = &sturdy(kAren, Side::Own, 4, 4);
        raider = &sturdy(kRaider, Side::Enemy, 5, 4);
        control = std::make_unique<BattleControler>();
        control->onInit();
        // Drops what the setup has queued, so that the first tick works on the state the test has
        // set.
        control->scriptHandler.lists.clear();
        control->scriptHandler.ClearScriptList();
        replay.mode = BattleReplay::Mode::Off;
    }

    // With 5000 HP nobody falls in a chain of strikes, so no death cuts a sequence short.
    HistoryActor& sturdy(int row, Side side, int x, int y) {
        HistoryActor& general = place(row, side, x, y);
        general.SetBaseHp(5000);
        general.SetCurHp(5000);
        return general;
    }

    /// Aren's attack on the raider has just been shown.
    void afterAttack(bool countered) {
        history->cur_actor = aren;
        control->ai.GenerateGain_AttackType(aren, raider->x, raider->y, AttackType::Normal);
        // Overwrites what the attack worked out, so that the test decides whether a counter is
        // considered. Reach and states are still checked when it comes due.
        control->ai.curGain->counterPossible = countered;
        control->state = BattleState::RunAction;
    }

    /// Takes the follow-ups without playing their commands. A strike reads "striker>target".
    Strikes finishAction() {
        BattleAI& brain = control->ai;
        Strikes strikes;
        // The limit turns an action that never closes into a failed check below instead of an
        // endless loop.
        for (int tick = 0; tick < 100 && control->state == BattleState::RunAction; ++tick) {
            // The -1 is a marker: a tick that makes a strike overwrites it, and a tick that leaves
            // it made none and is skipped.
            brain.attackType = -1;
            control->scriptHandler.ClearScriptList();
            control->Ontimer();
            if (brain.attackType == -1) continue;
            const HistoryActor* target = brain.curGain->firstTarget();
            strikes.push_back(strike(*brain.actor, *target));
        }
        EXPECT_EQ(control->state, BattleState::RunEvents);
        return strikes;
    }

    static std::string strike(const HistoryActor& striker, const HistoryActor& target) {
        return fmt::format("{}>{}", striker.actorId, target.actorId);
    }

    // Leaves the enemy as the acting side with roundOver set, so that a single tick from RunEvents
    // closes the round.
    void endRound() {
        history->setCurActionSide(Side::Friend);
        history->setCurActionSide(Side::Enemy);
        control->state = BattleState::RunEvents;
        control->roundOver = 1;
        control->Ontimer();
    }

    std::unique_ptr<BattleControler> control;
    HistoryActor* aren = nullptr;
    HistoryActor* raider = nullptr;
};

TEST_F(StateMachine, FollowUpsComeInTheirOrderAndTheActionClosesOnce) {
    HistoryActor& helper = sturdy(kBrisa, Side::Own, 6, 4);
    afterAttack(true);
    BattleAI& brain = control->ai;
    brain.doubleAttack = brain.counterStrikeBack = 1;
    brain.counterStrikeBackActor = aren;
    brain.jointStrike = {raider->actorId, {helper.actorId}};
    int closings = 0;
    // Called when the action closes; counting shows that the chain of follow-ups does not close it
    // several times.
    brain.afterAction = [&] { ++closings; };

    Strikes strikes = finishAction();
    ASSERT_GE(strikes.size(), 4u);
    strikes.resize(4);  // the joint strike may be countered in its turn
    // First Aren's doubled attack, then the raider's counter, Aren's strike back at that counter,
    // and last the helper's joint strike.
    EXPECT_EQ(strikes, (Strikes{strike(*aren, *raider), strike(*raider, *aren), strike(*aren, *raider),
                                strike(helper, *raider)}));
    EXPECT_EQ(helper.counters.jointStrikeUses, 1);
    EXPECT_EQ(closings, 1);
}

TEST_F(StateMachine, NobodyCountersFromOutOfReachOrInAComa) {
    afterAttack(true);
    // Five cells apart, the raider cannot reach Aren, though the gain still says that a counter is
    // possible.
    aren->x = 0;
    EXPECT_EQ(finishAction(), Strikes{});

    aren->x = 4;
    afterAttack(true);
    raider->states.state936 = -1;
    EXPECT_EQ(finishAction(), Strikes{});
}

TEST_F(StateMachine, SecondStrikesOfCounterAndRiposteHitTheOpponent) {
    modConst->BATTLE_INFO_STYLE = 1;
    afterAttack(true);
    // In this style the counter comes as two strikes, and the second must aim at Aren again rather
    // than at the raider who deals it.
    EXPECT_EQ(finishAction(), (Strikes{strike(*raider, *aren), strike(*raider, *aren)}));

    history->cur_actor = aren;
    // Now the attack just shown is the raider's own counter, so it is Aren who ripostes. Further
    // counters are switched off to leave the two strikes alone in the list.
    control->ai.GenerateGain_AttackType(raider, aren->x, aren->y, AttackType::Counter);
    control->ai.curGain->counterPossible = 0;
    control->ai.counterStrikeBack = 1;
    control->ai.counterStrikeBackActor = aren;
    control->state = BattleState::RunAction;
    EXPECT_EQ(finishAction(), (Strikes{strike(*aren, *raider), strike(*aren, *raider)}));
}

TEST_F(StateMachine, ASweepStrikesEveryOtherOpponentInReachOnce) {
    HistoryActor& second = sturdy(kGrask, Side::Enemy, 3, 4);
    aren->effects.seid27Value = 100;
    second.states.state931 = -1;
    afterAttack(false);
    // Holds the id plus one of the opponent who was just struck. The sweep leaves the raider out
    // and hits Grask on Aren's other side.
    control->ai.pursuitTarget = raider->actorId + 1;
    EXPECT_EQ(finishAction(), Strikes{strike(*aren, second)});
}

TEST_F(StateMachine, SupportStopsAtItsUseLimit) {
    HistoryActor& supporter = sturdy(kCorwen, Side::Own, 4, 5);
    raider->states.state931 = -1;
    // The first value is the attack area, one higher than its id, and the second the number of
    // uses. The second pass sets up the same support again and gets no strike, since the single
    // use is spent.
    give(*aren, 538, {aren->getAttackAreaId() + 1, 1});
    for (const Strikes& expected : {Strikes{strike(supporter, *raider)}, Strikes{}}) {
        afterAttack(false);
        control->ai.supportAttack = {{0, aren->actorId}, {1, raider->actorId}};
        EXPECT_EQ(finishAction(), expected);
    }
}

TEST_F(StateMachine, WhatCannotBeDoneNeverHoldsTheActionOpen) {
    // A healing skill cannot chain into a hostile one, which has a further link.
    skill(kMend)->link_skid = kEmber + 1;
    // Links hold the skill's index plus one. The chain would run from Mend over Ember to Gale, but
    // must stop at its first link and still clear the pending flag.
    skill(kEmber)->link_skid = kGale + 1;
    teach(*aren, {kMend});
    history->cur_actor = aren;
    control->ai.GenerateGain_SkillType(skill(kMend), aren, aren->x, aren->y, CastType::Normal);
    ASSERT_NE(control->ai.curGain->firstTarget(), nullptr);
    control->ai.linkedSkillPending = 1;

    raider->states.state935 = -1;
    control->ai.pendingEffects[raider][586] = {1, 50};
    control->ai.pendingEffectCounts[586] = 1;
    control->ai.standbySkillSeids = {addEffect(522, {3, 9999})};
    // Says two although the list holds one entry, and that one names a skill outside the table.
    // Both have to be used up, or the action would stay open; finishAction checks that it closes.
    control->ai.standbySkillCount = 2;
    control->state = BattleState::RunAction;

    finishAction();
    // The gain still belongs to Mend, so Ember was not cast, and the effect queued for the raider
    // took no HP.
    EXPECT_EQ(control->ai.curGain->skill, skill(kMend));
    EXPECT_EQ(raider->GetCurHp(), 5000);
}

TEST_F(StateMachine, TheRoundsEndAgesWhatLastsForRounds) {
    history->msg_value_a = 24;
    history->msg_value_b = history->msg_value_c = 1;
    history->air = Weather::Eclipse;
    history->var(Var::WeatherBeforeEclipse) = Weather::Rain;
    // With two rounds left the eclipse outlasts the first round end. The second brings back the
    // weather that was stored when it began.
    history->var(Var::EclipseRounds) = 2;

    endRound();
    EXPECT_EQ(control->state, BattleState::OwnRoundStart);
    EXPECT_EQ(history->air, Weather::Eclipse);
    endRound();
    EXPECT_EQ(history->air, Weather::Rain);
    EXPECT_EQ(history->msg_value_a, 2);
    EXPECT_EQ(history->msg_value_b, 1);
    endRound();
    EXPECT_EQ(history->msg_value_b, -1);
    // Three round ends lead to round 4, so each of them counts once.
    EXPECT_EQ(history->GetCurRound(), 4);
}

TEST_F(StateMachine, ExpiredLootGoesBackToItsVictim) {
    // One round is left, so the next round end expires it. The 7 ties it to the stolen value
    // below, whose 12 is then taken off the raider's adjustment and whose record is erased.
    aren->effects.stolenSeids = {{.seid = 7, .property = 951, .rounds = 1, .giveBack = 1}};
    aren->stolenValues = {{raider->actorId, 12, 7, 0}};
    raider->adjustments.battleAdd[0] = 12;
    modConst->OPEN_WEATHER_TERRAIN_SUIT_EFFECT = 0;
    endRound();
    EXPECT_TRUE(aren->stolenValues.empty());
    EXPECT_EQ(raider->adjustments.battleAdd[0], 0);
}

TEST_F(StateMachine, TheFallenLeaveAndTheEventsRunAgain) {
    raider->SetCurHp(0);
    // The first tick takes the raider off the field and the second goes on to the events. These
    // run again because a death may matter to them, and only then can a unit be chosen.
    control->enter(BattleState::RemoveDead, 0);
    control->Ontimer();
    EXPECT_EQ(raider->battleState, Presence::OffField);
    control->Ontimer();
    EXPECT_EQ(control->state, BattleState::RunEvents);
    control->Ontimer();
    control->Ontimer();
    EXPECT_EQ(control->state, BattleState::ChooseUnit);
}

TEST_F(StateMachine, AMapEffectIsQueuedInTheEnemyPhaseOfItsRound) {
    // One entry for each round, counted from 1, with 0 for none: the third belongs to round 3. It
    // waits for the enemy phase, so the own phase of that round passes it by.
    qvData->dicGk.find(0)->map_seid = {0, 0, 77};
    for (auto [round, side, queued] :
         {std::tuple{3, Side::Own, false}, {2, Side::Enemy, false}, {3, Side::Enemy, true}}) {
        history->SetCurRound(round);
        history->setCurActionSide(side);
        control->state = BattleState::RoundStateScripts;
        control->scriptHandler.ClearScriptList();
        control->Ontimer();
        EXPECT_EQ(control->ai.pendingMapEffects.contains(77), queued);
        EXPECT_EQ(control->state, queued ? BattleState::RunAction : BattleState::RoundStateEvents);
    }
}

TEST_F(StateMachine, PercentBoostsCompoundAgainstAResistance) {
    // Two boosts of 50 percent multiply: 100 * 1.5 * 1.5 = 225, just enough for the resistance.
    // Added up they would reach 200 and fail. One more point of resistance tips it, and the result
    // is no longer empty.
    aren->effects.seidElements = {addEffect(111, {100}), addEffect(559, {50}), addEffect(559, {50})};
    GKInfoAttr stage;
    stage.tubian_seid = {addEffect(545, {225})};
    EXPECT_EQ(unmetResistances(stage), "");
    stage.tubian_seid.push_back(addEffect(545, {1}));
    EXPECT_NE(unmetResistances(stage), "");
}

TEST_F(StateMachine, ATowerBattleRestoresTheArmyButClearsItsStageOnlyWhenWon) {
    modConst->START_BIG_MAP = -1;
    history->ptrGkState.clear();
    history->battle_mode = BattleKind::Tower;
    // The lost battle restores HP but records no stage. The first win records one, and the
    // repeated win must not record it twice, so the expected size equals won in each pass.
    for (int won : {0, 1, 1}) {
        history->tower_value = won;
        aren->SetCurHp(1);
        control->state = BattleState::Victory;
        control->Ontimer();
        EXPECT_EQ(control->state, BattleState::AfterVictory);
        EXPECT_EQ(aren->GetCurHp(), aren->getTotalHP());
        EXPECT_EQ(std::ssize(history->ptrGkState), won);
    }
}

}  // namespace
