/*
 * Shared rules for working out a blow: looking up special effects, asking about the state of a
 * general and adjusting the HP change. Damage is a negative `hpChange` throughout, so the larger
 * damage is the smaller number. The lookups hand out references into `qvData` or to static empty
 * lists and copy nothing. Most functions only read, but the damage rules rewrite the figure passed
 * by reference, and `giveInterimEffect` and `engage` change the general.
 */
#include "battle/ai/outcome/Rules.h"

#include <algorithm>
#include <cstdlib>

#include "data/ModConst.h"
#include "data/codes/SkillKind.h"
#include "net/CommonFunc.h"

namespace outcome {

const NumberList* effectNumbers(const HistoryActor& holder, int seid) {
    if (seid == 0) return nullptr;
    if (const Seid* row = qvData->dicSeid.row(seid)) return &row->special_effe;
    CommonFunc::SeidOverRangeError(seid, holder.actorId);
    return nullptr;
}

const NumberList& buffNumbers(ACTOR_BUFF buff) {
    return qvData->dicSeid.rowOrEmpty(qvData->dicBuff[static_cast<int>(buff)].seid).special_effe;
}

const ActorEffects::ValueMap& flagValues(const HistoryActor& general, Flag flag) {
    static const ActorEffects::ValueMap kNone;
    const auto found = general.effects.effectFlags.find(flag);
    return found == general.effects.effectFlags.end() ? kNone : found->second;
}

int resisted(int percent, const HistoryActor* target, Flag resistance) {
    // A resistance of 50 against 30 percent leaves 0, not -20. Without a target the percentage
    // passes unchanged.
    return target ? std::max(percent - target->effects.flag(resistance), 0) : percent;
}

int64_t counterBlow(int64_t hpChange, const HistoryActor* victim, int followUpBonus) {
    // The steps build on each other, so their order matters. A blow of -100 becomes -80 here, -120
    // with an unresisted bonus of 50, and -90 with a cut of 25.
    if (modConst->BATTLE_INFO_STYLE == 0) hpChange = hpChange * 8 / 10;
    if (followUpBonus != 0) addPercent(hpChange, resisted(followUpBonus, victim, Flag::ResistDoubleStrikeDamage));
    // A negative flag is treated as 0, so it cannot make the counter stronger.
    if (victim) addPercent(hpChange, -std::max(victim->effects.flag(Flag::RepeatStrikeCut), 0));
    // Integer division can bring a weak blow to 0: -1 * 8 / 10 is 0, which becomes -1.
    return hpChange == 0 ? -1 : hpChange;
}

int sumOfFirstNumbers(const NumberList& seids, Effect type) {
    int sum = 0;
    forEachOfType(seids, type, [&](const NumberList& numbers) { sum += numbers[0]; });
    return sum;
}

const NumberList& weatherEffects() {
    return qvData->dicWeather[history->air].seid;
}

const NumberList& timeEffects() {
    return qvData->dicTime[history->msg_value_a].seid;
}

const NumberList& formationEffects() {
    return qvData->dicArray[history->msg_value_b].seid;
}

int distance(DPoint a, DPoint b) {
    // Steps along the grid without diagonals: from (2, 3) to (5, 1) it is 3 + 2 = 5.
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

int distance(const HistoryActor& a, const HistoryActor& b) {
    return distance(cellOf(a), cellOf(b));
}

bool areOpposing(const HistoryActor& a, const HistoryActor& b) {
    // Groups are compared, not sides, so generals of different sides within one group do not
    // oppose each other. A general without a side opposes nobody.
    return a.side != Side::None && b.side != Side::None && a.getGroup() != b.getGroup();
}

bool suffers(const HistoryActor& general, int stateCode) {
    if (stateCode != StateCode::AllAbnormal) return StateCode::isAbnormal(stateCode) && general.getStateS8(stateCode);
    // Walks the codes as numbers, so the abnormal states must stay contiguous from `Blind` to
    // `HealReversal`.
    for (int code = StateCode::Blind; code <= StateCode::HealReversal; ++code)
        if (general.getStateS8(code)) return true;
    return false;
}

bool isHelpless(const HistoryActor& general) {
    return suffers(general, StateCode::Confusion) || suffers(general, StateCode::Blind) ||
           suffers(general, StateCode::Coma);
}

int movementOf(const HistoryActor& general) {
    return general.jobMovement() + general.GetGoodsAddSpeed();
}

int64_t valueOf(HistoryActor& general, int abilityCode) {
    switch (abilityCode) {
        case AbilityCode::Power: return general.getAttackValue();
        case AbilityCode::Intelligence: return general.getIntellegenceValue();
        case AbilityCode::Defence: return general.getDefenceValue();
        case AbilityCode::Burst: return general.getAgileValue();
        case AbilityCode::Fortune: return general.getLuckyValue();
        case AbilityCode::Movement: return movementOf(general);
        case AbilityCode::Hp: return general.GetCurHp();
        case AbilityCode::Mp: return general.GetCurMp();
        default: return 0;
    }
}

const OccupationType& jobClassOf(const HistoryActor& general) {
    // Here the job indexes the table directly, whereas `initialJobTypes` searches for the first
    // row with a matching `jobid`.
    return qvData->dicJobClass[general.GetActorOccuType()];
}

const NumberList& initialJobTypes(const HistoryActor& general) {
    static const NumberList kNone;
    const OccupationType* jobClass =
        qvData->dicJobClass.findIf([&](const OccupationType& row) { return row.jobid == general.initialJobId; });
    return jobClass ? jobClass->jobTypes : kNone;
}

bool stateBonusHolds(const HistoryActor& general, const EffectTriple& entry) {
    constexpr int kRaisesDamage = 7;
    // In an entry `v0` is the state, `v1` says what the bonus acts on and `v2` is its size.
    return entry.v1 == kRaisesDamage && suffers(general, entry.v0);
}

int largestStateBonus(const HistoryActor& general, const EffectTriples& bonuses) {
    // Bonuses do not add up: 10 and 25 together give 25. Negative ones never take the result below
    // 0.
    int largest = 0;
    for (const EffectTriple& entry : bonuses.entries)
        if (stateBonusHolds(general, entry)) largest = std::max(largest, entry.v2);
    return largest;
}

void raiseToLowestDamage(int64_t& hpChange, const HistoryActor& attacker, const HistoryActor& target) {
    // A change of 0 or above is left alone, so that healing or a blow without damage does not turn
    // into damage.
    if (attacker.side != Side::Enemy || hpChange >= 0) return;
    const int64_t byPercent = modConst->LOWEST_HURT_BYPERCENT * target.GetBaseHp() / 100;
    // The smallest number is the greatest damage. With limits of 10 HP and 5 percent, a blow of
    // -20 on a base of 1000 HP becomes -50.
    hpChange = std::min({hpChange, -int64_t{modConst->LOWEST_HURT_BYNUM}, -byPercent});
}

void applyFixedDamage(int64_t& hpChange, const SkillAttr& skill, const HistoryActor& caster) {
    if (skill.seid == SkillKind::FixedDamage) hpChange = -skill.hurt_num;
    // A `hurt_num` of 10 at level 20 gives -200.
    if (skill.seid == SkillKind::DamageByLevel) hpChange = -(skill.hurt_num * caster.GetActorLv());
}

void capCertainDeath(int64_t& hpChange, const SkillAttr& skill) {
    const int64_t most = modConst->MAX_SKILL_HURT_NUM;
    // Only skills marked with `kCertainDeath` are capped; other skills may exceed the limit.
    if (skill.hurt_num == kCertainDeath && std::abs(hpChange) >= std::abs(most)) hpChange = -most;
}

void giveInterimEffect(HistoryActor& general, int seid, int rounds) {
    auto& seids = general.interimSeids;
    // Kept as an index because `push_back` may invalidate iterators. For a new effect it equals
    // the old size, which is exactly where the effect is appended.
    const auto slot = std::ranges::find(seids, static_cast<int16_t>(seid)) - seids.begin();
    if (slot == std::ssize(seids)) seids.push_back(static_cast<int16_t>(seid));
    // The rounds are a parallel list and must be as long as `seids` before the slot is written.
    // Renewing an effect overwrites its rounds instead of adding to them.
    general.interimSeidRounds.resize(seids.size());
    general.interimSeidRounds[slot] = static_cast<int16_t>(rounds);
    general.UpdataGoodEffect(1);
}

void engage(HistoryActor& general, const HistoryActor& other) {
    AbilityAdjustments& adjustments = general.adjustments;
    // `onceAddApplied` keeps the percentages below from piling up, since they are added with `+=`
    // and this may be called for every opponent.
    if (general.effects.seid479Map.empty() || adjustments.onceAddApplied || !areOpposing(general, other)) return;
    adjustments.onceAddApplied = 1;
    // Codes that name no ability are skipped, because `toIndex` supplies the index into `onceAdd`.
    for (const auto& [code, percent] : general.effects.seid479Map)
        if (isAbilityCode(code)) adjustments.onceAdd[AbilityCode::toIndex(code)] += percent;
}

}  // namespace outcome
