/*
 * Works out what the auras of generals do to one cell of the battlefield. A query on a caster
 * picks one of his lists by kind and flag, drops the entries whose area misses the cell, rolls the
 * chance of the others and sums, maximises or merges what is left. The methods further down run on
 * the affected general instead: they walk over the casters and ask each for his total on that
 * general's cell. Rolls draw from one shared random sequence, so the order and number of queries
 * influence later results.
 */
#include <algorithm>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/StateCode.h"
#include "platform/engine/system/Random.h"
#include "state/general/RangeKind.h"
#include "state/general/battle/AbilityMemo.h"
#include "state/general/battle/Casters.h"

namespace {

constexpr int kEveryLand = 979;
constexpr int kRaises = 1;  ///< "up" of a terrain modifier

// Entries are handed on with their area number less one, so area 3 asks canRangeEffect about 2.
bool covers(const HistoryActor& caster, int area, int cellX, int cellY) {
    return qvData->canRangeEffect(area - 1, caster.x, caster.y, cellX, cellY);
}

/// A certain chance is rolled too, and the memo of abilities needs to know that its number decided nothing.
bool roll(int chance) {
    constexpr int kCertain = 100;
    if (chance >= kCertain || chance <= 0) AbilityMemo::noteIdleDraws();
    // The draw is made even when the chance is 100 or 0, so each call moves the random sequence on
    // by one step whatever the data says. Returning early for certain chances would shift every
    // later roll.
    return engine::Random::below(kCertain) < chance;
}

int largestOfType(const HistoryActor& caster, const std::vector<RangeEffect>* list, Effect type, int cellX, int cellY) {
    if (!list) return 0;
    int largest = 0;
    for (const RangeEffect& entry : *list) {
        // The type is tested last on purpose: an entry of another type that covers the cell still
        // uses up a draw. Testing it first would change how many numbers are drawn. As the search
        // starts from 0, negative values are never reported.
        if (covers(caster, entry.area, cellX, cellY) && roll(entry.chance) && entry.kind == static_cast<int>(type)) {
            largest = std::max(largest, entry.value);
        }
    }
    return largest;
}

/// Calls `visit(land, up, value)` for each terrain modifier of that kind on the general's cell.
template <class Visit>
void forEachTerrainModifier(const HistoryActor& target, int kind, Visit visit) {
    for (Side side : {Side::Own, Side::Friend, Side::Enemy}) {
        forEachCasterOf(side, target, [&](HistoryActor& caster, bool sameCamp) {
            const Json::Value record = caster.getTotalRangeEffectC(kind, sameCamp, target.x, target.y);
            if (!record.isObject() || record.empty()) return;
            visit(js::getInt(record, "land"), js::getInt(record, "up"), js::getInt(record, "value"));
        });
    }
}

}  // namespace

std::vector<RangeEffect>* HistoryActor::getRangeEffectListByType(int kind, bool flag) {
    // Each run is a block of consecutive kinds that starts at its first number, and the offset
    // selects the list. Kind StateCode::Blind + 2, for example, gives the third list of
    // inflictState or cureState. A kind outside the runs falls through to the switch.
    const std::pair<int, RangeEffectLists::SixLists*> runs[] = {
        {0, flag ? &auras.ability : &auras.enemyAbility},
        {StateCode::Blind, flag ? &auras.inflictState : &auras.cureState},
        {RangeKind::RoundAreaOwn, &auras.roundAreaOwn},
        {RangeKind::RoundAreaOther, &auras.roundAreaOther},
    };
    for (const auto& [first, lists] : runs) {
        if (kind >= first && kind - first < std::ssize(*lists)) return &(*lists)[kind - first];
    }
    switch (kind) {
        case RangeKind::HpRegen: return &auras.rangeEffects957;
        case RangeKind::MpRegen: return &auras.rangeEffects958;
        case RangeKind::StepCost: return &auras.rangeEffects959;
        case RangeKind::Damage: return &auras.rangeEffects960;
        case RangeKind::PercentHarm: return &auras.rangeEffects973;
        case RangeKind::FlatHarm: return &auras.rangeEffects974;
        case RangeKind::AttackArea: return flag ? nullptr : &auras.enemyRangeEffects975;
        case RangeKind::GeneralDamage: return &auras.rangeEffects984;
        default: return nullptr;
    }
}

// Serves the kinds whose entries carry JSON. Several of them exist for one value of the flag
// alone; the other value gives null, which getTotalRangeEffectByListC accepts.
std::vector<RangeEffect2>* HistoryActor::getRangeEffectListByType2(int kind, bool flag) {
    switch (kind) {
        case RangeKind::BlockedTypes: return flag ? nullptr : &auras.rangeEffects976;
        case RangeKind::BestTerrainModifier: return flag ? &auras.enemyRangeEffects977 : &auras.rangeEffects977;
        case RangeKind::SummedTerrainModifier: return flag ? &auras.enemyRangeEffects978 : &auras.rangeEffects978;
        case RangeKind::Protection: return flag ? &auras.rangeEffects980 : nullptr;
        case RangeKind::BlockedTypesAfterAction: return flag ? nullptr : &auras.rangeEffects981;
        case RangeKind::JobBonus: return flag ? &auras.rangeEffects982 : nullptr;
        case RangeKind::Guard: return flag ? &auras.rangeEffects983 : nullptr;
        default: return nullptr;
    }
}

// Adds up the covering entries whose roll succeeds, with their signs: 10 and -4, both certain,
// give 6. Entries out of reach are not rolled.
int HistoryActor::getTotalRangeEffectByList(const std::vector<RangeEffect>* list, int cellX, int cellY) {
    if (!list) return 0;
    int sum = 0;
    for (const RangeEffect& entry : *list) {
        if (covers(*this, entry.area, cellX, cellY) && roll(entry.chance)) sum += entry.value;
    }
    return sum;
}

int HistoryActor::getTotalRangeEffectByListA(const std::vector<RangeEffect>* list, int cellX, int cellY) {
    return largestOfType(*this, list, Effect::AbilityAura, cellX, cellY);
}

int HistoryActor::getTotalRangeEffectByListB(const std::vector<RangeEffect>* list, int cellX, int cellY) {
    return largestOfType(*this, list, Effect::AllAbilitiesAura, cellX, cellY);
}

Json::Value HistoryActor::getTotalRangeEffectByListC(const std::vector<RangeEffect2>* list, int cellX, int cellY) {
    if (!list) return 0;
    Json::Value merged;
    for (const RangeEffect2& entry : *list) {
        if (!covers(*this, entry.area, cellX, cellY)) continue;
        // Here value is either the marker kReplaces or a chance. A replacing entry needs no roll
        // and discards what was gathered before it, so the order of the list matters.
        if (entry.value == RangeEffect2::kReplaces) {
            merged = entry.param;
        } else if (roll(entry.value)) {
            for (const Json::Value& element : entry.param) {
                // The array is created only once there is an element to add, so an empty param
                // leaves the result as it was. A replaced value that is not an array gives way to
                // a new array at this point.
                if (!merged.isArray()) merged = Json::arrayValue;
                merged.append(element);
            }
        }
    }
    return merged;
}

int HistoryActor::getTotalRangeEffect(int kind, bool flag, int cellX, int cellY) {
    return battleState != Presence::OnField
               ? 0
               : getTotalRangeEffectByList(getRangeEffectListByType(kind, flag), cellX, cellY);
}

int HistoryActor::getTotalRangeEffectA(int kind, bool flag, int cellX, int cellY) {
    return battleState != Presence::OnField
               ? 0
               : getTotalRangeEffectByListA(getRangeEffectListByType(kind, flag), cellX, cellY);
}

int HistoryActor::getTotalRangeEffectB(int kind, bool flag, int cellX, int cellY) {
    return battleState != Presence::OnField
               ? 0
               : getTotalRangeEffectByListB(getRangeEffectListByType(kind, flag), cellX, cellY);
}

Json::Value HistoryActor::getTotalRangeEffectC(int kind, bool flag, int cellX, int cellY) {
    // Off the field the null list yields the number 0, whereas a list without a covering entry
    // yields a JSON null. Callers have to cope with both, as forEachTerrainModifier does with its
    // isObject test.
    return getTotalRangeEffectByListC(
        battleState != Presence::OnField ? nullptr : getRangeEffectListByType2(kind, flag), cellX, cellY);
}

void HistoryActor::accumulateTotalStateRangeEffects(StateRangeEffects* totals, bool flag, int cellX, int cellY) {
    for (int code = StateCode::Blind; code <= StateCode::Coma; ++code) {
        // Adds to what totals already holds, so one struct can collect several casters; the caller
        // clears it. Slot 0 belongs to StateCode::Blind.
        totals->totals[code - StateCode::Blind] += getTotalRangeEffect(code, flag, cellX, cellY);
    }
}

int HistoryActor::getEnemyRangeEffect(int kind, bool flag) {
    if (!history->inBattle()) return 0;
    int strongest = 0;
    forEachCaster(*this, [&](HistoryActor& caster, bool sameCamp) {
        // Compares whole totals per opponent, not single entries. Starting from 0 means that a
        // negative total counts as no effect.
        if (!sameCamp) strongest = std::max(strongest, caster.getTotalRangeEffect(kind, flag, x, y));
    });
    return strongest;
}

int HistoryActor::getActorLandInfo(short land) {
    const int tenths = qvData->dicJobTerrain[jobId][land];
    // A code may name the land in two ways: by the type in the map terrain table, or by the land's
    // index plus one.
    const auto namesLand = [&](int code) { return code == qvData->mapTerrain[land].type || code == land + 1; };

    int percent = tenths * 10;
    if (const IntMap values = getPairMapDefineByTypeId(SEID_EFFECT_FLAG::TerrainValue); !values.empty()) {
        for (const auto& [code, value] : values) {
            // Matching values can only raise the job's own rating. A rating of 11 tenths is 110
            // percent; a value of 105 leaves it there and 130 replaces it.
            if (code == kEveryLand || namesLand(code)) percent = std::max(percent, value);
        }
    } else if (effects.terrainSeid != 0) {
        const int code = qvData->dicSeid.rowOrEmpty(effects.terrainSeid).special_effe[0];
        // The comparison is in whole tenths: against a rating of 11, an effect of 115 becomes 11
        // and is returned as 115, while 109 becomes 10 and loses to the plain 110.
        if ((code == kEveryLand || namesLand(code)) && effects.terrainEffect / 10 >= tenths)
            return effects.terrainEffect;
        if (!namesLand(code) && effects.anyTerrainEffect / 10 >= tenths) return effects.anyTerrainEffect;
    }
    return percent;
}

int HistoryActor::addRealAbility(int index, int base) {
    constexpr int kLeastPercent = -90, kMostPercent = 900;
    // Unless auras add up, only the best of each friendly type and the worst of the opponents count.
    int sum = 0, bestSingle = 0, bestForAll = 0, worst = 0;
    forEachCaster(*this, [&](HistoryActor& caster, bool sameCamp) {
        if (modConst->ENABLE_RANGE_EFFECT_ADDED != 0) {
            sum += caster.getTotalRangeEffect(index, sameCamp, x, y);
        } else if (sameCamp) {
            bestSingle = std::max(bestSingle, caster.getTotalRangeEffectA(index, true, x, y));
            bestForAll = std::max(bestForAll, caster.getTotalRangeEffectB(index, true, x, y));
        } else {
            worst = std::min(worst, caster.getTotalRangeEffect(index, false, x, y));
        }
    });
    // The result is the amount to add, not the new ability. With a base of 200, a best single aura
    // of 20, a best general one of 10 and a worst opposing one of -15, the percent is 15 and the
    // result 30. The 64-bit product keeps large bases from overflowing.
    const int percent = std::clamp(sum + bestSingle + bestForAll + worst, kLeastPercent, kMostPercent);
    return static_cast<int>(int64_t{base} * percent / 100);
}

int HistoryActor::changeRealAbility(int kind) {
    int last = 0;
    forEachCaster(*this, [&](HistoryActor& caster, bool sameCamp) {
        // The last caster with a nonzero total decides, so the result depends on the order in
        // which forEachCaster visits them.
        if (const int total = caster.getTotalRangeEffect(kind, sameCamp, x, y)) last = total;
    });
    return last;
}

std::map<int32_t, HistoryActor::IntMap> HistoryActor::changeLandRealAbility() {
    std::map<int32_t, IntMap> strongest;
    forEachTerrainModifier(*this, RangeKind::BestTerrainModifier, [&](int land, int up, int value) {
        int32_t& kept = strongest[land][up];
        // A stored 0 means that nothing has been kept yet. For raising modifiers the larger number
        // stays, for the others the smaller: 10 and 25 leave 25 in the first case and 10 in the
        // second.
        if (kept == 0 || (up == kRaises ? kept < value : kept > value)) kept = value;
    });
    return strongest;
}

HistoryActor::IntMap HistoryActor::addLandRealAbility() {
    IntMap net;
    forEachTerrainModifier(*this, RangeKind::SummedTerrainModifier,
                           [&](int land, int up, int value) { net[land] += up == kRaises ? value : -value; });
    return net;
}
