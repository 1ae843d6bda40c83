#pragma once

#include <array>
#include <cstdint>

#include "battle/ai/ActionGain.h"
#include "data/ChessData.h"
#include "data/codes/AbilityCode.h"
#include "data/codes/StateCode.h"
#include "platform/engine/system/Random.h"
#include "state/History.h"
#include "state/HistoryActor.h"

/// The vocabulary that the predicted and the real outcome share. Nothing here allocates.
namespace outcome {

using Flag = SEID_EFFECT_FLAG;
/// A level or a state that an outcome changes.
using Change = int32_t ActionSingleGain::*;

namespace JobType {
enum Value : int { Ranged = 922, Caster = 923, Versatile = 924, Any = 929 };
}

namespace Facing {
enum Value : int { Up, Right, Down, Left };
}

/// The `HitType::count` of an area that takes in the whole map.
constexpr int kWholeMap = -1;
constexpr int kAnySkillType = 999;
constexpr int kAnyLand = 979;

/// By ability index, with movement last.
constexpr std::array<Change, 6> kLevelChanges = {
    &ActionSingleGain::attackLevelChange,  &ActionSingleGain::intelligenceLevelChange,
    &ActionSingleGain::defenceLevelChange, &ActionSingleGain::burstLevelChange,
    &ActionSingleGain::fortuneLevelChange, &ActionSingleGain::movementLevelChange};

/// In the order of the state codes, with weakness last.
constexpr std::array<Change, 8> kStateChanges = {
    &ActionSingleGain::blindnessChange,    &ActionSingleGain::confusionChange, &ActionSingleGain::poisonChange,
    &ActionSingleGain::paralysisChange,    &ActionSingleGain::spellSealChange, &ActionSingleGain::comaChange,
    &ActionSingleGain::healReversalChange, &ActionSingleGain::weaknessChange};

constexpr Change stateChange(int abnormalState) {
    return kStateChanges[abnormalState - StateCode::Blind];
}

// ---- Numbers

inline int rollPercent() {
    return engine::Random::below(100);
}

inline void addPercent(int64_t& value, int64_t percent) {
    value += value * percent / 100;
}

/// Effects name what they apply to as a `SourceKind`.
constexpr bool appliesTo(int named, int sourceKind) {
    return named == SourceKind::Any || named == sourceKind;
}

// ---- Special effects

/// The numbers of an effect that a general holds by id. Null for none; an unknown id is also reported.
const NumberList* effectNumbers(const HistoryActor& holder, int seid);
/// The numbers of the effect behind a buff; all 0 without one.
const NumberList& buffNumbers(ACTOR_BUFF buff);
/// Empty when the general lacks the flag.
const ActorEffects::ValueMap& flagValues(const HistoryActor& general, Flag flag);
/// What the target's resistance leaves of a percentage; never below 0.
int resisted(int percent, const HistoryActor* target, Flag resistance);

/// Calls `visit` with the numbers of every listed effect of one type.
template <class Visit>
void forEachOfType(const NumberList& seids, Effect type, Visit visit) {
    for (const int seid : seids) {
        const Seid* row = qvData->dicSeid.row(seid);
        if (row && row->type == static_cast<int>(type)) visit(row->special_effe);
    }
}

int sumOfFirstNumbers(const NumberList& seids, Effect type);

const NumberList& weatherEffects();
const NumberList& timeEffects();
const NumberList& formationEffects();

// ---- Generals

inline DPoint cellOf(const HistoryActor& general) {
    return {general.x, general.y};
}

int distance(DPoint a, DPoint b);
int distance(const HistoryActor& a, const HistoryActor& b);
bool areOpposing(const HistoryActor& a, const HistoryActor& b);
/// An abnormal state, or any of them for `StateCode::AllAbnormal`. Other codes never hold.
bool suffers(const HistoryActor& general, int stateCode);
/// Confused, blind or in a coma: every blow lands.
bool isHelpless(const HistoryActor& general);
/// Of the job and the equipment.
int movementOf(const HistoryActor& general);
/// The ability, movement, HP or MP that an `AbilityCode` names; 0 for any other code.
int64_t valueOf(HistoryActor& general, int abilityCode);
const OccupationType& jobClassOf(const HistoryActor& general);
/// Those of the class that starts with the general's initial job.
const NumberList& initialJobTypes(const HistoryActor& general);

constexpr bool isAbilityCode(int code) {
    return code >= AbilityCode::Power && code <= AbilityCode::Fortune;
}

/// Whether a bonus "while in a state" (types 475, 476, 501, 502) raises the general's damage now.
bool stateBonusHolds(const HistoryActor& general, const EffectTriple& entry);
int largestStateBonus(const HistoryActor& general, const EffectTriples& bonuses);

/// The blow of a counter, from what it would take as an attack: less under the older style of figures, more by the
/// counterer's follow-up bonus as far as the victim does not resist it, less by the victim's guard against repeated
/// strikes, and never nothing.
int64_t counterBlow(int64_t hpChange, const HistoryActor* victim, int followUpBonus);

/// An enemy's blow does at least the damage that the game constants ask for.
void raiseToLowestDamage(int64_t& hpChange, const HistoryActor& attacker, const HistoryActor& target);

/// Some skill kinds do a set damage, whatever was worked out before.
void applyFixedDamage(int64_t& hpChange, const SkillAttr& skill, const HistoryActor& caster);
void capCertainDeath(int64_t& hpChange, const SkillAttr& skill);
/// Hands the general an effect for some rounds, or renews it.
void giveInterimEffect(HistoryActor& general, int seid, int rounds);

/// Once it meets an opponent, a general with type 479 weakens everybody it fights.
void engage(HistoryActor& general, const HistoryActor& other);

/// Calls `visit(x, y)` for the cells of an area around `centre`.
template <class Visit>
void forEachCell(const HitType& area, DPoint centre, Visit visit) {
    if (area.count == kWholeMap) {
        for (int x = 0; x < history->map_width; ++x)
            for (int y = 0; y < history->map_height; ++y) visit(x, y);
    } else if (area.count > 0) {
        for (const HitType::Offset& offset : area.points) visit(centre.x + offset.x, centre.y + offset.y);
    }
}

}  // namespace outcome
