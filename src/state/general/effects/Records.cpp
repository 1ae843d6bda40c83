/*
 * Files effects whose numbers must stay together, or be gathered with those of other effects, in
 * the records, lists and maps of the general. Three methods each cover their own types and return
 * false for others: `keepRecord` stores whole records, `keepInContainer` adds to lists and maps,
 * and `followLink` passes effects on to skills, items or further effects. Numbers are read by
 * position, so an effect must bring as many as its case uses; `keepStealing` is the one that
 * compares the count beforehand.
 */
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/EffectValues.h"
#include "platform/engine/system/Log.h"
#include "state/HistoryActor.h"
#include "state/general/effects/EffectApplication.h"

namespace {

// Picks one half of interleaved pairs: {5, 1, 8, 2, 9} from index 1 gives {1, 2}. A start past the
// end gives an empty list.
std::vector<int32_t> everySecond(const NumberList& numbers, int first) {
    std::vector<int32_t> picked;
    for (int i = first; i < numbers.size(); i += 2) picked.push_back(numbers[i]);
    return picked;
}

/// Six settings, for the stacking kind a limit, then pairs of condition and effect.
SuperConditionRecord conditionRecord(const NumberList& v, bool stacks) {
    // Conditions and effects alternate from here on. Without a limit, v[6] is the first condition
    // and v[7] its effect; with one, v[6] is the limit and both move up by one. A last number
    // without a partner becomes a condition without an effect, leaving the two lists unequal in
    // length.
    const int firstPair = stacks ? 7 : 6;
    return {v[0],
            v[1] != 0,
            v[2],
            v[3],
            v[4],
            v[5],
            stacks ? v[6] : 0,
            everySecond(v, firstPair),
            everySecond(v, firstPair + 1)};
}

}  // namespace

bool EffectApplication::keepRecord() {
    ActorEffects& e = actor_.effects;
    switch (type_) {
        using enum Effect;
        case CrowdBonus: e.crowdBonusRecord = {v_[0], v_[1], v_[2], v_[3], v_[4]}; break;
        case ResistDamage: e.seid494Record = {v_[0], v_[1], v_[2], v_[3]}; break;
        // A later effect of this type replaces the record, while the stacking type below keeps one
        // record for each effect id, so that different effects stand side by side and a repeated
        // one does not double.
        case Conditional: e.superConditionRecord = conditionRecord(v_, false); break;
        case StackingConditional: e.superConditionRecords2[seid_] = conditionRecord(v_, true); break;
        case Surround: e.seid534Record = {v_[0], v_[1], v_[2], v_[3], v_[4], v_[5], v_[6]}; break;
        // Each application adds an entry, so the same effect applied twice is listed twice.
        case PathBonus: e.pathBonusRecords.push_back({v_[0], v_[1], v_[2], v_[3]}); break;
        case OverkillSplash: e.seid537Records.push_back({v_[0], v_[1], v_[2]}); break;
        // The type counts as handled even if `keepStealing` turns the effect away because of its
        // count of numbers.
        case StealAbility: keepStealing(); break;
        case IsolatedBonus:
        case WoundedBonus:
        case TurnBonusPower: keepSummedBonus(); break;
        default: return false;
    }
    return true;
}

void EffectApplication::keepStealing() {
    // Indices 0 to 9 are read below, so an effect with an unexpected count is turned away before
    // anything is stored.
    if (v_.size() != valuesRead(type_)) {
        engine::log::warn("seid {} type 480 effe num != {}", seid_, valuesRead(type_));
        logged_ = false;
        return;
    }
    // Negative caps are raised to 0, while the other numbers are taken as they are. The kinds and
    // the mode are narrowed to 16 bits and must fit.
    actor_.effects.stolenSeids.push_back({.seid = seid_,
                                          .attackKind = static_cast<int16_t>(v_[0]),
                                          .targetKind = static_cast<int16_t>(v_[1]),
                                          .property = v_[2],
                                          .mode = static_cast<int16_t>(v_[3]),
                                          .amount = v_[4],
                                          .maxTimes = v_[5],
                                          .capPerTake = std::max(v_[6], 0),
                                          .totalCap = std::max(v_[7], 0),
                                          .rounds = v_[8],
                                          .giveBack = v_[9]});
}

/// SEID_CAN_SUM says how several effects of one of these types combine.
void EffectApplication::keepSummedBonus() {
    using namespace BonusSumming;
    const int mode = modConst->SEID_CAN_SUM;
    ActorEffects& e = actor_.effects;

    if (type_ == Effect::TurnBonusPower) {
        // The id of the last effect is kept in every mode; the mode decides only whether sums are
        // kept besides.
        e.turnBonusSeid = seid_;
        if (mode == kBestPerAbility) {
            // The two maxima are independent: second and third numbers of 5 and 2, then 3 and 4,
            // leave 5 and 4.
            keepLarger(e.turnBonusSumOwn, v_[1]);
            keepLarger(e.turnBonusSumOther, v_[2]);
        }
        // Keyed by effect id, so a repeated effect overwrites its entry and does not count twice.
        if (mode == kEachCounts) e.turnBonusSeids[seid_] = v_[1];
        return;
    }

    // The two remaining types follow the same steps and differ only in the fields they fill; the
    // references below write straight into the general's effects.
    const bool isolated = type_ == Effect::IsolatedBonus;
    int16_t& kept = isolated ? e.isolatedBonusSeid : e.woundedBonusSeid;
    auto& sums = isolated ? e.isolatedBonusSums : e.woundedBonusSums;
    // Only when the best one counts does the kept effect defend its place, and a tie leaves it
    // there: with 10 kept, another 10 is ignored and 15 takes over. Just the id is stored, so the
    // kept value is read from the table again. In the other modes the last effect wins.
    if (mode != kBestCounts || kept == 0 || qvData->dicSeid.rowOrEmpty(kept).special_effe[1] < v_[1]) kept = seid_;
    // The map is keyed by the first number in this mode but by effect id in the next, so whoever
    // reads it must know the mode.
    if (mode == kBestPerAbility) keepLarger(sums[v_[0]], v_[1]);
    if (mode == kEachCounts) sums[seid_] = v_[1];
}

bool EffectApplication::keepInContainer() {
    ActorEffects& e = actor_.effects;
    const auto addTriple = [&](EffectTriples& triples) {
        // The entries of all effects are gathered, but the id is that of the last one.
        triples.id = seid_;
        triples.entries.push_back({v_[0], v_[1], v_[2]});
    };
    // The numbers from `firstKey` on are keys. With 1, the first number is the value for the keys
    // behind it; with 0, every number is a key. A later effect overwrites the value of a key they
    // share.
    const auto setForEach = [&](ActorEffects::ValueMap& map, int firstKey, int value) {
        for (int i = firstKey; i < v_.size(); ++i) map[v_[i]] = value;
    };
    const auto addToPair = [&](ActorEffects::PairMap& map) {
        // `try_emplace` leaves an existing key alone, so the first numbers add up while the second
        // stays that of the first effect: {3, 10, 5} and then {3, 20, 8} give key 3 the pair 30
        // and 5.
        map.try_emplace(v_[0], 0, v_[2]).first->second.first += v_[1];
    };

    switch (type_) {
        using enum Effect;
        // These lists hold ids without their numbers, which a user looks up by id, as
        // `generateSeid_new_defend` does for `seid1498List`. A repeated effect is listed again.
        case FlatAbilityTransfer: e.seid441List.push_back(seid_); break;
        case PercentAbilityTransfer: e.seid442List.push_back(seid_); break;
        case KillStack: e.seid448List.push_back(seid_); break;
        case AbilityComparison:
        case LateAbilityComparison: e.seid450List.push_back(seid_); break;
        case JobDamage: e.seid498List.push_back(seid_); break;
        case JobDamageCut: e.seid499List.push_back(seid_); break;
        case ResistJobDamage: e.seid1498List.push_back(seid_); break;
        case NeighbourCondition: e.seid504List.push_back(seid_); break;
        case BonusAgainstStates: e.seid508List.push_back(seid_); break;
        case LastStandTrigger: e.seid509List.push_back(seid_); break;
        case CountedKillStack: e.seid566List.push_back(seid_); break;
        // Both lists grow together, so equal positions belong to the same effect.
        case CriticalMultiplier:
            e.seid468Id = seid_;
            e.seid468Values0.push_back(v_[0]);
            e.seid468Values1.push_back(v_[1]);
            break;

        case PercentRoundGrowth: addTriple(e.seid471); break;
        case FlatRoundGrowth: addTriple(e.seid472); break;
        case BestStatePercentBonus: addTriple(e.seid475); break;
        case BestStateFlatBonus: addTriple(e.seid476); break;
        case StatePercentBonus: addTriple(e.seid501); break;
        case StateFlatBonus: addTriple(e.seid502); break;

        // This goes into `lasting`, whereas the other cases here fill `effects`.
        case TerrainMoveCost: keepSmallestNonZero(actor_.lasting.seid321Map[v_[0]], v_[1]); break;
        case Engagement: keepLarger(e.seid479Map[v_[0]], v_[1]); break;
        case TriggerSkill: e.seid522Map[seid_] = v_[0]; break;
        case StateTrigger: setForEach(e.seid523Map, 1, v_[0]); break;
        case StatesEachRound: setForEach(e.seid527Map, 1, v_[0]); break;
        case Immunities: setForEach(e.seid529Set, 0, 1); break;
        case SkillTypeImmunity: setForEach(e.seid542Set, 0, 1); break;
        case PairedAttack: e.seid533Map[v_[0]] += v_[1]; break;
        case SupportAttack: e.seid538Map[v_[0]] += v_[1]; break;
        case SupportCounter: e.seid539Map[v_[0]] += v_[1]; break;
        case SupportSkill: e.seid540Map[v_[0]] += v_[1]; break;
        case GeneralDamageAgainstState: e.seid553Map[v_[0]] += v_[1]; break;
        case DeadlyDamageAgainstState: e.seid554Map[v_[0]] += v_[1]; break;
        case GeneralDamageAgainstSlow: e.seid555Map[v_[0]] += v_[1]; break;
        case DeadlyDamageAgainstSlow: e.seid556Map[v_[0]] += v_[1]; break;
        case CounterStates: addToPair(e.seid512Map); break;
        case DamageFromAbility: addToPair(e.seid561Map); break;
        default: return false;
    }
    return true;
}

/// Effects that point at skills, items or other effects.
bool EffectApplication::followLink() {
    ActorEffects& e = actor_.effects;
    switch (type_) {
        using enum Effect;
        case SkillReinforce:
            // The field remembers only the last effect, while the call is made for each of them.
            e.seid303Id = seid_;
            actor_.AddSkillReinforce(seid_);
            break;
        case SkillWeaken:
            e.seid304Id = seid_;
            actor_.AddSkillWeaken(seid_);
            break;
        case SkillAssistHit:
            e.seid311Value = 1;
            actor_.AddSkillAssistHit(seid_);
            break;
        case SkillAssistDefence:
            e.seid312Value = 1;
            actor_.AddSkillAssistDefence(seid_);
            break;
        case SkillMustDefence:
            e.seid371Value = 1;
            actor_.AddSkillMustDefence(seid_);
            break;
        case EquipmentLevelBonus:
            for (HistoryGood* item : {&actor_.weapon, &actor_.coat}) {
                // Only the weapon and the coat are considered, and only if `isNormalGood` accepts
                // them.
                if (item->isNormalGood()) item->setGoodAddLevel(seid_);
            }
            break;
        case ExtraItemTypes: actor_.SetcanUseGoodId2(seid_); break;
        case ReplaceEffects: {
            // Behind two settings come pairs of old and new effect: {0, 1, 10, 20, 11, 21} puts 20
            // in place of 10 and 21 in place of 11.
            SeidReplacement record{v_[0], v_[1], everySecond(v_, 2), everySecond(v_, 3)};
            // This has to run before the record is moved away, since the move takes its lists
            // along. Meanwhile `lasting` still holds the previous replacement, which is then
            // overwritten: a general has one at a time.
            for (int replacement : record.seidafter) applyNamed(replacement, SEID_TYPE::Replacement, 1);
            actor_.lasting.seidReplacement = std::move(record);
            break;
        }
        case ItemLinked:
            for (int i = 0; i + 1 < v_.size(); i += 2) {
                // The numbers are pairs of item and effect, and a last one without a partner is
                // ignored. The linked effect is applied with the source and level of this one, and
                // `getSpecialAbility` follows only if that succeeded.
                if (actor_.checkItemOnHero(v_[i]) && applyNamed(v_[i + 1], source_, level_)) {
                    actor_.getSpecialAbility(v_[i + 1]);
                }
            }
            break;
        default: return false;
    }
    return true;
}
