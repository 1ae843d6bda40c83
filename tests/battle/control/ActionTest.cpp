/*
 * Drives the battle controller through a general's action without a screen: taking back a move,
 * walking up to strike, pushes, follow-up skills, the close of the action, and effects tied to the
 * map or a phase. The tests prepare hero and foe, call one step of the controller directly, then
 * read what it left in control->ai, in history and in the general's turn. The steps share state
 * such as history->cur_actor and ai.actor, so tests that enter in the middle of an action set
 * these by hand.
 */
#include "ActionFixture.h"
#include "battle/control/action/ActionChoice.h"

using namespace support::sample;

namespace {

using Action = ActionFixture;

TEST_F(Action, UndoingAMoveGivesBackTheCellAndTheMovement) {
    give(*hero, 521, {1});
    beginTurn(*hero);
    control->MoveActor(moveIndexOf(0, 2));
    EXPECT_EQ(hero->turn.moved, 1);
    EXPECT_GT(hero->turn.movedDistance, 0);

    // MoveActor has recorded the move in the turn. The test puts the hero on the cell it leads to,
    // so that cancelling has a position to take back.
    hero->x = 0;
    control->SelectAction(ActionChoice::Cancel);
    EXPECT_EQ(control->state, BattleState::MoveRegionShown);
    EXPECT_EQ(hero->x, 2);
    EXPECT_EQ(hero->turn.moved, 0);
    EXPECT_EQ(hero->turn.movedDistance, 0);
}

TEST_F(Action, ADirectAttackWalksOnlyWhenItMustAndCan) {
    history->target_actor = foe;
    beginTurn(*hero);
    control->goDirectAttack();
    EXPECT_EQ(control->state, BattleState::DirectAttackWait);
    EXPECT_EQ(hero->turn.moved, 0);

    // Now three cells away, the foe is out of reach from the start, so the attack has to pick a
    // cell from which the foe can be struck.
    foe->x = 5;
    beginTurn(*hero);
    control->goDirectAttack();
    const DPoint cell = BattleActor::moveList[BattleActor::move_index].cell;
    EXPECT_TRUE(history->inAttackArea(hero, foe, cell.x, cell.y));
    EXPECT_EQ(hero->turn.moved, 1);

    beginTurn(*hero);
    // Cut after beginTurn, which fills the list: only the start cell is left, no cell reaches the
    // foe, and the player gets the move region back.
    BattleActor::moveList.resize(1);
    control->goDirectAttack();
    EXPECT_EQ(control->state, BattleState::MoveRegionShown);
}

TEST_F(Action, ACandidateWithoutOutcomesGivesNull) {
    // A candidate aimed at the asked cell but with no outcome counts as no gain, the same answer
    // as for a cell without a candidate. Asking does not remove it from the list.
    control->ai.gainList.push_back(std::make_unique<ActionGain>());
    control->ai.gainList.back()->targetCell = {4, 4};
    EXPECT_EQ(control->getSingleGain(4, 4, 0), nullptr);
    EXPECT_EQ(control->getSingleGain(1, 1, 1), nullptr);
    EXPECT_EQ(control->ai.gainList.size(), 1u);
}

TEST_F(Action, PushesFollowTheLineAndStopAtObstacles) {
    BattleAI& marks = control->ai;
    DPoint own, other;
    // These functions write landing cells into the references and leave both generals in place, so
    // each call starts again from (2, 2) and (3, 2). A charge throws the foe one cell on, a burst
    // moves both forward, and a drag moves both back.
    control->needAssault(hero, foe, other.x, other.y);
    EXPECT_EQ(other, DPoint(4, 2));
    control->needBurstAttack(hero, foe, own.x, own.y, other.x, other.y);
    EXPECT_EQ(std::pair(own, other), std::pair(DPoint(3, 2), DPoint(4, 2)));
    control->needDragAttack(hero, foe, own.x, own.y, other.x, other.y);
    EXPECT_EQ(std::pair(own, other), std::pair(DPoint(1, 2), DPoint(2, 2)));
    BattleControler::needAssaultToMap(hero, foe, true, other.x, other.y);
    // Thrown as far as the map goes, the foe lands on the last of the 8 columns.
    EXPECT_EQ(other, DPoint(7, 2));

    // The third value is the distance, so the foe goes from x = 3 to x = 6. A wall on x = 5 cuts
    // that to one cell, and assaultCells holds the cells really covered.
    give(*hero, Effect::LongCharge, {10, 50, 3});
    control->needAssaultTotal(hero, foe, other.x, other.y);
    EXPECT_EQ(other, DPoint(6, 2));
    history->map.set(5, 2, kWall);
    control->needAssaultTotal(hero, foe, other.x, other.y);
    EXPECT_EQ(std::pair(other, marks.assaultCells), std::pair(DPoint(4, 2), 1));

    // With the next cell taken the foe stays where it is, and the state of -1 tells that the push
    // was blocked.
    place(kGrask, Side::Enemy, 4, 2);
    control->needAssault(hero, foe, other.x, other.y);
    EXPECT_EQ(std::pair(other, marks.chargePushState), std::pair(DPoint(3, 2), -1));
    // Breaking through needs a free cell behind the whole line. Opponents fill x = 3 and 4, so the
    // wall on x = 5 prevents it; once that is plain, the hero lands there.
    control->needAssaultArray(hero, foe, own.x, own.y);
    EXPECT_EQ(marks.breakThroughDone, 0);
    history->map.set(5, 2, kPlain);
    control->needAssaultArray(hero, foe, own.x, own.y);
    EXPECT_EQ(std::pair(own, marks.breakThroughDone), std::pair(DPoint(5, 2), 1));

    // The second value names a job, one higher than its id, that the drag spares. The flag is
    // cleared first so that an earlier drag cannot decide the check.
    give(*hero, Effect::Drag, {1, foe->jobId + 1});
    marks.dragDone = 0;
    control->needDragAttack(hero, foe, own.x, own.y, other.x, other.y);
    EXPECT_EQ(marks.dragDone, 0);
}

TEST_F(Action, ImmunityStopsOnlyItsOwnPush) {
    give(*hero, Effect::Burst, {1});
    give(*hero, Effect::Drag, {1});
    // The foe has to outlive the hit, as a fallen one would leave nobody to push.
    toughen(*foe);
    foe->effects.effectFlags[SEID_EFFECT_FLAG::EffectImmunity][static_cast<int>(Effect::Burst)] = 1;
    attack(*hero, *foe);
    EXPECT_EQ(control->ai.burstDone, 0);
    EXPECT_EQ(control->ai.dragDone, 1);
}

TEST_F(Action, HelpersAimAtTheCellThatTheChargeThrowsTheTargetTo) {
    HistoryActor& nearLanding = place(kBrisa, Side::Own, 5, 2);
    HistoryActor& nearStart = place(kCorwen, Side::Own, 2, 3);
    for (HistoryActor* helper : {&nearLanding, &nearStart}) {
        // Both helpers get the same job, so their position alone decides. The charge moves the
        // raider from (3, 2) to (4, 2), beside Brisa and away from Corwen.
        helper->jobId = kFootman;
        give(*helper, 114, {1});
    }
    give(*hero, Effect::ChargePush, {1});
    toughen(*foe);
    attack(*hero, *foe);
    EXPECT_EQ(control->ai.jointStrike.targetId, kRaider);
    EXPECT_EQ(control->ai.jointStrike.helperIds, std::vector<int32_t>{kBrisa});
}

TEST_F(Action, APreemptiveStrikeSwapsTheRoles) {
    give(*foe, 107, {100});
    toughen(*hero);
    attack(*hero, *foe);
    EXPECT_EQ(control->ai.preemptiveSwap, 1);
    // The swap is kept inside the AI: the foe becomes the actor and the hero the target, while
    // history->cur_actor still says whose turn it is.
    EXPECT_EQ(control->ai.actor, foe);
    EXPECT_EQ(control->ai.curGain->firstTarget(), hero);
    EXPECT_EQ(history->cur_actor, hero);
}

TEST_F(Action, ASuperCounterStrikesOnceThoughItsGeneralWasHitTwice) {
    toughen(*hero);
    BattleAI& brain = control->ai;
    history->cur_actor = brain.actor = hero;
    brain.curGain = std::make_unique<ActionGain>();
    brain.curGain->gains.add(ActionSingleGain(foe));
    brain.curGain->gains.add(ActionSingleGain(foe));
    // The id is stored plus one, as 0 means that nobody is waiting to strike. It has to be cleared
    // with the first strike, or the second record of the same general would bring another.
    brain.superCounterTarget = kRaider + 1;
    control->superAttackBack();
    EXPECT_EQ(brain.curGain->firstTarget(), hero);
    EXPECT_EQ(brain.superCounterTarget, 0);
}

TEST_F(Action, SkillsOutsideTheTableCastNothingAndLeaveTheQueue) {
    BattleAI& brain = control->ai;
    history->cur_actor = brain.actor = hero;
    give(*foe, 308, {5000});
    // The request has to be withdrawn along with the refusal; left pending, it would be asked for
    // again.
    brain.skillBackPending = 1;
    EXPECT_FALSE(control->canSkillBack(foe));
    EXPECT_EQ(brain.skillBackPending, 0);

    foe->SetCurHp(1);
    control->autoSkillActor = foe;
    brain.autoSkill = 5000;
    control->processSkillAuto();
    EXPECT_EQ(brain.autoSkill, 0);

    foe->SetCurHp(0);
    // Each call takes one skill from the general's list, castable or not, and the entry leaves the
    // queue after its last. No gain is made on the way.
    brain.deadWordsQueue = {{foe, {5000, -1}}};
    control->triggerDeadWords();
    EXPECT_EQ(brain.deadWordsQueue.size(), 1u);
    control->triggerDeadWords();
    EXPECT_TRUE(brain.deadWordsQueue.empty());
    EXPECT_EQ(brain.curGain, nullptr);
}

TEST_F(Action, StandbySkillsThatCannotBeCastAreNotLeftForTheNextGeneral) {
    give(*hero, 522, {3, kEmber + 1});
    give(*hero, 522, {3, 5000});
    beginTurn(*hero);
    control->SelectAction(ActionChoice::StandBy);
    EXPECT_EQ(control->state, BattleState::RunEvents);
    EXPECT_EQ(hero->turn.actionFinished, 1);
    // The count lives in the AI that all generals share, so a remainder here would be charged to
    // whoever acts next.
    EXPECT_EQ(control->ai.standbySkillCount, 0);
}

TEST_F(Action, KillsEarnTheirExtraActionsBeforeTheFreeOne) {
    give(*hero, 382, {2});
    give(*hero, 270, {1});
    history->cur_actor = hero;
    // Two extra actions for kills come first and leave the free one unused. The third call spends
    // the free one, and the fourth finds nothing left and ends the action.
    for (const auto& [freeUsed, done] : {std::pair(0, 0), {0, 0}, {1, 0}, {1, 1}}) {
        hero->turn.killsThisAction = 1;
        control->SetActionfinish();
        EXPECT_EQ(hero->turn.seid270ActionUsed, freeUsed);
        EXPECT_EQ(hero->turn.actionFinished, done);
    }
}

TEST_F(Action, ASkillGrantsAnotherActionEvenWithoutAnOutcome) {
    history->cur_actor = hero;
    hero->turn.afterActionSkillsQueued = hero->turn.skillGrantsAction = 1;
    control->SetActionfinish();
    EXPECT_EQ(hero->turn.actionFinished, 0);

    // The first call has used up the granted action. A pending move after the action now holds the
    // turn open for one more call, and the next one closes it.
    hero->turn.moveStage = 1;
    control->SetActionfinish();
    EXPECT_EQ(hero->turn.actionFinished, 0);
    control->SetActionfinish();
    EXPECT_EQ(hero->turn.actionFinished, 1);
}

TEST_F(Action, ALastStandWorksOnce) {
    give(*foe, 376, {1});
    for (const bool recovers : {true, false}) {
        // Set again on each pass, so the second death differs from the first only in that the
        // effect is spent.
        foe->action.forceKill = 1;
        foe->SetCurHp(0);
        control->SetActionfinish();
        EXPECT_EQ(foe->GetCurHp() > 0, recovers);
    }
}

TEST_F(Action, MapEffectsPickByRankAndSkipShortRecords) {
    HistoryActor& last = place(kBrisa, Side::Own, 0, 0);
    hero->setBuffSeidStack(ACTOR_BUFF::Brand, 5);
    const int strikeFirst = addEffect(591, {1, 10, 2, 3});
    control->deadMapSeid(strikeFirst);
    EXPECT_EQ(hero->action.forceKill, 0) << "the last general has no stack";

    last.setBuffSeidStack(ACTOR_BUFF::Brand, 1);
    // Too few values for this effect, so it must do nothing, even now that the last general has a
    // stack.
    control->deadMapSeid(addEffect(591, {1, 10}));
    EXPECT_EQ(hero->action.forceKill, 0);
    control->deadMapSeid(strikeFirst);
    EXPECT_EQ(hero->action.forceKill, 1);
    // The strike costs the hero three of the five stacks, the last value in the record.
    EXPECT_EQ(hero->getCurBuffStack(ACTOR_BUFF::Brand), 2);

    control->deadMapSeid(addEffect(589, {3, 3, 10, 2, 21, 7}));
    EXPECT_EQ(foe->getCurBuffStack(ACTOR_BUFF::Brand), 6);
}

TEST_F(Action, PhaseEffectsFireInThePhaseAndRoundThatTheyName) {
    give(*hero, 583, {1, History::kWholeField, 4, 9});
    control->GenerateStartRoundEffect(Side::Own);
    EXPECT_EQ(foe->getCurBuffStack(ACTOR_BUFF::Brand), 4);
    EXPECT_EQ(hero->getCurBuffStack(ACTOR_BUFF::Brand), 1);

    give(*foe, 586, {3, 2, 7, 8});
    BattleAI& brain = control->ai;
    // The effect names round 3, so it waits here although the phase is right. In round 3 the enemy
    // phase does not release it either; the own phase does.
    control->GenerateRoundEffect(Side::Own);
    history->SetCurRound(3);
    control->GenerateRoundEffect(Side::Enemy);
    EXPECT_TRUE(brain.pendingEffectCounts.empty());
    control->GenerateRoundEffect(Side::Own);
    // The two values that name the time are dropped and the rest is queued under its holder. The
    // next phase starts from an empty queue.
    EXPECT_EQ(brain.pendingEffects[foe][586], (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(control->state, BattleState::RunAction);
    control->GenerateRoundEffect(Side::Friend);
    EXPECT_TRUE(brain.pendingEffects.empty());
}

}  // namespace
