/*
 * Changes a hit's hpChange on behalf of the one who is struck: percent cuts, caps, floors, and
 * shields paid with MP, money or another general's HP. A loss is negative here, so a cap is a
 * std::max against a negative bound. Some steps run while a single hit is being resolved, the
 * others over all hits once kills have been rewarded, and a step starts from what those before it
 * left in hpChange. Limited protections keep their use counts in the counters of a general.
 */
#include <algorithm>

#include "battle/ai/outcome/real/Resolution.h"
#include "battle/replay/ChangedPoints.h"
#include "core/Arithmetic.h"
#include "core/JsonAccess.h"
#include "data/ModConst.h"

// The battle or round counter rises only when the loss is really replaced; healing, a wrong damage
// type and a used-up count return before that. The loss becomes value itself, whatever its size
// was.
void BattleAI::handleSingleResistDamage(ActionSingleGain* hit) {
    constexpr int kPerBattle = 1, kPerRound = 2;
    if (!hit->general || hit->hpChange >= 0) return;
    const auto& resist = hit->general->effects.seid494Record;
    if (!resist || !outcome::appliesTo(resist->dmgtype, hit->sourceKind)) return;
    if (resist->type != kPerBattle && resist->type != kPerRound) return;

    BattleCounters& counters = hit->general->counters;
    int32_t& used = resist->type == kPerBattle ? counters.resistCount : counters.resistCountInRound;
    if (used >= resist->count) return;
    ++used;
    hit->hpChange = -resist->value;
}

namespace outcome {
namespace {

// Once a general is found, reach drops to one less than its distance, so only a strictly nearer
// one can replace it: after one at 3 cells, the next must be within 2. Equal distances therefore
// go to the earlier side in the order Enemy, Own, Friend. The lower bound of 1 cell leaves out the
// target itself.
HistoryActor* nearestSharer(const HistoryActor& target) {
    constexpr int kEnemiesOnly = 1, kPlayersCampOnly = 2;
    const int mode = target.lasting.seid444Value1;
    HistoryActor* nearest = nullptr;
    int reach = target.lasting.seid444Value2;
    for (const Side side : {Side::Enemy, Side::Own, Side::Friend}) {
        if (mode == (side == Side::Enemy ? kPlayersCampOnly : kEnemiesOnly)) continue;
        for (HistoryActor* general : history->sideList(side)) {
            const int cells = distance(*general, target);
            if (cells < 1 || cells > reach || general->GetCurHp() < 1 || general->battleState == Presence::OffField)
                continue;
            nearest = general;
            reach = cells - 1;
        }
    }
    return nearest;
}

bool isFreeOf(const HistoryActor& general, int stateCode) {
    if (stateCode == StateCode::Buff21) return general.states.buff21State == 0;
    return (StateCode::isAbnormal(stateCode) || stateCode == StateCode::AllAbnormal) && !suffers(general, stateCode);
}

// Multiplies before dividing to keep whole percents: 80 HP with a change of -50 and a total of 200
// gives 3000 / 200 = 15.
int64_t percentLeft(const HistoryActor& general, int64_t hpChange) {
    return divideOrZero((general.GetCurHp() + hpChange) * 100, general.getTotalHP());
}

// The flag's second number spares generals whose HP before the hit reaches it, and 0 sets no such
// limit. The percentage left must lie strictly below the first number.
bool executes(const HistoryActor& attacker, const ActionSingleGain& hit, int64_t hpChange) {
    const Flag flag = hit.sourceKind == SourceKind::Attack ? Flag::ExecuteByAttack : Flag::ExecuteBySkill;
    if (hit.sourceKind == SourceKind::Any || !attacker.effects.hasFlag(flag)) return false;
    const int hpLimit = attacker.effects.flag(flag, 1);
    if (hpLimit != 0 && hit.general->GetCurHp() >= hpLimit) return false;
    return percentLeft(*hit.general, hpChange) < attacker.effects.flag(flag);
}

/// What the general's emergency heal would give back after this change.
int64_t emergencyHeal(const HistoryActor& general, int64_t hpChange) {
    // Only a forecast for markExecution, so the use counter is read and not raised.
    const ActorEffects& effects = general.effects;
    if (general.counters.emergencyHealCount >= effects.flag(Flag::EmergencyHealUses)) return 0;
    const int64_t left = general.GetCurHp() + hpChange, total = general.getTotalHP();
    const bool inDanger = hpChange < 0 && percentLeft(general, hpChange) < effects.flag(Flag::EmergencyHealThreshold);
    if (left >= 1 && !inDanger) return 0;
    // With 100 of 200 HP and a change of -80, 20 HP are left; a heal of 30 percent then gives 60.
    // The second bound stops the heal at full HP.
    return std::min(std::max<int64_t>(total * effects.flag(Flag::EmergencyHealPercent) / 100, 0), total - left);
}

int requiredBattleValue() {
    if (history->battle_mode != BattleKind::Tower) return qvData->dicGk[history->game_scene].battle_value;
    return qvData->dicTowerWar.rowOrEmpty(history->tower_id).rowOrEmpty(history->tower_war_id).battle_value;
}

}  // namespace

void Resolution::cutChargeDamage(Hit& hit) {
    const NumberList* cut = effectNumbers(*hit.general, hit.general->effects.seid443Id);
    if (!cut || ai.chargePushPlain != -1 || !gain.isNormalAttack()) return;
    const auto change = static_cast<double>(hit.hpChange);
    hit.hpChange = saturatingCast<int64_t>(change - change * (*cut)[0] / 100);
}

void Resolution::applyWeakness(Hit& hit) {
    const BattleStates& states = hit.general->states;
    if (hurtsWithoutItem(hit) && states.extraAbnormalState != 0) addPercent(hit.hpChange, states.weaknessPercent);
}

// With a percent of 20 and 300 total HP, the hit takes at most 60 here, unless the attacker's
// seid433Value lifts the cap.
void Resolution::capPerHit(Hit& hit) {
    const int percent = hit.general->effects.seid410Value;
    if (hurtsWithoutItem(hit) && percent != 0 && actor.effects.seid433Value == 0)
        hit.hpChange = std::max(hit.hpChange, -(percent * hit.general->getTotalHP() / 100));
}

void Resolution::takeDamageFromMp(Hit& hit) {
    if (!gain.isNormalAttack()) return;
    const ActorEffects& effects = hit.general->effects;
    const int mp = hit.general->GetCurMp();
    if (effects.seid43Value != 0 && mp != 0) {
        hit.mpChange = static_cast<int32_t>(hit.hpChange);
        hit.hpChange = 0;
    }
    if (effects.seid185Value != 0 && mp >= 1) {
        // A loss of 90 at a seid185Value of 150 costs 60 MP. With only 50 MP left, all 50 go and
        // the flag is set, and the hit still takes no HP at this point.
        const int64_t loss = divideOrZero(hit.hpChange * 100, effects.seid185Value);
        shieldEmptiedMp_ = mp + loss < 0;
        hit.mpChange = shieldEmptiedMp_ ? -mp : static_cast<int32_t>(loss);
        hit.hpChange = 0;
    }
    // Only MP above half the base value is spent: 80 MP on a base of 100 leave 30 to spare, so a
    // value of 50 costs 30. After either shield above, hpChange is 0 and this does nothing.
    const int spare = mp - hit.general->GetBaseMp() * 50 / 100;
    if (effects.seid412Value != 0 && spare > 0 && hit.hpChange < 0)
        hit.mpChange = spare < std::abs(effects.seid412Value) ? -spare : -effects.seid412Value;
}

void Resolution::shareDamage(Hit& hit) {
    HistoryActor& target = *hit.general;
    if (target.lasting.seid444Value0 <= 0 || hit.hpChange >= 0) return;
    HistoryActor* sharer = nearestSharer(target);
    if (!sharer) return;
    // The part keeps the sign of the loss: 30 percent of -100 is -30, so the sharer loses 30 and
    // the target 70, while the text value is a positive 30.
    const int64_t part = hit.hpChange * target.lasting.seid444Value0 / 100;
    // Taken at once, where no command of the replay takes it.
    const ChangedPoints shared(*sharer);
    sharer->SetCurHp(std::max<int64_t>(sharer->GetCurHp() + part, 0));
    shared.record();
    hit.hpChange -= part;
    target.action.gainTextX = static_cast<int16_t>(sharer->xx());
    target.action.gainTextY = static_cast<int16_t>(sharer->yy());
    target.action.gainTextValue = static_cast<int32_t>(-part);
}

// Holds the target at the floor by giving the hit just the change that leads there. Each protector
// starts from the hpChange left by the one before, so a second one spends a use only if its floor
// is higher.
void Resolution::applyProtectiveArea(Hit& hit) {
    constexpr int kInPercent = 1;
    HistoryActor& target = *hit.general;
    for (const auto& [protector, terms] : target.checkActorIsInLambsRespite()) {
        if (!protector) continue;
        const int64_t value = js::getInt(terms, "value");
        const int64_t floor = js::getInt(terms, "type") == kInPercent ? value * target.GetBaseHp() / 100 : value;
        if (target.GetCurHp() + hit.hpChange >= floor) continue;

        BattleCounters& counters = protector->counters;
        const std::pair<int32_t*, const char*> uses[] = {
            {&counters.protectCount, "allcount"},
            {&counters.protectCountByGeneral[target.actorId], "allcountsingle"},
            {&counters.protectCountInRound, "roundcount"},
            {&counters.protectCountByGeneralInRound[target.actorId], "roundcountsingle"}};
        // All four limits are checked before any counter rises, so a refused protector spends
        // nothing.
        bool spent = false;
        for (const auto& [count, limit] : uses) spent |= *count > js::getInt(terms, limit);
        if (spent) continue;
        hit.hpChange = floor - target.GetCurHp();
        for (const auto& use : uses) ++*use.first;
    }
}

bool Resolution::moneyShieldPays(const Hit& hit) const {
    const int price = hit.general->effects.seid184Value;
    // hpChange is negative, so the sum is the money left afterwards: a loss of 40 at a price of 3
    // needs 120.
    return price != 0 && actor.side == Side::Enemy && hit.general->side == Side::Own && hurtsByAttack(hit) &&
           history->GetMoney() + hit.hpChange * price >= 0;
}

void Resolution::payWithMoneyShield(Hit& hit) {
    if (!moneyShieldPays(hit)) return;
    gain.moneyChange = static_cast<int32_t>(hit.hpChange * hit.general->effects.seid184Value);
    history->SetMoney(-1, gain.moneyChange);
    hit.hpChange = -1;
}

/// A dooming strike leaves 1 HP. The doomed take no damage, and any healing frees them.
void Resolution::applyDoom(Hit& hit) {
    // The strike comes first, so the clamp below still overrides it for a target that is already
    // doomed.
    if (hit.damageImmunityChange != 0 && gain.isNormalAttack()) hit.hpChange = 1 - hit.general->GetCurHp();
    if (hit.general->states.doomCountdown == 0) return;
    hit.hpChange = std::max<int64_t>(hit.hpChange, 0);
    if (hit.hpChange > 0) hit.poisonChange = hit.damageImmunityChange = 1;
}

void Resolution::reduceDamage(Hit& hit) {
    const NumberList* numbers = effectNumbers(*hit.general, hit.general->effects.seid461Id);
    if (!numbers || hit.hpChange >= 0) return;
    // A cut of 30 percent on a loss of 500 would be 150, but a cap of 100 leaves -400; a cap of 0
    // means none.
    const int64_t cut = (*numbers)[0] * -hit.hpChange / 100, cap = (*numbers)[1];
    hit.hpChange += cap != 0 ? std::min(cut, cap) : cut;
}

void Resolution::applySkillImmunity(Hit& hit) {
    if (skill && hit.general->effects.seid542Set.contains(skill->skill_type)) hit.hpChange = 0;
}

void Resolution::resistDamage(Hit& hit) {
    ai.handleSingleResistDamage(&hit);
}

void Resolution::applyHpFloor(Hit& hit) {
    const HistoryActor& target = *hit.general;
    int percent = 0;
    for (const auto& [state, floorPercent] : flagValues(target, Flag::HpFloorInState))
        if (isFreeOf(target, state)) percent = std::max(percent, floorPercent);
    if (percent == 0) return;
    // With 200 total HP and 25 percent the floor is 50, so from 80 HP a loss of 60 shrinks to 30.
    // Below the floor toFloor is positive, and std::min turns a loss into 0 rather than into a
    // heal.
    const int64_t toFloor = std::max<int64_t>(target.getTotalHP() * percent / 100, 1) - target.GetCurHp();
    if (hit.hpChange < toFloor) hit.hpChange = std::min<int64_t>(toFloor, 0);
}

// Answers a loss the target survives, or even a lethal one if it is undying. hpChange stays as it
// is; the heal goes to survivalHeal, 40 percent of 250 being 100. The records share one
// lastStandUsed counter, and the threshold is measured on the HP before the hit.
void Resolution::applyLastStand(Hit& hit) {
    enum Number { kThreshold, kMode, kPercent, kUses };
    constexpr int kNotForSkills = 1, kNotForAttacks = 2;
    HistoryActor& target = *hit.general;
    if ((hit.hpChange >= 0 || isLethal(hit)) && !isUndying(target)) return;

    for (const int seid : target.effects.seid509List) {
        const NumberList* found = effectNumbers(target, seid);
        if (!found) continue;
        const NumberList& numbers = *found;
        if (numbers[kMode] == kNotForSkills && skill) continue;
        if (numbers[kMode] == kNotForAttacks && gain.isNormalAttack()) continue;
        if (percentLeft(target, 0) >= numbers[kThreshold] || target.counters.lastStandUsed >= numbers[kUses]) continue;
        ++target.counters.lastStandUsed;
        hit.survivalHeal = static_cast<int32_t>(-numbers[kPercent] * hit.hpChange / 100);
    }
}

// Needs applyLastStand to have run, since survivalHeal counts towards the HP left. Under
// HealReversal a healing of 50 is judged as a loss of 50.
void Resolution::markExecution(Hit& hit) {
    const bool reversed = suffers(*hit.general, StateCode::HealReversal);
    int64_t change = hit.hpChange + hit.survivalHeal;
    if (reversed && hit.hpChange > 0) change = -hit.hpChange;
    if (reversed && hit.survivalHeal > 0) change -= hit.survivalHeal;

    hit.doubleShown = executes(actor, hit, change);
    if (hit.doubleShown || !reversed) return;
    if (const int64_t heal = emergencyHeal(*hit.general, change); heal > 0)
        hit.doubleShown = executes(actor, hit, change + heal);
}

void Resolution::resistWeaponKind(Hit& hit) {
    const GoodAttr* weapon = actor.weapon.getGoodAttr();
    if (hit.hpChange >= 0 || !weapon) return;
    addPercent(hit.hpChange, -hit.general->effects.flag(Flag::WeaponKindGuard, weapon->itid));
    // However strong the guard, a hit that was a loss still takes at least 1.
    hit.hpChange = std::min<int64_t>(hit.hpChange, -1);
}

void Resolution::applyBattleValueGap(Hit& hit) {
    if (modConst->EDITION_BATTLE_VALUE_PENALTY != 1 || !qvData->dicBattleValue) return;
    const int required = requiredBattleValue();
    if (required <= 0 || hit.hpChange >= 0 || actor.side == Side::Enemy) return;
    // The lower of the two values counts: 1000 required against 900 and 800 is a shortfall of 200.
    // If the ratio for that is 0.25, a loss of 400 becomes 300; a ratio of 1 or more leaves a loss
    // of 1.
    const int shortfall = required - std::min(actor.getBattleValue(), history->war_battle_value);
    if (shortfall <= 0) return;
    const float loss = qvData->dicBattleValue->ratio(shortfall);
    hit.hpChange = loss >= 1 ? -1 : saturatingCast<int64_t>(static_cast<float>(hit.hpChange) * (1 - loss));
}

void Resolution::capDamage(Hit& hit) {
    const ActorEffects& effects = hit.general->effects;
    if (effects.hasFlag(Flag::DamageCap))
        hit.hpChange = std::max<int64_t>(hit.hpChange, -effects.flag(Flag::DamageCap));
}

// Brings the loss down to the HP left. close() stores gain_value before this step, so that value
// may still hold the excess.
void Resolution::dropOverkill(Hit& hit) {
    hit.hpChange = std::max(hit.hpChange, -hit.general->GetCurHp());
}

}  // namespace outcome
