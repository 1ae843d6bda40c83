/*
 * Turns a chosen action into its gain and decides what may follow it: a double attack, a counter
 * to the counter, a sweep, a repeated or linked skill, or support from others. GetAttackGain and
 * GetSkillGain build the gain, and the commit helpers apply the lasting side effects.
 * GenerateAttackType and GenerateSkillType then read curGain and raise flags on the BattleAI, so
 * curGain has to describe the action before they run. The chance functions turn a ratio of
 * abilities into a percentage.
 */
#include <algorithm>
#include <cmath>

#include "battle/BattleActor.h"
#include "battle/ai/Field.h"
#include "battle/ai/candidates/Builders.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "data/codes/SkillKind.h"
#include "platform/engine/system/Random.h"

namespace {

constexpr double kOverwhelming = 3;
/// Keys of the support maps.
constexpr int kOwner = 0, kTarget = 1, kSkill = 3;

// An opposing ability of 0 counts as overwhelming instead of dividing by zero. With DEADLY_AI at 0
// the ratio is cut to a whole number, so 50 against 30 counts as 1, not 1.67.
double abilityRatio(int own, int other) {
    const double ratio = other == 0 ? kOverwhelming : static_cast<double>(own) / other;
    return modConst->DEADLY_AI == 0 ? std::floor(ratio) : ratio;
}

bool isDash(const ActionGain& gain) {
    return gain.skill && gain.skill->seid == SkillKind::SecondMove;
}

bool sweepsWithoutLimit(const HistoryActor& general) {
    return general.effects.flag(SEID_EFFECT_FLAG::UnlimitedSweep, 1) == 1;
}

bool rollDoubleAttack(HistoryActor* attacker, HistoryActor* target) {
    // The draw stands first, so a random number is used up even when seid47Value is 100.
    return engine::Random::below(100) < BattleAI::doubleStrikeChance(attacker, target) ||
           attacker->effects.seid47Value == 100;
}

// What an action leaves behind once it is meant, and not merely weighed.

void commitAttack(HistoryActor& attacker) {
    // A hit pattern replaces annihilation.
    if (attacker.effects.seid26Value != 0) attacker.effects.seid417Value = 0;
}

void commitCast(BattleAI& ai, const ActionGain& gain) {
    if (!gain.skill) return;
    if (gain.skill->seid == SkillKind::Effect130) ai.attackAfterSkill = 1;
    if (gain.pierceEndCell != ActionSingleGain::kNoCell) {
        gain.skill->targetX = gain.pierceEndCell.x;
        gain.skill->targetY = gain.pierceEndCell.y;
    }
}

}  // namespace

// Ordering by id keeps the sequence independent of memory addresses. A null pointer sorts as id
// -1.
bool GeneralOrder::operator()(const HistoryActor* a, const HistoryActor* b) const {
    return (a ? a->actorId : -1) < (b ? b->actorId : -1);
}

// The chance rises along two straight lines that meet at ratio 2 and arrive at 100 at ratio 3. A
// ratio of 1.5 gives 19 with early strikes (49.5 - 30, cut down) and 11 without; a ratio of 2
// gives 36 or 20. Below 1 a small fixed chance remains.
int BattleAI::CalculateProbability(int own, int other) {
    const double x = abilityRatio(own, other);
    const bool early = modConst->EDITION_EARLY_STRIKES != 0;
    if (x >= kOverwhelming) return 100;
    if (x >= 2) return static_cast<int>(early ? 64 * x - 92 : 80 * x - 140);
    if (x >= 1) return static_cast<int>(early ? 33 * x - 30 : 18 * x - 16);
    return early ? 2 : 1;
}

int BattleAI::doubleStrikeChance(HistoryActor* attacker, HistoryActor* target) {
    const int own = attacker->getRealAbility(AbilityIndex::Burst, true, target);
    const int other = target->getRealAbility(AbilityIndex::Burst, true, attacker);
    int chance = modConst->BATTLE_INFO_STYLE == 1 ? CalculateProbability(own, other, modConst->GOSTIR_LIANJI)
                                                  : CalculateProbability(own, other);
    // GenerateMoveList puts the starting cell at index 0, so this bonus needs a higher index in
    // the move list.
    if (!BattleActor::moveList.empty() && BattleActor::move_index > 0) chance += attacker->effects.seid398Value;
    chance += static_cast<uint8_t>(attacker->effects.seid435Value);
    return attacker->effects.seid47Value == 100 ? 100 : std::clamp(chance, 0, 100);
}

// All or nothing: 150 against 100 meets a threshold of 130 and gives 100, anything short of it
// gives 0. When abilityRatio cuts to whole numbers, the same pair counts as 100 percent and fails.
// A threshold of 100 or less turns the rule off.
int BattleAI::CalculateProbability(int own, int other, int thresholdPercent) {
    const bool inUse = modConst->BATTLE_INFO_STYLE == 1 && thresholdPercent > 100;
    return inUse && abilityRatio(own, other) * 100 >= thresholdPercent ? 100 : 0;
}

BattleAI::GainPtr BattleAI::GetAttackGain(int actX, int actY, int targetX, int targetY, HistoryActor* attacker,
                                          bool show) {
    if (!attacker) attacker = actor;
    // Committed before the build, so that the builder already sees annihilation switched off.
    commitAttack(*attacker);
    auto gain = std::make_unique<ActionGain>();
    candidates::buildAttack(*gain, attacker, {actX, actY}, {targetX, targetY}, show);
    return gain;
}

BattleAI::GainPtr BattleAI::GetSkillGain(SkillAttr* skill, int actX, int actY, int targetX, int targetY) {
    auto gain = std::make_unique<ActionGain>();
    candidates::buildCast(*gain, *this, skill, {actX, actY}, {targetX, targetY});
    // Committed after the build, because it reads the skill and the pierce end cell from the
    // finished gain.
    commitCast(*this, *gain);
    return gain;
}

void BattleAI::GenerateAttackType() {
    HistoryActor* target = curGain ? curGain->firstTarget() : nullptr;
    if (!target) return;
    commitAttack(*actor);
    const ActorEffects& effects = actor->effects;
    const bool dash = isDash(*curGain);

    if (rollDoubleAttack(actor, target)) doubleAttack = 1;
    // A dash brings neither this nor the ordinary sweep below; only an unlimited sweep ignores the
    // dash.
    if (effects.seid23Value != 0 && curGain->counterPossible && !dash) {
        counterStrikeBack = 1;
        counterStrikeBackActor = actor;
    }
    if (target->effects.seid308Id != 0) skillBackPending = 1;
    if ((effects.seid389Value != 0 && !dash) || sweepsWithoutLimit(*actor)) {
        // Stored as id plus one, so that actor 0 becomes 1 and differs from a plain 0.
        pursuitTarget = target->actorId + 1;
        sweepAttackNext = 0;
    }

    const auto notePair = [&](IntMap& pair) {
        pair[kOwner] = actor->actorId;
        pair[kTarget] = target->actorId;
    };
    if (!effects.seid533Map.empty() && preemptiveSwapRound == 0 && actor->action.repeatAttackFlag == 0)
        notePair(formationBreak);
    if (!effects.seid538Map.empty()) notePair(supportAttack);
}

void BattleAI::GenerateSkillType(SkillAttr* skill) {
    const ActorEffects& effects = actor->effects;
    const bool repeatable =
        skill->single == 0 && (modConst->EDITION_VARIANT_RULES != 1 || skill->object == SkillTarget::Enemy);
    if (effects.seid133Value != 0 && repeatable) {
        repeatCast = 1;
        skillType = CastType::Repeat;
    }
    // Read as a signed 16-bit number, so 65535 turns into -1 and counts as no link.
    if (static_cast<int16_t>(skill->link_skid) > 0) linkedSkillPending = 1;
    skillFactorArmed = effects.seid134Value != 0;
    skillBoostArmed = effects.seid500Value != 0;

    // The flags above depend on the caster and the skill alone and are set even without a gain;
    // the rest needs a target.
    if (!curGain) return;
    commitCast(*this, *curGain);
    const HistoryActor* target = curGain->firstTarget();
    if (!target) return;
    const bool dash = isDash(*curGain);

    const bool sweepsAfterSkills =
        effects.seid389Value != 0 && qvData->dicSeid.rowOrEmpty(effects.seid389Value).special_effe[1] == 1;
    if ((sweepsAfterSkills && !dash) || sweepsWithoutLimit(*actor)) {
        pursuitTarget = target->actorId + 1;
        sweepAttackNext = 0;
    }
    if (effects.seid528Id != 0 && !dash) {
        skillPursuitTarget = target->actorId + 1;
        skillPursuitCount = 0;
    }
    if (!effects.seid540Map.empty()) {
        supportSkill[kOwner] = actor->actorId;
        supportSkill[kTarget] = target->actorId;
        supportSkill[kSkill] = skill->skid;
    }
}

void BattleAI::GenerateGain_AttackType(HistoryActor* general, int targetX, int targetY, int type) {
    actor = general;
    attackType = type;
    // Read before curGain is replaced: a follow-up attack inherits whether a counter is possible,
    // while a counter keeps the value of its own new gain.
    const int counterPossible = curGain ? curGain->counterPossible : 0;
    // The null attacker makes GetAttackGain fall back on actor, which therefore has to be set
    // first.
    curGain = GetAttackGain(general->x, general->y, targetX, targetY, nullptr, true);
    if (type != AttackType::Counter) curGain->counterPossible = counterPossible;
    GenerateRealGain();
}

void BattleAI::GenerateGain_SkillType(SkillAttr* skill, HistoryActor* general, int targetX, int targetY, int type) {
    actor = general;
    skillType = type;
    curGain = GetSkillGain(skill, general->x, general->y, targetX, targetY);
    GenerateRealGain();
}
