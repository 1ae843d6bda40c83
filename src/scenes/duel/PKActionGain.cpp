/*
 * Predicts what a normal attack, a strategy or an item would do in the interactive duel. Each Calc
 * function starts from `between` and writes its results into a fresh PKActionGain instead of into
 * the generals. Order matters within them: damage is set before the steps that cancel, scale or
 * drain it. The sums are mostly whole percentages with integer division, so fractions are cut off
 * along the way. Normal attacks also draw random numbers, so two calls with the same generals can
 * give different ability changes.
 */
#include "scenes/duel/PKActionGain.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "battle/ai/outcome/Calculators.h"
#include "battle/ai/outcome/Rules.h"
#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "data/codes/ItemKind.h"
#include "data/codes/SkillKind.h"
#include "platform/engine/system/Random.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

namespace JobType = outcome::JobType;
using engine::Random;
using outcome::kAnySkillType;
using namespace AbilityIndex;

constexpr int8_t kRaised = 1, kLowered = -1;

int ability(HistoryActor& general, int index) {
    return general.getRealAbility(index, true, nullptr);
}

const OccupationType& classOf(const HistoryActor& general) {
    return qvData->dicJobClass[general.GetActorOccuType()];
}

int jobTypeOf(const HistoryActor& general) {
    return classOf(general).jobTypes[0];
}

/// The effect's numbers if its first one is `type` or `anyType`, else null.
const NumberList* effectFor(int seid, int type, int anyType) {
    const Seid* effect = seid ? qvData->dicSeid.row(seid) : nullptr;
    if (!effect || (effect->special_effe[0] != type && effect->special_effe[0] != anyType)) return nullptr;
    return &effect->special_effe;
}

int percentFor(int seid, int type, int anyType) {
    const NumberList* numbers = effectFor(seid, type, anyType);
    return numbers ? (*numbers)[1] : 0;
}

int baseHitRate(int mine, int theirs) {
    // 120 against 100 gives 12 + 80 = 92, equal values give 60 + 30 = 90, and 50 against 100 gives
    // 60. The two slopes meet at 90.
    return mine > theirs ? divideOrZero(mine * 10, theirs) + 80 : divideOrZero(mine * 60, theirs) + 30;
}

PKActionGain between(HistoryActor& actor, HistoryActor& target) {
    PKActionGain gain;
    gain.actor = &actor;
    gain.target = &target;
    return gain;
}

// ---- The normal attack

int attackPercent(const HistoryActor& attacker, const HistoryActor& target) {
    constexpr int kFirstCavalryJob = 9;
    // Effects add or take percentage points rather than multiply: 100 from the class table, 20
    // from seid301 and 30 off for seid302 make 90.
    int percent = GetJobPKHartnum(classOf(attacker).cid, classOf(target).cid);
    percent += percentFor(attacker.effects.seid301Id, jobTypeOf(target), JobType::Any);
    if (jobTypeOf(attacker) == JobType::Ranged) percent -= target.effects.seid44Value;
    if (classOf(target).jobid == kFirstCavalryJob) percent += attacker.effects.seid28Value;
    if (effectFor(target.effects.seid302Id, jobTypeOf(attacker), JobType::Any)) percent -= target.effects.seid302Value;
    return percent;
}

int attackDamage(HistoryActor& attacker, HistoryActor& target) {
    constexpr int kMaxMpPower = 255;
    const ActorEffects& effects = attacker.effects;
    if (effects.seid113Value0 && attacker.weapon.isNormalGood())
        return effects.seid113Value0 * attacker.weapon.GetRealLevel() + effects.seid113Value1;

    // A seid115Value of 50 with 200 base MP adds 100 power; the bonus stops at 255.
    const int power =
        ability(attacker, Power) + std::min(effects.seid115Value * attacker.GetBaseMp() / 100, kMaxMpPower);
    const int lead = power - ability(target, Defence), base = attacker.GetActorLv() + 25;
    const int percent = attackPercent(attacker, target);
    const bool gentle = modConst->EDITION_KEEP_ABILITIES || modConst->EDITION_FIXED_LEVEL;
    // At level 15 with a lead of 60 and 100 percent, the first form gives (40 + 20) * 3 / 2 = 90
    // and the second 40 + 30 = 70. However weak the attacker, this formula yields at least 1.
    return std::max(gentle ? (base + lead / 3) * percent * 3 / 200 : (base + lead / 2) * percent / 100, 1);
}

// Must follow the damage calculation, because a blind attacker's damage is set back to 0 here.
void settleAttackHit(PKActionGain& gain) {
    HistoryActor &attacker = *gain.actor, &target = *gain.target;
    const int percent = 100 + attacker.effects.hitRateBonus - target.effects.evadeBonus2 - target.effects.evadeBonus;
    int rate = percent * baseHitRate(ability(attacker, Burst), ability(target, Burst)) / 100;
    if (target.effects.seid39Value && jobTypeOf(attacker) == JobType::Ranged) rate = 0;

    const bool helpless = target.states.has(StateCode::Confusion) || target.states.has(StateCode::Blind) ||
                          target.states.has(StateCode::Coma);
    const bool blind = attacker.states.has(StateCode::Blind);
    // Helplessness is tested first, so it beats both the attacker's blindness and the zero that
    // seid39Value gives against ranged attackers.
    if (rate > 100 || helpless)
        rate = 100;
    else if (blind)
        rate = gain.hpChange = 0;
    gain.hitRate = static_cast<int16_t>(rate);
}

void lowerAbilities(PKActionGain& gain) {
    constexpr int kRandomLoweringChance = 20;
    const ActorEffects& effects = gain.actor->effects;
    const auto lower = [&](int index) {
        if (!AbilityCode::matches(gain.target->effects.abilityDebuffImmunity, index)) gain.buffChange[index] = kLowered;
    };

    // Kept in ability index order, since the loop below uses the position as the index for both
    // the state and the change.
    const int chances[] = {effects.inflictChance951, effects.inflictChance952, effects.inflictChance953,
                           effects.inflictChance954, effects.inflictChance955};
    for (int index = 0; index < kCount; ++index)
        if (Random::below(100) < chances[index] && gain.target->states.abilityState[index] == 0) lower(index);

    std::vector<int> drawn;
    // Draws distinct abilities by trying again on a repeat. The cap at kCount keeps the loop
    // finite, as there are no further indices to find.
    while (std::ssize(drawn) < std::min<int>(effects.seid163Value, kCount))
        if (const int index = Random::below(kCount); std::ranges::find(drawn, index) == drawn.end())
            drawn.push_back(index);
    for (const int index : drawn)
        if (Random::below(100) < kRandomLoweringChance) lower(index);
}

// ---- Strategies

/// Negative: what a strategy of full strength takes from the target.
int skillPower(HistoryActor& caster, HistoryActor& target, const SkillAttr& skill) {
    // An Intelligence lead of 30 at level 20 gives 10 + 20 + 25 = 55. A bonus of 20 then makes it
    // -120 * 55 / 100 = -66, and a type bonus of 50 turns that into -99.
    int power = (ability(caster, Intelligence) - ability(target, Intelligence)) / 3 + caster.GetActorLv() + 25;
    const int bonus = percentFor(caster.effects.seid303Id, skill.skill_type, kAnySkillType);
    const int cut = percentFor(target.effects.seid304Id, skill.skill_type, kAnySkillType);
    power = (target.effects.seid42Value + cut - bonus - 100) * power / 100;
    const int typeBonus = skill.type == 0   ? caster.effects.seid30Value
                          : skill.type == 2 ? caster.effects.seid31Value
                                            : 0;
    return typeBonus ? (typeBonus + 100) * power / 100 : power;
}

// Runs once hpChange holds the base damage, which DrainHp reads, and may overwrite HP, MP or cost
// with the kind's own figures. Kinds not listed keep what the caller set.
void applySkillKind(PKActionGain& gain, int power) {
    constexpr int kMpGift = 24, kGreatHeal = 2000, kFirstHour = 2, kLastHour = 25, kHalfDay = 12;
    HistoryActor &caster = *gain.actor, &target = *gain.target;
    const SkillAttr& skill = *gain.skill;
    auto& buffs = gain.buffChange;
    const int attack = jobTypeOf(target) == JobType::Caster ? Intelligence : Power;

    switch (skill.seid) {
        case SkillKind::DrainMp: gain.mpChange = gain.mpCost = power; break;
        case SkillKind::LowerBurst: buffs[Burst] = kLowered; break;
        case SkillKind::LowerFortune: buffs[Fortune] = kLowered; break;
        case SkillKind::LowerDefence: buffs[Defence] = kLowered; break;
        case SkillKind::LowerAttack: buffs[attack] = kLowered; break;
        case SkillKind::RaiseBurst:
        case SkillKind::RaiseBurst2: buffs[Burst] = kRaised; break;
        case SkillKind::RaiseFortune:
        case SkillKind::RaiseFortune2: buffs[Fortune] = kRaised; break;
        case SkillKind::RaiseDefence:
        case SkillKind::RaiseDefence2: buffs[Defence] = kRaised; break;
        case SkillKind::RaiseAttack:
        case SkillKind::RaiseAttack2: buffs[attack] = kRaised; break;
        case SkillKind::RaiseAll: buffs[attack] = buffs[Defence] = buffs[Burst] = buffs[Fortune] = kRaised; break;
        case SkillKind::GiveMp: gain.mpChange = kMpGift; break;
        case SkillKind::GiveMoreMp: gain.mpChange = 2 * kMpGift; break;
        case SkillKind::RestoreMp: {
            const int room = target.GetBaseMp() - target.GetCurMp();
            gain.mpChange = gain.actorHpChange = room < 0 ? room : kMpGift;
            break;
        }
        case SkillKind::GreatHeal: gain.hpChange = kGreatHeal; break;
        case SkillKind::DrainHp: gain.actorHpChange = -gain.hpChange; break;
        case SkillKind::SmallHeal: gain.hpChange = ability(caster, Intelligence) / 10 + 40; break;
        case SkillKind::LargeHeal: gain.hpChange = ability(caster, Intelligence) / 2 + 70; break;
        case SkillKind::PaidWithMoney:
            // An enemy pays a fifth of the MP price. Anyone else pays no MP if the money covers
            // the cost, and otherwise the MP cost stands.
            if (caster.side == Side::Enemy)
                gain.mpCost = skill.mp_consume / 5;
            else if (history->GetMoney() >= gain.mpCost)
                gain.mpCost = 0;
            break;
        case SkillKind::SetTimeOfDay:
            if (skill.hurt_num >= kFirstHour && skill.hurt_num <= kLastHour) gain.timeOfDay = skill.hurt_num;
            break;
        case SkillKind::SwapDayAndNight:
            // 5 becomes 17 and 17 becomes 5; 13 becomes 25 and 14 becomes 2, so an hour within 2
            // to 25 stays in that range.
            gain.timeOfDay =
                history->msg_value_a + (history->msg_value_a + kHalfDay <= kLastHour ? kHalfDay : -kHalfDay);
            break;
        default: break;
    }
}

int skillHitRate(HistoryActor& caster, HistoryActor& target, const SkillAttr& skill) {
    int percent = 100 + caster.effects.seid35Value;
    if (caster.effects.seid311Value) percent += caster.getSkillAssistHitValue(skill.skill_type);
    if (target.effects.seid312Value) percent -= target.getSkillAssistDefenceValue(skill.skill_type);
    // Evasion counts only across sides, so it does not hinder a strategy cast on a general of the
    // same side.
    if (caster.side != target.side) percent -= target.effects.evadeBonus2 + target.effects.seid37Value;

    const int base = baseHitRate(ability(caster, Intelligence) + ability(caster, Fortune),
                                 ability(target, Intelligence) + ability(target, Fortune));
    const double rate = std::clamp(base * (percent / 100.0), 0.0, 100.0);
    // A negative mark is a floor: -20 lifts a rate of 60 to 80. Any other mark scales: 80 with a
    // rate of 90 gives 72. The cast turns a stored 65516 into -20.
    const int mark = static_cast<int16_t>(skill.mark_num);
    return truncateToInt(mark < 0 ? std::max(rate, 100.0 + mark) : mark * rate / 100);
}

// ---- Items

bool isDueForPromotion(const HistoryActor& general) {
    const int level = general.GetActorLv(), third = modConst->THIRD_TRANSFER_LEVEL_STRICT;
    if (classOf(general).cval == 1) return false;
    // Counts the steps from the class's first job: jobId 10 in a class that starts at 9 is step 1
    // and needs the second level. Step 2 is open only if the third level is not 0.
    switch (general.jobId - classOf(general).jobid) {
        case 0: return level >= modConst->FIRST_TRANSFER_LEVEL_STRICT;
        case 1: return level >= modConst->SECOND_TRANSFER_LEVEL_STRICT;
        case 2: return third != 0 && level >= third;
        default: return false;
    }
}

}  // namespace

PKActionGain CalcAttackSingleGain(HistoryActor& attacker, HistoryActor& target, int targetMp) {
    PKActionGain gain = between(attacker, target);
    gain.hpChange = -attackDamage(attacker, target);
    settleAttackHit(gain);
    lowerAbilities(gain);
    // Drains are shares of the damage left after the blindness check. With 80 damage and a
    // seid386Value of 25 the share is 20, but a target with 12 MP gives 12; the negative mpCost
    // hands it to the attacker.
    if (const int damage = -gain.hpChange; damage > 0) {
        gain.actorHpChange = attacker.effects.seid112Value * damage / 100;
        gain.mpChange = gain.mpCost = -std::min(attacker.effects.seid386Value * damage / 100, targetMp);
    }
    return gain;
}

PKActionGain CalcSkillSingleGain(HistoryActor& caster, HistoryActor& target, const SkillAttr& skill) {
    constexpr int kFireSkills = 900, kOverkill = 10;
    PKActionGain gain = between(caster, target);
    gain.skill = &skill;
    gain.mpCost = skill.costFor(caster);
    const int power = skillPower(caster, target, skill);
    const bool deadly = skill.hurt_num == kCertainDeath;
    // hurt_num is a percentage of power: 150 of -66 is -99. A deadly skill ignores power and takes
    // the current HP plus 10.
    gain.hpChange = deadly ? saturatingCast<int32_t>(-target.GetCurHp() - kOverkill) : skill.hurt_num * power / 100;
    applySkillKind(gain, power);

    // Held in 64 bits so that the products below do not overflow before they are narrowed. Heals
    // are scaled as well as damage: -99 at 120 percent becomes -118.
    const int64_t jobPercent = GetJobPKHartnum(skill.skill_type, classOf(target).cid, true);
    gain.hpChange = saturatingCast<int32_t>(gain.hpChange * jobPercent / 100);
    gain.mpChange = saturatingCast<int32_t>(gain.mpChange * jobPercent / 100);
    // Rain puts these skills out unless the caster has seid131Value: no HP change, and hitRate
    // keeps its initial 0.
    if (skill.skill_type == kFireSkills && history->air == Weather::Rain && !caster.effects.seid131Value)
        gain.hpChange = 0;
    else
        gain.hitRate = static_cast<int16_t>(skillHitRate(caster, target, skill));

    const int most = std::abs(modConst->MAX_SKILL_HURT_NUM);
    // Applied after the class percentage, and to deadly skills alone: with a limit of 400, a blow
    // of 510 becomes 400.
    if (deadly && std::abs(int64_t{gain.hpChange}) >= most) gain.hpChange = -most;
    return gain;
}

PKActionGain CalcGoodSingleGain(HistoryActor& user, HistoryActor& target, const GoodAttr& item) {
    PKActionGain gain = between(user, target);
    gain.item = &item;
    gain.hitRate = 100;
    const int lackingHp = saturatingCast<int32_t>(user.getTotalHP() - user.GetCurHp());
    const int lackingMp = user.getTotalMP() - user.GetCurMp();

    switch (item.ueid) {
        case ItemKind::RestoreHp: gain.hpChange = static_cast<int32_t>(item.restoredOf(lackingHp)); break;
        case ItemKind::RestoreMp: gain.mpChange = static_cast<int32_t>(item.restoredOf(lackingMp)); break;
        case ItemKind::PowerFruit:
        case ItemKind::IntelligenceFruit:
        case ItemKind::DefenceFruit:
        case ItemKind::BurstFruit:
        // Needs the five fruit kinds to be numbered in a row, in the order of the ability indices.
        case ItemKind::FortuneFruit: gain.buffChange[item.ueid - ItemKind::PowerFruit] = kRaised; break;
        case ItemKind::LevelUp:
            if (target.GetActorLv() >= history->GetMaxActorLevel()) gain.hitRate = 0;
            break;
        case ItemKind::Promotion:
            gain.hpChange = saturatingCast<int32_t>(target.getTotalHP());
            gain.mpChange = target.getTotalMP();
            if (!isDueForPromotion(target)) gain.hitRate = 0;
            break;
        case ItemKind::AllFruit:
            gain.buffChange.fill(kRaised);
            gain.hpChange = lackingHp;
            gain.mpChange = lackingMp;
            break;
        default: break;
    }
    return gain;
}
