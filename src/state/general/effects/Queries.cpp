/*
 * Answers questions about the effects and auras that act on a general, and applies a few of them
 * to figures the caller passes in. Searches for an effect by id or by type share `hasEffect`,
 * which goes through the general's sources one after the other and stops at the first match.
 * Questions about auras share `forEachRecord`, which asks the casters for their record at the
 * target's position and hands the non-empty ones to a visitor. Fetching a record may involve a
 * roll, so it matters how often and for whom that is done.
 */
#include <algorithm>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "state/general/RangeKind.h"
#include "state/general/battle/Casters.h"
#include "state/general/effects/EffectRebuild.h"

namespace {

constexpr int kInPercent = 1;  ///< "type" of an aura's record

/// What is searched for among a general's effects. Rows that are not displayed escape each search in one place.
struct Search {
    // A pointer to member lets one search compare either the `seid` or the `type` of a row.
    int16_t Seid::*field;
    int wanted;
    // Concerns rows with `display` 0 in `ownSeids`: the search by seid finds them, the search by
    // type passes them over.
    bool findsHiddenOwn;
    // The same for the effects a replacement brings in, with the roles swapped: here the search by
    // type finds the hidden rows.
    bool findsHiddenReplacement;
};

// True if one source holds a matching effect. The order of the sources affects only how soon the
// search ends, but their tests differ: some ask for a non-zero seid, some respect replacements,
// some look at `display`.
bool hasEffect(const HistoryActor& actor, const Search& search) {
    const auto row = [](int id) -> const Seid& { return qvData->dicSeid.rowOrEmpty(id); };
    const auto isWanted = [&](int id) { return row(id).*search.field == search.wanted; };
    const auto inForce = [&](int id) {
        return isWanted(id) && !actor.checkSeidIsReplaced(id, SeidReplacement::kEffects);
    };
    // A row whose seid is 0 counts as empty and cannot match, not even when the wanted value is 0.
    const auto counts = [&](int id) { return row(id).seid != 0 && inForce(id); };
    // Unlike `counts`, this does not ask whether the id has been replaced.
    const auto inList = [&](const auto& ids, bool hiddenToo) {
        return std::ranges::any_of(
            ids, [&](int id) { return row(id).seid != 0 && isWanted(id) && (hiddenToo || row(id).display != 0); });
    };
    // An id of 0 ends the list: of {12, 0, 7} only 12 is examined. Without a 0 the whole list is.
    const auto beforeFirstGap = [&](const auto& ids) {
        return std::any_of(ids.begin(), std::ranges::find(ids, 0), counts);
    };
    const auto amongKeys = [&](const auto& map) {
        return std::ranges::any_of(map, [&](const auto& entry) { return counts(entry.first); });
    };
    // An empty slot holds item 0 and is ruled out before the item table is consulted. The effect's
    // id is the item's `power`.
    const auto fromItem = [&](const auto& slot) {
        return slot.second != 0 && counts(qvData->dicItem[slot.second].power);
    };

    // The hero's table row is used only while the general has no list of his own; one entry in
    // `ownSeids` is enough to hide the row completely.
    if (actor.ownSeids.empty() ? std::ranges::any_of(qvData->dicHero[actor.actorId].seid, counts)
                               : inList(actor.ownSeids, search.findsHiddenOwn)) {
        return true;
    }
    // Interim effects count only while `interimSeidRounds` has entries, even if ids are still
    // listed.
    if (!actor.interimSeidRounds.empty() && std::ranges::any_of(actor.interimSeids, inForce)) return true;
    if (std::ranges::any_of(actor.buffSeidTypes, [&](const auto& buff) { return inForce(buff.second); })) return true;
    if (beforeFirstGap(actor.learnedSeids)) return true;
    if (modConst->SEIDLIST_TO_ITEMLIST == 1 ? std::ranges::any_of(actor.seidItemList, fromItem)
                                            : beforeFirstGap(actor.seidList)) {
        return true;
    }
    if (amongKeys(actor.superConditionSeids) || amongKeys(actor.superConditionSeids2)) return true;
    // What a replacement brings in counts here whatever the kind of the replacement.
    const auto& replacement = actor.lasting.seidReplacement;
    return replacement && inList(replacement->seidafter, search.findsHiddenReplacement);
}

/// Calls `visit(caster, record)` for each general whose aura of that kind reaches the target.
template <class Visit>
void forEachRecord(const HistoryActor& target, int kind, Visit visit) {
    forEachCaster(target, [&](HistoryActor& caster, bool sameCamp) {
        // Most generals have no aura of the kind: an empty list rolls nothing and gives nothing.
        const auto* list = caster.getRangeEffectListByType2(kind, sameCamp);
        if (!list || list->empty()) return;
        const Json::Value record = caster.getTotalRangeEffectC(kind, sameCamp, target.x, target.y);
        // Visitors can rely on the record having content.
        if (record.size() > 0) visit(caster, record);
    });
}

bool listHolds(const Json::Value& list, int number) {
    return std::any_of(list.begin(), list.end(), [&](const Json::Value& entry) { return js::asInt(entry) == number; });
}

bool isTypeBlocked(const HistoryActor& target, int kind, int type) {
    constexpr int kEveryType = -1;
    // Without such an aura nothing is rolled either.
    if (!EffectRebuild::opponentsMayBlock(target)) return false;
    bool found = false;
    forEachRecord(target, kind, [&](HistoryActor&, const Json::Value& types) {
        // The visit goes on after a match, so the remaining casters still have their records
        // fetched.
        found = found || listHolds(types, type) || listHolds(types, kEveryType);
    });
    // Type 0 is not blocked even by an aura on every type. It is ruled out only after the visit,
    // so asking about it fetches the same records as asking about another type.
    return found && type != 0;
}

/// Counts from 1; null for any other number.
int* pickTotal(int ability, const std::array<int*, 6>& totals) {
    return ability >= 1 && ability <= std::ssize(totals) ? totals[ability - 1] : nullptr;
}

}  // namespace

bool HistoryActor::checkSeidIsExist(int seid) {
    return hasEffect(*this,
                     {.field = &Seid::seid, .wanted = seid, .findsHiddenOwn = true, .findsHiddenReplacement = false});
}

bool HistoryActor::checkSeidTypeIsExist(int type) {
    return hasEffect(*this,
                     {.field = &Seid::type, .wanted = type, .findsHiddenOwn = false, .findsHiddenReplacement = true});
}

// Without a replacement, or with one of another kind, nothing counts as replaced. Skills are
// listed from 1 while `id` counts from 0, so skill 4 is looked up as 5; effect ids are compared as
// they are.
bool HistoryActor::checkSeidIsReplaced(int id, int kind) const {
    const auto& replacement = lasting.seidReplacement;
    return replacement && replacement->type == kind &&
           std::ranges::count(replacement->seidbefore, kind == SeidReplacement::kSkills ? id + 1 : id) > 0;
}

// An entry of -1 or more in either map suppresses the effect; a missing entry or one of -2 or less
// does not.
bool HistoryActor::checkSeidIsConditioned(int seid) const {
    const auto suppresses = [&](const IntMap& states) {
        const auto entry = states.find(seid);
        return entry != states.end() && entry->second >= -1;
    };
    return suppresses(superConditionMinusSeids) || suppresses(superConditionMinusSeids2);
}

bool HistoryActor::checkSeidIsInvalid(int type) {
    return isTypeBlocked(*this, RangeKind::BlockedTypes, type);
}

bool HistoryActor::checkSeidIsInvalid2(int type) {
    return isTypeBlocked(*this, RangeKind::BlockedTypesAfterAction, type);
}

// The first number is passed on by itself and the rest become the list of types: {3, 41, 42} gives
// 3 and [41, 42]. An effect without numbers adds nothing, and calling this twice for one effect
// adds two entries.
void HistoryActor::addInvalidSeid(int seid) {
    const NumberList& numbers = qvData->dicSeid.rowOrEmpty(seid).special_effe;
    if (numbers.empty()) return;
    Json::Value types = Json::arrayValue;
    for (int i = 1; i < numbers.size(); ++i) types.append(numbers[i]);
    auras.rangeEffects981.emplace_back(numbers[0], std::move(types), RangeEffect2::kAlways, 0);
}

// Counts generals of the chosen sides in the area around this one, who is not left out if his own
// cell belongs to it. `areaId` counts from 1, the area passed to `canRangeEffect` from 0. An
// unknown kind gives 0.
int HistoryActor::checkActorNumberAround(int kind, int areaId) {
    enum { kOwn, kFriends, kEnemies, kOwnAndFriends, kEnemiesAndFriends, kEverybody };
    const auto near = [&](const ActorList& list) {
        return static_cast<int>(std::ranges::count_if(list, [&](const HistoryActor* other) {
            return other->battleState != Presence::OffField &&
                   qvData->canRangeEffect(areaId - 1, x, y, other->x, other->y);
        }));
    };
    switch (kind) {
        case kOwn: return near(history->battle_own);
        case kFriends: return near(history->battle_friend);
        case kEnemies: return near(history->battle_enemy);
        case kOwnAndFriends: return near(history->battle_own) + near(history->battle_friend);
        case kEnemiesAndFriends: return near(history->battle_enemy) + near(history->battle_friend);
        case kEverybody: return near(history->battle_own) + near(history->battle_friend) + near(history->battle_enemy);
        default: return 0;
    }
}

// The map has exactly one entry. Without protection its key is null and its record a null value,
// so the caller must test the key before using it.
std::map<HistoryActor*, Json::Value> HistoryActor::checkActorIsInLambsRespite() {
    HistoryActor* protector = nullptr;
    Json::Value chosen;
    forEachRecord(*this, RangeKind::Protection, [&](HistoryActor& caster, const Json::Value& record) {
        const int64_t value = js::getInt(record, "value");
        // The product is formed in 64 bits: 30 percent of a base of 250 gives 75.
        const int64_t amount = js::getInt(record, "type") == kInPercent ? value * GetBaseHp() / 100 : value;
        if (protector && amount <= js::getInt(chosen, "value")) return;
        protector = &caster;
        chosen = record;
    });
    return {{protector, chosen}};
}

// Sums what the matching auras give; `base` is the figure their percentages refer to. With a base
// of 200, an aura of 10 percent and a fixed one of 5 give 25.
int HistoryActor::checkActorIsInType516(int status, int base) {
    int bonus = 0;
    forEachRecord(*this, RangeKind::JobBonus, [&](HistoryActor&, const Json::Value& record) {
        const int code = js::getInt(record, "status"), value = js::getInt(record, "value");
        if (code != status && code != AbilityCode::All) return;
        // The aura lists jobs from 1 while `jobId` counts from 0, so job 4 is found as 5.
        if (!listHolds(js::getArray(record, "seidOccuList"), jobId + 1)) return;
        bonus += js::getInt(record, "type") == kInPercent ? value * base / 100 : value;
    });
    return bonus;
}

// One record for each guarding caster, and an empty map if there is none. The map is ordered by
// pointer, so walking through it does not follow the order in which the casters were visited.
std::map<HistoryActor*, Json::Value> HistoryActor::checkActorIsInType517() {
    std::map<HistoryActor*, Json::Value> guards;
    forEachRecord(*this, RangeKind::Guard,
                  [&](HistoryActor& caster, const Json::Value& record) { guards[&caster] = record; });
    return guards;
}

// Returns a copy, and a flag that is not set gives an empty map without being created.
HistoryActor::IntMap HistoryActor::getPairMapDefineByTypeId(SEID_EFFECT_FLAG flag) const {
    const auto values = effects.effectFlags.find(flag);
    return values == effects.effectFlags.end() ? IntMap{} : values->second;
}

// The effects take their fixed cut one after the other and never push the damage below 0: 30 with
// cuts of 20 and 25 becomes 10, then 0. The list is filled by `keepInContainer`.
void HistoryActor::generateSeid_new_defend(int& damage, int kind) {
    constexpr int kEveryKind = 2;
    for (int seid : effects.seid1498List) {
        if (damage == 0) return;
        const NumberList& numbers = qvData->dicSeid.rowOrEmpty(seid).special_effe;
        if (numbers[0] == kind || numbers[0] == kEveryKind) damage = std::max(damage - numbers[1], 0);
    }
}

// Keeps the largest value for the ability, where the second version adds them up. Abilities 1 to 6
// address a1 to a6, and another number changes nothing.
void HistoryActor::handleDebuffBravelyAttack(int, int ability, int value, int& a1, int& a2, int& a3, int& a4, int& a5,
                                             int& a6) {
    if (int* total = pickTotal(ability, {&a1, &a2, &a3, &a4, &a5, &a6})) *total = std::max(*total, value);
}

void HistoryActor::handleDebuffBravelyAttack2(int, int ability, int value, int& a1, int& a2, int& a3, int& a4, int& a5,
                                              int& a6) {
    if (int* total = pickTotal(ability, {&a1, &a2, &a3, &a4, &a5, &a6})) *total += value;
}

void HistoryActor::clearAcquisitionSeid() {
    constexpr int kNever = 0, kSparesOwnSide = 3;
    const int rule = modConst->delete_72_stunts;
    // Value 0 switches the clearing off, 3 clears everyone but the own side, and other values
    // clear everyone.
    if (rule == kNever || (rule == kSparesOwnSide && side == Side::Own)) return;
    // The slots are zeroed, not removed, so the list keeps its length; `hasEffect` stops at the
    // first 0 and finds nothing there.
    std::ranges::fill(learnedSeids, 0);
}
