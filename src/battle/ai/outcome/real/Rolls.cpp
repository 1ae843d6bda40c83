/*
 * Turns the predicted HP, MP and state changes of one outcome into rolled ones, and closes what
 * the actor itself gains or pays. The steps edit the outcome in place; a negative hpChange is
 * damage, a positive one healing. Guarding can set hitChance to 0, rollToHit rewrites it to 100 or
 * 0, and a missed normal attack leaves rollEffects no stateChance. Drains and reflected damage
 * belong to the whole action, so closeActorChanges has to follow the steps that still alter them.
 */
#include <algorithm>

#include "battle/ai/outcome/real/Resolution.h"
#include "data/ModConst.h"
#include "platform/engine/system/Log.h"

namespace outcome {
namespace {

using G = ActionSingleGain;

/// The order of the draws.
constexpr Change kRolledChanges[] = {&G::defenceLevelChange,  &G::fortuneLevelChange, &G::intelligenceLevelChange,
                                     &G::movementLevelChange, &G::paralysisChange,    &G::poisonChange,
                                     &G::attackLevelChange,   &G::confusionChange,    &G::comaChange,
                                     &G::blindnessChange,     &G::burstLevelChange,   &G::spellSealChange,
                                     &G::weaknessChange,      &G::healReversalChange};

/// One failed roll spoils all the later changes of the same size.
void rollChanges(G& hit, int size, int32_t& chance) {
    // The chance is a reference, so a failure also leaves 0 in the outcome's own field. A number
    // is drawn only for a change of the given size.
    for (const Change change : kRolledChanges)
        if (std::abs(hit.*change) == size && rollPercent() >= chance) hit.*change = chance = 0;
}

// Integer division drops the fraction: 1 point of damage at 5/10 gives 0, which becomes -1 here.
void keepAtLeastOneDamage(G& hit) {
    if (hit.hpChange == 0) hit.hpChange = -1;
}

}  // namespace

void Resolution::scaleByAttackKind(Hit& hit) {
    constexpr int kCharmPerAttack = 4;
    switch (ai.attackType & AttackType::kKindMask) {
        case AttackType::Normal:
            engine::log::debug("*****ATTACK_TYPE_NORMAL********");
            // The 4 is a position among the charm's numbers, not an amount.
            if (!skill) deepenCharm(kCharmPerAttack, true);
            break;
        case AttackType::Double:
            engine::log::debug("*****ATTACK_TYPE_TWICE********");
            scaleDoubleStrike(hit);
            break;
        case AttackType::Triple:
            engine::log::debug("*****ATTACK_TYPE_THIRD********");
            hit.hpChange = hit.hpChange * 5 / 10;
            keepAtLeastOneDamage(hit);
            break;
        case AttackType::Counter:
        case AttackType::Riposte:
            engine::log::debug("*****ATTACK_TYPE_BACK_BACK********");
            hit.hpChange = counterBlow(hit.hpChange, hit.general, ai.chainBonus);
            break;
        default: break;
    }
}

// In style 1 a doubleRatio of 40 gives 40 / 2 + 50 = 70 percent, so -200 becomes -140; ratioAbove
// returns at least 0, so half the damage is the least before resistances and bonuses.
void Resolution::scaleDoubleStrike(Hit& hit) {
    HistoryActor* target = hit.general;
    if (modConst->BATTLE_INFO_STYLE == 1 && target) {
        const int own = actor.getRealAbility(AbilityIndex::Burst, true, target);
        const int other = target->getRealAbility(AbilityIndex::Burst, true, &actor);
        hit.doubleRatio = ratioAbove(own, other, modConst->GOSTIR_LIANJI);
        hit.hpChange = hit.hpChange * (hit.doubleRatio / 2 + 50) / 100;
    } else {
        hit.hpChange = hit.hpChange * 8 / 10;
    }
    keepAtLeastOneDamage(hit);
    if (target && target->effects.seid41Value != 0) guardAgainst(hit);
    addChainBonus(hit);
}

void Resolution::addChainBonus(Hit& hit) {
    if (ai.chainBonus != 0)
        addPercent(hit.hpChange, resisted(ai.chainBonus, hit.general, Flag::ResistDoubleStrikeDamage));
}

// A hitChance of 0 does not settle it: rollToHit still lets the blow land if sureHit is set or the
// target is helpless.
void Resolution::guardAgainst(Hit& hit) {
    if (modConst->HOLD_TO_GUARD == 1)
        hit.evadeByEffect = 1;
    else
        hit.hitChance = 0;
}

void Resolution::applyDeadlyBlow(Hit& hit) {
    if (!(ai.attackType & AttackType::Deadly)) return;
    engine::log::debug("*****ATTACK_TYPE_DEADLY********");
    if (modConst->BATTLE_INFO_STYLE != 1 || modConst->GOSTIR_BAOJI <= 100)
        hit.hpChange = hit.hpChange * 15 / 10;
    else if (!hit.general || hit.general->effects.seid40Value == 0)
        addPercent(hit.hpChange, hit.deadlyRatio / 2 + 50);
    hit.criticalHit = 1;
    if (hit.general) addDeadlyBonus(hit);
}

void Resolution::jitterHp(Hit& hit) {
    if (hit.hpChange == 0 || gain.item) return;
    // Jitter must not turn damage into healing: -3 with a jitter of 5 stops at -1.
    hit.hpChange = hit.hpChange < 0 ? std::min<int64_t>(hit.hpChange + jitter_, -1) : hit.hpChange + jitter_;
    if (gain.hpDrained != 0) gain.hpDrained -= jitter_;
}

void Resolution::capHealing(Hit& hit) {
    hit.hpChange = std::min(hit.hpChange, hit.general->getTotalHP() - hit.general->GetCurHp());
}

void Resolution::jitterMp(Hit& hit) {
    if (hit.mpChange == 0 || gain.item) return;
    hit.mpChange += jitter_;
    if (gain.mpDrained != 0) gain.mpDrained -= jitter_;
    if (gain.mpRestored != 0) gain.mpRestored += jitter_;
}

// With 30 of 50 MP, a change of -40 is cut to -30 and one of +25 to +20.
void Resolution::limitMp(Hit& hit) {
    const int mp = hit.general->GetCurMp();
    const int missing = hit.general->getTotalMP() - mp;
    if (shieldEmptiedMp_) hit.mpChange = -mp;
    if (hit.mpChange < -mp) {
        hit.mpChange = -mp;
        if (gain.mpDrained != 0) gain.mpDrained = mp;
    }
    if (hit.mpChange > missing) {
        hit.mpChange = missing;
        if (gain.mpRestored != 0) gain.mpRestored = missing;
    }
}

void Resolution::rollToHit(Hit& hit) {
    if (hit.general && hit.general->side == Side::Own) hit.general->missCount = 0;
    // The roll stands first, so one number is drawn even when sureHit or helplessness decides.
    const bool lands = rollPercent() < hit.hitChance || hit.sureHit != 0 || (hit.general && isHelpless(*hit.general));
    hit.hitChance = lands ? 100 : 0;
    if (lands) return;
    if (gain.isNormalAttack()) hit.stateChance = 0;
    hit.hpChange = gain.hpDrained = 0;
    hit.mpChange = 0;
}

void Resolution::countHit(Hit& hit) {
    if (hit.hpChange >= 0) return;
    ++hit.general->turn.hitsThisRound;
    ++hit.general->hitsThisBattle;
}

void Resolution::rollEffects(Hit& hit) {
    rollChanges(hit, 1, hit.stateChance);
    rollChanges(hit, 2, hit.extraEffectChance);
}

void Resolution::dispelAndCleanse(Hit& hit) {
    HistoryActor& target = *hit.general;
    if (hit.itemEffect74 != 0)
        for (int8_t& level : target.states.abilityState) level = std::min<int8_t>(level, 0);
    if (hit.itemEffect75 == 0) return;
    // Both loops rely on consecutive state codes; a code added between the ends would be cleared
    // too.
    for (int code = StateCode::Blind; code <= StateCode::HealReversal; ++code) target.setStateS8(code, 0);
    for (int code = StateCode::PowerLevel; code <= StateCode::Buff21; ++code) target.setStateS8(code, 0);
    target.states.extraAbnormalState = 0;
}

void Resolution::closeActorChanges() {
    const int64_t hp = actor.GetCurHp();
    if (ai.reflectPending != 0) {
        // Reflection never kills.
        gain.mpRestored = hp > 0 && reflected_ >= hp ? static_cast<int32_t>(hp - 1) : reflected_;
        ai.reflectPending = 0;
    }
    // With 50 HP and 60 reflected, mpRestored is 49, so a drain of 20 ends as -29 and 21 HP
    // remain.
    gain.hpDrained -= gain.mpRestored;

    if (actor.states.doomCountdown != 0) {
        // A doomed actor loses no HP here, and a gain lifts both doom and poison. This precedes
        // the cap, so a general at full HP is freed as well.
        gain.hpDrained = std::max<int64_t>(gain.hpDrained, 0);
        if (gain.hpDrained > 0) {
            actor.states.doomCountdown = 0;
            actor.setStateS8(StateCode::Poison, 0);
        }
    }
    gain.hpDrained = std::min(gain.hpDrained, actor.getTotalHP() - hp);
    gain.mpDrained = std::min(gain.mpDrained - gain.mpCost, actor.getTotalMP() - actor.GetCurMp());
}

/// Growth may rebuild the general's effects, which would lose the marks of the strikes in progress.
void Resolution::awardExperience() {
    const ActionMarks before = actor.action;
    ai.upDateExp();
    // This mark goes back only if it was 1; the other two are restored whatever they were.
    if (before.pendingActionFlag == 1) actor.action.pendingActionFlag = 1;
    actor.action.repeatAttackFlag = before.repeatAttackFlag;
    actor.action.attackGainValue = before.attackGainValue;
}

}  // namespace outcome
