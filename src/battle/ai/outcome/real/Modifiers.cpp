/*
 * Adjusts the damage of a hit through bonuses, cuts, replacements and chance effects, and settles
 * the MP, money and charm that go with it. Damage is a negative hpChange, so flat bonuses are
 * subtracted and percentages enlarge the negative number. The methods rewrite hpChange in place,
 * which makes the order of calls matter: a later one builds on what an earlier one left, and
 * applyWeaponFormula discards it. Costs and gains of the actor collect in gain, whereas the
 * target's MP, an instant kill and the player's money change at once.
 */
#include <algorithm>

#include "battle/ai/outcome/real/Resolution.h"
#include "battle/replay/ChangedPoints.h"
#include "core/Arithmetic.h"
#include "data/ModConst.h"
#include "state/general/RangeKind.h"

namespace outcome {
namespace {

// Immunity does not remove the state; it only makes the state count for nothing here.
bool isCharmed(const HistoryActor& general) {
    return general.states.buff23State != 0 && !general.effects.hasFlag(Flag::ControlImmunity);
}

/// An amount of the actor's, raised by the percentage of its boosting flag.
int boosted(int amount, const HistoryActor& actor, Flag boost) {
    // An amount of 20 with a boost of 50 becomes 30. A negative flag is taken as 0 and so cannot
    // lower the amount.
    return amount + amount * std::max(actor.effects.flag(boost), 0) / 100;
}

/// The bonuses against the states that the target is in, and against targets that are slow enough.
int bonusAgainst(const HistoryActor& target, const ActorEffects::ValueMap& byState,
                 const ActorEffects::ValueMap& byMovement) {
    // The bonuses add up. With entries for movement 4 and 6, a target that moves 4 cells brings
    // both, one that moves 5 only the second.
    int sum = 0;
    for (const auto& [state, bonus] : byState)
        if (target.getStateS8(state) < 0) sum += bonus;
    for (const auto& [movement, bonus] : byMovement)
        if (movement >= movementOf(target)) sum += bonus;
    return sum;
}

/// Only the player's camp casts damage auras.
int auraOn(const HistoryActor& general, RangeKind::Value kind) {
    // Adds up what the casters of both sides contribute at the general's own cell.
    int sum = 0;
    for (const Side side : {Side::Own, Side::Friend})
        for (HistoryActor* caster : history->sideList(side))
            sum += caster->getTotalRangeEffect(kind, true, general.x, general.y);
    return sum;
}

void multiplyByPercentMore(int64_t& hpChange, int percent) {
    // Turns -200 with 25 percent into -250. The product is formed in floating point and saturated,
    // so a huge value cannot wrap around.
    hpChange = saturatingCast<int64_t>(static_cast<double>(hpChange) * (percent / 100.0 + 1));
}

/// A percentage of some HP, limited by the effect's second number if it has one.
int64_t cappedPercentOf(int64_t hp, int percent, const NumberList& numbers) {
    // 8 percent of 5000 HP is 400; with a second number of 300 the result is 300.
    const int64_t amount = percent * hp / 100;
    return numbers.size() > 1 ? std::min<int64_t>(amount, numbers[1]) : amount;
}

/// Type 427 counts the states from 1 for blindness to 6 for coma.
constexpr int kAnyOfSixStates = 7;

bool holdsStateKind(const HistoryActor& general, int kind) {
    // Relies on the six state codes following one another from Blind on. Kind 7 accepts any of
    // them.
    for (int one = 1; one < kAnyOfSixStates; ++one)
        if ((kind == one || kind == kAnyOfSixStates) && suffers(general, StateCode::Blind + one - 1)) return true;
    return false;
}

}  // namespace

void Resolution::wearCharm(Hit& hit) {
    constexpr int kWearPerHit = 8;
    // The number is negated, so each hit on a charmed general takes away from the stack that
    // deepenCharm builds up.
    if (isCharmed(*hit.general))
        hit.general->addBuffSeidStack(ACTOR_BUFF::Control, -buffNumbers(ACTOR_BUFF::Control)[kWearPerHit]);
}

void Resolution::deepenCharm(int numberIndex, bool unlessImmune) {
    const int state = actor.states.buff23State;
    // A state of 0 means that there is no charm, and one above 1 is left alone. As the state is
    // known not to be 0 here, isCharmed adds just the test for immunity.
    if (state == 0 || state > 1 || (unlessImmune && !isCharmed(actor))) return;
    actor.addBuffSeidStack(ACTOR_BUFF::Control, buffNumbers(ACTOR_BUFF::Control)[numberIndex]);
}

void Resolution::addDeadlyBonus(Hit& hit) {
    const HistoryActor& target = *hit.general;
    // The boost raises the actor's own value, but not the bonuses by state and movement. A value
    // of 30 with a boost of 50 gives 45; a cut of 10 and bonuses of 15 make it 50, and the
    // resistance is applied to that sum.
    int percent = boosted(actor.effects.seid111Value, actor, Flag::DeadlyDamageBoost);
    percent -= std::max(target.effects.flag(Flag::DeadlyDamageCut), 0);
    percent += bonusAgainst(target, actor.effects.seid554Map, actor.effects.seid556Map);
    addPercent(hit.hpChange, resisted(percent, &target, Flag::ResistDeadlyDamage));

    if (target.effects.seid40Value == 0 || modConst->BATTLE_INFO_STYLE == 1) return;
    const NumberList* guard = effectNumbers(target, target.lasting.seid181Id);
    if (guard && (*guard)[0] == 1) guardAgainst(hit);
}

void Resolution::scaleByCastType(Hit& hit) {
    constexpr int kCharmPerCast = 4;
    // If the actor lacks the effect, the damage stays as it is. Otherwise the second number is the
    // percentage that remains.
    const auto scaleByEffect = [&](int seid) {
        if (const NumberList* numbers = effectNumbers(actor, seid)) hit.hpChange = hit.hpChange * (*numbers)[1] / 100;
    };
    switch (ai.skillType) {
        case CastType::Normal:
            if (skill) deepenCharm(kCharmPerCast, false);
            break;
        case CastType::Repeat:
        case CastType::RepeatPursuit:
            // The value is the whole percentage and not an addition: 60 turns -300 into -180, and
            // 0 would leave no damage.
            hit.hpChange = hit.hpChange * actor.effects.seid133Value / 100;
            // Halved in whole numbers, so a skill that costs 15 MP costs 7 on the repeat.
            if (skill && modConst->EDITION_VARIANT_RULES == 1) gain.mpCost = skill->mp_consume / 2;
            break;
        case CastType::Joint: scaleByEffect(actor.effects.seid307Id); break;
        case CastType::ThrownBack: scaleByEffect(actor.effects.seid308Id); break;
        default: break;
    }
}

/// A follow-up strike takes the place of the attacker's earlier pairs.
void Resolution::recordActingPair(Hit& hit) {
    const int kind = ai.attackType & AttackType::kKindMask;
    if (!modConst->EDITION_ACTING_PAIRS || gain.item || kind == AttackType::Counter || kind == AttackType::Riposte)
        return;
    const bool followUp = ai.killRepeatPending || ai.attackAroundPending || ai.pursuitTarget;
    // Ids are stored plus one, because 0 marks a free pair in the array.
    const auto attacker = static_cast<int16_t>(actor.actorId + 1);
    const auto target = static_cast<int16_t>(hit.general->actorId + 1);

    auto& marks = history->actor_mark_array;
    bool replaced = false;
    // The array is read two entries at a time, attacker first, up to the first free pair. If there
    // is none, a new pair is not recorded.
    for (size_t i = 0; i + 1 < marks.size(); i += 2) {
        if (marks[i] == 0) {
            // A pair that has been replaced must not be entered a second time. A follow-up without
            // an earlier pair gets a new one.
            if (replaced) return;
            marks[i] = attacker;
            marks[i + 1] = target;
            return;
        }
        if (followUp && marks[i] == attacker) {
            marks[i + 1] = target;
            replaced = true;
        }
    }
}

void Resolution::applySkillFactors(Hit& hit) {
    if (!skill) return;
    const int factor = actor.effects.seid134Value, boost = actor.effects.seid500Value;
    // The factor is the whole percentage that is kept, so 80 makes -160 of -200, while the boost
    // below is an addition to it. If both are armed, the boost works on the result of the factor.
    if (ai.skillFactorArmed && factor > 0)
        hit.hpChange = hit.hpChange * resisted(factor, hit.general, Flag::ResistSkillDamageFactor) / 100;
    if (ai.skillBoostArmed && boost > 0)
        addPercent(hit.hpChange, resisted(boost, hit.general, Flag::ResistSkillDamageBoost));
}

void Resolution::applyWeaponFormula(Hit& hit) {
    const ActorEffects& effects = actor.effects;
    if (!hurtsByAttack(hit) || effects.seid113Value0 == 0 || !actor.weapon.isNormalGood()) return;
    // Overwrites the damage worked out so far. A first value of 20, a weapon of level 5 and a
    // second value of 30 give -130, and a deadly blow makes -195 of it. Bonuses meant to count
    // have to be added afterwards.
    hit.hpChange = -(int64_t{effects.seid113Value0} * actor.weapon.GetRealLevel() + effects.seid113Value1);
    if (ai.attackType & AttackType::Deadly) hit.hpChange = hit.hpChange * 15 / 10;
}

void Resolution::addPushBonuses(Hit& hit) {
    const ActorEffects& effects = actor.effects;
    // A charge that cannot push its target hurts instead.
    const NumberList* charge = effectNumbers(actor, effects.seid116Id);
    // The charge bonus goes to the first outcome alone, so other targets of the same attack do not
    // receive it.
    if (charge && ai.chargePushState == -1 && gain.isNormalAttack() && &hit == gain.firstGain()) {
        const int land = history->getLandAttr(hit.general->x, hit.general->y)->mapid;
        bool sheltered = false;
        // From the second number on, the effect lists kinds of land on which the bonus is
        // withheld. The list is read under the alternative rules only.
        for (int i = 1; modConst->EDITION_ALTERNATIVE_RULES && i < charge->size(); ++i)
            sheltered |= (*charge)[i] == land;
        if (!sheltered) addPercent(hit.hpChange, (*charge)[0]);
    }

    const std::pair<int, int> pushes[] = {
        {ai.burstDone, effects.seid462Id}, {ai.dragDone, effects.seid463Id}, {ai.breakThroughDone, effects.seid464Id}};
    // The three pushes are independent, and several can add their percentage to one hit. An effect
    // is looked up only if its push has taken place.
    for (const auto& [done, seid] : pushes)
        if (const NumberList* numbers = done ? effectNumbers(actor, seid) : nullptr)
            addPercent(hit.hpChange, (*numbers)[0]);

    if (ai.assaultDone && effects.seid552Value1 != 0) {
        const int perCell = resisted(effects.seid552Value0, hit.general, Flag::ResistLongCharge);
        // At 10 percent for each cell, a charge over 4 cells gives 40, lowered to 30 if that is
        // the maximum.
        addPercent(hit.hpChange, std::min(perCell * ai.assaultCells, effects.seid552Value1));
        // Used up by this hit: a further hit gets no percentage until the cells are counted again.
        ai.assaultCells = 0;
    }
}

void Resolution::rollInstantKill(Hit& hit) {
    if (hit.general->effects.seid469Id != 0) return;
    // The roll stands first and is therefore drawn even when seid368Value decides the matter.
    // Swapping the two would change the sequence of random numbers.
    const bool kills = rollPercent() < actor.effects.seid373Value || actor.effects.seid368Value != 0;
    if (!kills || hit.hpChange >= 0 || hit.general == &actor) return;
    // At once, before any command of the blow: the replay has to be told.
    const ChangedPoints struck(*hit.general);
    // The kill is made on the HP directly, and hpChange keeps its value.
    hit.general->SetCurHp(0);
    struck.record();
}

void Resolution::rollCriticalMultiplier(Hit& hit) {
    if (hit.general->effects.seid470Id != 0) return;
    const ActorEffects& effects = actor.effects;
    int percent = 0;
    // Each entry has a roll of its own, and the largest percentage that succeeds is used, not the
    // sum.
    for (size_t i = 0; i < effects.seid468Values0.size(); ++i)
        if (rollPercent() < effects.seid468Values0[i]) percent = std::max(percent, effects.seid468Values1[i]);
    // Doubling is a second chance for hits that won no percentage. Its roll is not drawn
    // otherwise.
    if (percent == 0 && rollPercent() < effects.seid372Value && hurtsWithoutItem(hit)) hit.hpChange *= 2;

    const auto change = static_cast<float>(hit.hpChange);
    hit.hpChange = saturatingCast<int64_t>(change + change * static_cast<float>(percent) / 100.0f);
}

void Resolution::addHpRatioBonuses(Hit& hit) {
    const ActorEffects& effects = actor.effects;
    const HistoryActor& target = *hit.general;
    // The division is done in floating point, as whole numbers would give 0 for every wounded
    // target. Both limits below are inclusive: 30 of 100 HP satisfies a limit of 30 percent.
    const double ratio = static_cast<double>(target.GetCurHp()) / static_cast<double>(target.getTotalHP());
    if (effects.seid430Code != 0 && ratio <= effects.seid430Code / 100.0 && hit.hpChange < 0)
        multiplyByPercentMore(hit.hpChange, resisted(effects.seid430Value, &target, Flag::ResistLowHpDamage));
    if (effects.seid431Code != 0 && ratio >= effects.seid431Code / 100.0 && hit.hpChange < 0)
        multiplyByPercentMore(hit.hpChange, resisted(effects.seid431Value, &target, Flag::ResistHighHpDamage));
}

void Resolution::addDistanceBonus(Hit& hit) {
    const ActorEffects& effects = actor.effects;
    const int cells = distance(actor, *hit.general), mode = effects.seid429Value1;
    // A neighbouring target is one cell away and brings no bonus.
    if (effects.seid429Value0 == 0 || !hurtsWithoutItem(hit) || cells < 2) return;
    if (!appliesTo(mode, skill ? SourceKind::Skill : SourceKind::Attack)) return;
    int perCell = effects.seid429Value0;
    for (const auto& [against, amount] : flagValues(*hit.general, Flag::ResistDistanceDamage))
        if (mode == SourceKind::Any || appliesTo(against, mode)) perCell = std::max(perCell - amount, 0);
    // Value2 is the number of cells that do not count. At 5 cells, with 1 of them free and 10
    // percent for each, the bonus is 40 percent; a resistance of 4 lowers it to 24. It cannot fall
    // below 0.
    multiplyByPercentMore(hit.hpChange, perCell * std::max(cells - effects.seid429Value2, 0));
}

void Resolution::addOwnStateBonuses(Hit& hit) {
    // The flat bonus comes first, so the percentages that follow enlarge it too.
    hit.hpChange -= largestStateBonus(actor, actor.effects.seid476);
    addPercent(hit.hpChange, largestStateBonus(actor, actor.effects.seid475));
    int percent = 0;
    for (const EffectTriple& entry : actor.effects.seid501.entries)
        if (stateBonusHolds(actor, entry) && entry.v2 > percent)
            percent += resisted(entry.v2, hit.general, Flag::ResistStatePercentBonus);
    addPercent(hit.hpChange, percent);
}

// Gathers its parts into one percentage and applies the resistance once. A value of 20 and an aura
// of 10, both under a boost of 50, give 30 and 15; a cut of 5 leaves 40.
void Resolution::addGeneralBonus(Hit& hit) {
    const ActorEffects& effects = actor.effects;
    const HistoryActor& target = *hit.general;
    int percent = 0;
    if (hurtsWithoutItem(hit)) {
        percent += boosted(effects.seid411Value, actor, Flag::GeneralDamageBoost);
        percent -= std::max(target.effects.flag(Flag::GeneralDamageCut), 0);
    }
    if (skill && hit.hpChange < 0)
        percent += boosted(effects.flag(Flag::SkillTypeDamage, skill->skill_type), actor, Flag::GeneralDamageBoost);
    // The aura is read at the actor's cell, and a negative total counts as 0.
    percent += boosted(std::max(auraOn(actor, RangeKind::GeneralDamage), 0), actor, Flag::GeneralDamageBoost);
    percent += bonusAgainst(target, effects.seid553Map, effects.seid555Map);
    addPercent(hit.hpChange, resisted(percent, &target, Flag::ResistGeneralDamage));
}

void Resolution::addAuraBonus(Hit& hit) {
    addPercent(hit.hpChange, resisted(auraOn(actor, RangeKind::Damage), hit.general, Flag::ResistDamageAura));
}

void Resolution::addTargetStateBonus(Hit& hit) {
    int percent = actor.effects.seid427Value;
    const NumberList* numbers = percent > 0 ? effectNumbers(actor, actor.effects.seid427Id) : nullptr;
    // The kinds start at the second number. The first one that the target suffers from settles the
    // bonus, so several states do not multiply it.
    for (int i = 1; numbers && i < numbers->size(); ++i) {
        const int kind = (*numbers)[i];
        if (!holdsStateKind(*hit.general, kind)) continue;
        for (const auto& [against, amount] : flagValues(*hit.general, Flag::ResistTargetStateDamage))
            if (against == kind || against == kAnyOfSixStates || kind == kAnyOfSixStates)
                percent = std::max(percent - amount, 0);
        addPercent(hit.hpChange, percent);
        return;
    }
}

void Resolution::addPercentOfHpDamage(Hit& hit) {
    const ActorEffects& effects = actor.effects;
    const int64_t targetHp = hit.general->getTotalHP();
    // Returns null if the percentage is 0 or the hit does not qualify, so each block below is
    // skipped as a whole.
    const auto numbersOf = [&](int percent, int seid) {
        return percent != 0 && hurtsWithoutItem(hit) ? effectNumbers(actor, seid) : nullptr;
    };

    if (const NumberList* numbers = numbersOf(effects.seid409Value, actor.lasting.seid409Id))
        hit.hpChange -= cappedPercentOf(targetHp, effects.seid409Value, *numbers);
    if (const NumberList* numbers = numbersOf(effects.seid492Value, actor.lasting.seid492Id)) {
        const int64_t amount = effects.seid492Value * targetHp / 100;
        // The cap is a percentage of one of the actor's values. 10 percent of 4000 HP is 400, but
        // a value of 300 counted at 100 percent allows 300. A cap of 0 means no cap.
        const int64_t cap = (*numbers)[2] >= 1 ? valueOf(actor, (*numbers)[1]) * (*numbers)[2] / 100 : 0;
        hit.hpChange -= cap != 0 ? std::min(amount, cap) : amount;
    }
    // Unlike the two before it, this bonus is measured by the actor's own HP.
    if (const NumberList* numbers = numbersOf(effects.seid422Value, actor.lasting.seid422Id))
        hit.hpChange -= cappedPercentOf(actor.getTotalHP(), effects.seid422Value, *numbers);
}

void Resolution::compareAbilities(Hit& hit, ComparisonTime now) {
    constexpr int kLevel = 1, kFirstAbility = 2, kAtLeast = 1, kBelow = 2;
    const HistoryActor& target = *hit.general;
    // The constant chooses the moment at which comparisons count, so a call made at another time
    // does nothing.
    if (modConst->WEIYA_WUSHI_YUANLIHUDUN != static_cast<int>(now) || target.side != Side::Enemy) return;

    for (const int seid : actor.effects.seid450List) {
        const NumberList* numbers = effectNumbers(actor, seid);
        const int kind = numbers ? (*numbers)[0] : 0;
        // Kind 1 compares levels, and the kinds from 2 on compare abilities: kind 4 reads index 2.
        // Anything else is skipped, which also covers an effect without numbers.
        if (kind < kLevel || kind >= kFirstAbility + AbilityIndex::kCount) continue;
        const auto measure = [kind](const HistoryActor& general) {
            return kind == kLevel ? general.GetActorLv() : general.baseAbility(kind - kFirstAbility);
        };
        // A tie counts as being at least as good.
        if ((*numbers)[1] != (measure(actor) >= measure(target) ? kAtLeast : kBelow)) continue;
        int percent = (*numbers)[2];
        if (now == ComparisonTime::AfterHits)
            percent = std::max(percent - target.effects.flag(Flag::ResistLateAbilityComparison, kind), 0);
        // Effects multiply each other: two of 20 percent turn -100 into -144.
        multiplyByPercentMore(hit.hpChange, percent);
    }
}

void Resolution::applyMpEffects(Hit& hit) {
    const ActorEffects& effects = actor.effects;
    const int mp = actor.GetCurMp();
    if (const NumberList* burn = effectNumbers(actor, effects.seid477Id))
        hit.general->SetCurMp(std::max(hit.general->GetCurMp() - (*burn)[0], 0));
    // Limited to the MP that the actor lacks, so a regain of 30 at 90 of 100 MP gives 10.
    if (const NumberList* regain = effectNumbers(actor, effects.seid478Id);
        regain && appliesTo((*regain)[1], hit.sourceKind))
        gain.mpDrained += std::min((*regain)[0], actor.getTotalMP() - mp);
    if (effects.hasFlag(Flag::InflictHealingBan) && hit.hpChange < 0) hit.buff22Change = -1;

    const NumberList* lightHit = effectNumbers(actor, effects.seid396Id);
    if (!lightHit || !hurtsByAttack(hit)) return;
    // Damage that reaches the first number earns MP. A weaker blow costs the second number
    // instead, and also rules out a counter.
    if (-hit.hpChange >= (*lightHit)[0]) {
        gain.mpDrained += (*lightHit)[2];
        return;
    }
    // What the MP cannot pay comes off the HP.
    const int cost = (*lightHit)[1], paid = std::min(cost, mp);
    gain.mpDrained -= paid;
    gain.hpDrained -= cost - paid;
    gain.counterPossible = 0;
}

/// An enemy with this effect robs the player.
void Resolution::collectMoney(Hit& hit) {
    if (actor.effects.seid117Value == 0 || !hurtsByAttack(hit) || actor.side == Side::Friend) return;
    const auto loot = saturatingCast<int32_t>(-hit.hpChange * actor.effects.seid117Value / 100);
    // An enemy cannot take more than the player has: loot of 100 against a purse of 60 changes it
    // by -60. For the player's own general the change is positive.
    const int change = actor.side == Side::Enemy ? -std::min(loot, history->GetMoney()) : loot;
    history->SetMoney(-1, change);
    gain.moneyChange += change;
}

void Resolution::applyStackFactors(Hit& hit) {
    constexpr int kPercentPerState = 5, kBrandWeakening = 4;
    if (hit.general->effects.flag(Flag::VulnerableToStates) == 1) {
        int states = 0;
        for (int code = StateCode::Blind; code <= StateCode::HealReversal; ++code)
            states += suffers(*hit.general, code);
        // Each state adds 5 percent, so three states turn -200 into -230.
        hit.hpChange = hit.hpChange * (kPercentPerState * states + 100) / 100;
    }
    if (actor.states.buff21State != 0 && !actor.effects.hasFlag(Flag::BrandImmunity)) {
        // The brand weakens the one who carries it, here the attacker. A number of 10 and a stack
        // of 3 leave 70 percent of the damage, and a large stack leaves none.
        const int loss = buffNumbers(ACTOR_BUFF::Brand)[kBrandWeakening] * actor.getCurBuffStack(ACTOR_BUFF::Brand);
        hit.hpChange = hit.hpChange * std::max(100 - loss, 0) / 100;
    }
    if (isCharmed(actor)) {
        const NumberList& charm = buffNumbers(ACTOR_BUFF::Control);
        // charm[0] is the stack at which nothing changes, and charm[1] is both step and limit.
        // With 5 and 20, a stack of 6 gives 20 percent more and one of 4 gives 20 less; 7 gives no
        // more than 6 does.
        const int percent = (actor.getCurBuffStack(ACTOR_BUFF::Control) - charm[0]) * charm[1];
        addPercent(hit.hpChange, std::min(std::max(percent, -charm[1]), charm[1]));
    }
}

}  // namespace outcome
