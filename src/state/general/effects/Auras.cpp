/*
 * Handles effect types that act on an area or on other generals. castRangeEffect picks a case by
 * type and lays the numbers of v_ out as an entry in one of the caster's aura lists; the helpers
 * spread an entry over six parallel lists or turn numbers into a Json record. A few cases set
 * states or areas, or write into the opponents' temporary effects instead. A type handled here
 * yields true, which ends the search in run, even when a condition left nothing to do.
 */
#include "data/codes/AbilityCode.h"
#include "data/codes/StateCode.h"
#include "platform/engine/base/Geometry.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/general/effects/EffectApplication.h"
#include "state/general/effects/EffectRebuild.h"

namespace {

constexpr int kCertain = 100;
constexpr int kSurroundingCells = 2;  ///< area id + 1 of the eight cells around the caster

/// The six lists stand for the codes from `firstCode` on.
void addByCode(RangeEffectLists::SixLists& lists, int code, int firstCode, int everyCode, const RangeEffect& entry) {
    // With firstCode 10 and everyCode 99, code 12 puts the entry into lists[2] alone, code 99 into
    // each list and code 40 into none.
    for (int i = 0; i < std::ssize(lists); ++i) {
        if (code == firstCode + i || code == everyCode) lists[i].push_back(entry);
    }
}

void setRoundArea(std::array<int32_t, 6>& areas, int code, int area) {
    // The order matters: a code's place here is its index in the area arrays.
    constexpr int kCodes[] = {AbilityCode::Power, AbilityCode::Defence, AbilityCode::Intelligence,
                              AbilityCode::Burst, AbilityCode::Fortune, AbilityCode::Movement};
    for (size_t i = 0; i < areas.size(); ++i) {
        if (kCodes[i] == code) areas[i] = area;
    }
}

/// An array of the numbers from `first` on; null when there are none.
Json::Value numbersFrom(const NumberList& numbers, int first) {
    Json::Value list;
    for (int i = first; i < numbers.size(); ++i) list.append(numbers[i]);
    return list;
}

/// An object of the first numbers under these keys.
Json::Value recordOf(const NumberList& numbers, std::initializer_list<const char*> keys) {
    Json::Value record;
    int i = 0;
    for (const char* key : keys) record[key] = numbers[i++];
    return record;
}

}  // namespace

bool EffectApplication::castRangeEffect() {
    RangeEffectLists& auras = actor_.auras;
    const int kind = static_cast<int>(type_);
    const auto addAura = [&](RangeEffectLists::List& list) -> RangeEffect& {
        return list.emplace_back(v_[1], v_[0], kCertain, 0);
    };
    // EffectRebuild checks the two lists filled through this, 976 and 981, to learn whether a
    // general casts a blocking aura.
    const auto addBlock = [&](RangeEffectLists::RecordList& list) {
        list.emplace_back(v_[0], numbersFrom(v_, 1), RangeEffect2::kAlways, 0);
    };
    const auto addRecord = [&](RangeEffectLists::RecordList& list, Json::Value record) {
        list.emplace_back(v_[0], std::move(record), RangeEffect2::kReplaces, 0);
    };

    switch (type_) {
        using enum Effect;
        case AbilityAura:
            addByCode(auras.ability, v_[0], AbilityCode::Power, AbilityCode::All, {v_[2], v_[1], kCertain, kind});
            break;
        case EnemyAbilityAura:
            // The amount is negated: a table value of 10 is stored as -10.
            addByCode(auras.enemyAbility, v_[0], AbilityCode::Power, AbilityCode::All, {v_[2], -v_[1], kCertain, 0});
            break;
        case AllAbilitiesAura:
            for (int i = 0; i < AbilityValues::kCount; ++i) {
                auras.ability[i].emplace_back(kSurroundingCells, v_[0], kCertain, kind);
            }
            break;
        case InflictStateAura:
            // The value 1 inflicts where -1 below cures; v_[1] is the chance here and v_[2] the
            // area.
            addByCode(auras.inflictState, v_[0], StateCode::Blind, StateCode::AllAbnormal, {v_[2], 1, v_[1], 0});
            break;
        case CureStateAura:
            addByCode(auras.cureState, v_[0], StateCode::Blind, StateCode::AllAbnormal, {v_[2], -1, v_[1], 0});
            break;

        case HpRegenAura:
            // The list gains an entry for each such effect, while the id field keeps just the last
            // one applied.
            actor_.lasting.seid355Id = seid_;
            addAura(auras.rangeEffects957);
            break;
        case MpRegenAura:
            actor_.lasting.seid356Id = seid_;
            addAura(auras.rangeEffects958);
            break;
        case SlowEnemiesAura: auras.rangeEffects959.emplace_back(kSurroundingCells, v_[0], kCertain, 0); break;
        case DamageAura: addAura(auras.rangeEffects960); break;
        case PercentHarmAura:
            actor_.effects.seid473Id = seid_;
            addAura(auras.rangeEffects973).setLimit(v_[2]);
            break;
        case FlatHarmAura:
            actor_.effects.seid474Id = seid_;
            addAura(auras.rangeEffects974).setLimit(v_[2]);
            break;
        // Area first, then value: the reverse of the order that addAura reads.
        case EnemyAttackAreaAura: auras.enemyRangeEffects975.emplace_back(v_[0], v_[1], kCertain, 0); break;
        case GeneralDamageAura: addAura(auras.rangeEffects984); break;

        case BlockEffectsAura: addBlock(auras.rangeEffects976); break;
        case BlockEffectsAfterAction:
            // The switch still ends in true, so no later family is tried for this type.
            if (!actor_.seid506Active) break;
            actor_.effects.seid506List.push_back(seid_);
            addBlock(auras.rangeEffects981);
            break;
        case ProtectiveArea:
            actor_.lasting.seid495Record =
                recordOf(v_, {"area", "type", "value", "allcount", "allcountsingle", "roundcount", "roundcountsingle"});
            addRecord(auras.rangeEffects980, actor_.lasting.seid495Record);
            break;
        case JobAreaBonus: {
            Json::Value record = recordOf(v_, {"area", "status", "type", "value"});
            // With the numbers 1, 2, 3, 40, 7, 9 the four keys take 1, 2, 3 and 40, and this list
            // becomes [7, 9].
            record["seidOccuList"] = numbersFrom(v_, 4);
            addRecord(auras.rangeEffects982, std::move(record));
            break;
        }
        case GuardArea: addRecord(auras.rangeEffects983, recordOf(v_, {"area", "type", "count"})); break;

        case RaiseAbilityArea:
            setRoundArea(actor_.effects.roundStateAreaOwn, v_[0], v_[1]);
            actor_.AddRoundAreaState(true);
            break;
        case LowerAbilityArea:
            setRoundArea(actor_.lasting.roundStateAreaOther, v_[0], v_[1]);
            actor_.AddRoundAreaState(false);
            break;
        case LockStates: lockStates(); break;
        case LimitEnemyAbilities: handToOpponents(); break;
        default: return false;
    }
    return true;
}

void EffectApplication::lockStates() {
    int first = v_[0], last = v_[0];
    if (v_[0] == AbilityCode::All) {
        first = StateCode::PowerLevel;
        last = StateCode::MovementLevel;
    } else if (v_[0] == StateCode::AllAbnormal) {
        first = StateCode::Blind;
        last = StateCode::HealReversal;
    }
    // A single code leaves first and last equal, so one state is set. A group code covers its
    // whole run, both ends included, which relies on the group's codes being consecutive.
    for (int i = 0; i <= last - first; ++i) actor_.setStateS8(first + i, -1);
}

void EffectApplication::handToOpponents() {
    constexpr int16_t kForGood = 9999;
    // An Interim source means that the effect was handed to this general as a temporary one: it
    // sets its own flag and passes nothing back to the other side.
    if (source_ == SEID_TYPE::Interim) {
        actor_.effects.effectFlags[SEID_EFFECT_FLAG::LimitEnemyAbilities][0] = seid_;
        logged_ = false;
        return;
    }

    const engine::Vec2 cell(actor_.x, actor_.y);
    const auto opposes = [&](HistoryActor* other) { return other->getGroup() != actor_.getGroup(); };
    for (HistoryActor* opponent : history->getActorsWithAttackID(History::kWholeField, cell, opposes)) {
        // An opponent that already holds the effect ends the whole walk, not just its own turn, so
        // a repeated rebuild of the caster stops here instead of asking for the opponents'
        // rebuilds again.
        if (std::ranges::count(opponent->interimSeids, seid_) > 0) {
            logged_ = false;
            return;
        }
        // Both lists are replaced together to keep effect and rounds paired; temporary effects
        // that the opponent held before are dropped.
        opponent->interimSeids = {static_cast<int16_t>(seid_)};
        opponent->interimSeidRounds = {kForGood};
        EffectRebuild::request(*opponent);
    }
}
