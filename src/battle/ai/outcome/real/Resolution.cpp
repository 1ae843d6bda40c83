/*
 * Carries an action from its predicted gains to the final changes. GenerateRealGain builds a
 * Resolution that lives for one run: opening steps, then resolveHit for each hit, then close() for
 * what depends on all hits together. The steps share the gain, the actor and the AI's attackType,
 * and pass results on through fields of the hit, so their order is part of the rules.
 */
#include "battle/ai/outcome/real/Resolution.h"

#include "battle/BattleReplay.h"

void BattleAI::GenerateRealGain() {
    if (curGain && actor) outcome::Resolution(*this).run();
}

namespace outcome {

// Binds references, so curGain and actor must be set beforehand and stay the same objects until
// run() ends; skill is null for an action without one.
Resolution::Resolution(BattleAI& battleAi)
    : ai(battleAi), gain(*battleAi.curGain), actor(*battleAi.actor), skill(battleAi.curGain->skill) {}

void Resolution::run() {
    if (!ai.previewMode) forEachHit(&Resolution::commitHeldChanges);
    forEachHit(&Resolution::redirectToGuard);
    grantFurtherActions();
    forEachHit(&Resolution::queueDeadWords);
    if (skill) {
        recordSkillUse();
        // True ends the action here: no hit goes through resolveHit and close() does not run.
        if (carryOutSkillKind()) return;
    }
    grantMoveAfterAction();
    decideDeadlyBlow();
    forEachHit(&Resolution::stealAbilities);

    for (Hit& hit : gain.gains) resolveHit(hit);
    close();
}

void Resolution::resolveHit(Hit& hit) {
    jitter_ = engine::Random::below(2 * kJitterReach + 1) - kJitterReach;
    // Cleared for each hit, because takeDamageFromMp sets it only when the MP shield is at work
    // and a true from the previous hit would carry over.
    shieldEmptiedMp_ = false;

    if (hit.general) wearCharm(hit);
    scaleByAttackKind(hit);
    applyDeadlyBlow(hit);
    scaleByCastType(hit);
    applySkillFactors(hit);
    jitterHp(hit);
    if (hit.general) {
        recordActingPair(hit);
        applyAttackerBonuses(hit);
        applyProtections(hit);
        drainOverkill(hit);
        capHealing(hit);
    }
    jitterMp(hit);
    if (hit.general) {
        applyMpEffects(hit);
        limitMp(hit);
        paySkillMoney(hit);
        payWithMoneyShield(hit);
    }

    rollToHit(hit);
    if (hit.general) {
        reflectDamage(hit);
        countHit(hit);
    }
    rollEffects(hit);
    if (hit.general) applyAnswers(hit);
}

void Resolution::applyAttackerBonuses(Hit& hit) {
    applyWeaponFormula(hit);
    addPushBonuses(hit);
    // At this place the cut covers what the steps above made of hpChange and leaves the bonuses
    // below uncut.
    cutChargeDamage(hit);
    rollInstantKill(hit);
    rollCriticalMultiplier(hit);
    addHpRatioBonuses(hit);
    addDistanceBonus(hit);
    addOwnStateBonuses(hit);
    addGeneralBonus(hit);
    addAuraBonus(hit);
    addTargetStateBonus(hit);
    addPercentOfHpDamage(hit);
    applyWeakness(hit);
    compareAbilities(hit, ComparisonTime::WithEachHit);
}

void Resolution::applyProtections(Hit& hit) {
    capPerHit(hit);
    raiseToLowestDamage(hit.hpChange, actor, *hit.general);
    takeDamageFromMp(hit);
    shareDamage(hit);
    applyProtectiveArea(hit);
}

/// What follows once the hit and its effects are known.
void Resolution::applyAnswers(Hit& hit) {
    dispelAndCleanse(hit);
    collectMoney(hit);
    answerWithStates(hit);
    bounceChanges(hit);
    countAttackTaken(hit);
    if (skill) applyFixedDamage(hit.hpChange, *skill, actor);
    wearEquipment(hit);
    // Follows applyFixedDamage, so a doomed target's loss is cleared even when the skill sets a
    // fixed one.
    applyDoom(hit);
    requestSuperCounter(hit);
    if (hit.evadeByEffect == 1 && actor.effects.seid374Value == 0) hit.hpChange = -1;
}

void Resolution::close() {
    const auto compareAll = [this](ComparisonTime now) {
        for (Hit& hit : gain.gains)
            if (hit.general) compareAbilities(hit, now);
    };
    const bool playingBack = replay.mode == BattleReplay::Mode::Playing;

    compareAll(ComparisonTime::AfterHits);
    ai.GenerateMultiRoundAttack();
    closeActorChanges();
    if (!gain.item) awardExperience();
    ai.attackType = AttackType::Normal;
    ai.skillType = CastType::Normal;
    // gains.back() further down needs at least one hit.
    if (gain.gains.empty()) return;
    if (!playingBack) recordTraining();

    applyKillRewards();
    compareAll(ComparisonTime::AfterKills);
    applyLateProtections();
    forEachHit(&Resolution::handleDeath);
    forEachHit(&Resolution::passToLinked);
    forEachHit(&Resolution::swearRevenge);
    forEachHit(&Resolution::applyStackFactors);
    forEachHit(&Resolution::capDamage);
    history->gain_value = gain.gains.back().hpChange;
    forEachHit(&Resolution::dropOverkill);
    forEachHit(&Resolution::drainFromOpponents);
    if (!playingBack) account();
}

void Resolution::applyKillRewards() {
    forEachHit(&Resolution::transferAbilities);
    forEachHit(&Resolution::splashOverkill);
    forEachHit(&Resolution::regainOnKill);
    forEachHit(&Resolution::addKillStacks);
    forEachHit(&Resolution::addCountedKillStacks);
    forEachHit(&Resolution::addArmyKillStacks);
}

// Skill immunity comes before resistDamage, so a hit already at 0 spends no resist use. The HP
// floor follows both and works on what they leave.
void Resolution::applyLateProtections() {
    forEachHit(&Resolution::reduceDamage);
    forEachHit(&Resolution::applySkillImmunity);
    forEachHit(&Resolution::resistDamage);
    forEachHit(&Resolution::capSkillPercent);
    forEachHit(&Resolution::applyHpFloor);
    forEachHit(&Resolution::applyLastStand);
    forEachHit(&Resolution::markExecution);
    forEachHit(&Resolution::capSkillDamage);
    forEachHit(&Resolution::resistWeaponKind);
    forEachHit(&Resolution::applyBattleValueGap);
}

void Resolution::account() {
    if (actor.effects.hasFlag(Flag::DamageThreshold) && gain.hpDrained < 0) actor.seid588DamageTaken += gain.hpDrained;
    forEachHit(&Resolution::scoreDamage);
    // A burst never sets off another.
    for (int i = 0, count = gain.gains.size(); i < count; ++i)
        if (gain.gains[i].general) burst(gain.gains[i]);
}

// Hits without a general are skipped, so a step may use hit.general without a check. A general
// replaced by one step is what the next step sees.
void Resolution::forEachHit(Step step) {
    for (Hit& hit : gain.gains)
        if (hit.general) (this->*step)(hit);
}

// hpChange is signed, so a loss is passed as a negative number. The new hit joins gain.gains,
// where later forEachHit runs meet it too.
ActionSingleGain& Resolution::addDamage(HistoryActor& victim, int64_t hpChange) {
    Hit& hit = gain.gains.add(Hit(&victim));
    hit.hitChance = 100;
    hit.hpChange = hpChange;
    return hit;
}

}  // namespace outcome
