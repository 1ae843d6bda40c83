#pragma once

#include "battle/BattleControler.h"
#include "battle/ai/Field.h"

/// Questions that several steps of an action ask about generals, their effects and their skills.
namespace action {

inline const NumberList& effectValues(int seid) {
    return qvData->dicSeid.rowOrEmpty(seid).special_effe;
}

/// The skill that the effect's value `index` names, counted from 1; null when the table has none such.
inline SkillAttr* skillOfEffect(int seid, int index) {
    return qvData->dicSkill.find(effectValues(seid)[index] - 1);
}

inline bool isOfKind(const SkillAttr* skill, int kind) {
    return skill && skill->seid == kind;
}

/// Neither confused nor in a coma.
inline bool hasWits(const HistoryActor& general) {
    return !general.states.has(StateCode::Confusion) && !general.states.has(StateCode::Coma);
}
inline bool mayStrike(const HistoryActor& general) {
    return hasWits(general) && !general.states.has(StateCode::Blind);
}
inline bool mayCast(const HistoryActor& general) {
    return hasWits(general) && !general.states.has(StateCode::SpellSeal);
}
inline bool canAffordAndCast(const HistoryActor& general, const SkillAttr& skill) {
    return general.GetCurMp() >= skill.mp_consume && mayCast(general);
}

inline bool reaches(const HitType& range, const HistoryActor* from, DPoint cell) {
    return range.count == field::kAnywhere || std::ranges::any_of(field::offsets(range), [&](HitType::Offset offset) {
               return field::moved(field::cellOf(from), offset) == cell;
           });
}

/// The numbers of one of the general's effect flags; none when it lacks the flag.
inline const ActorEffects::ValueMap& flagValues(const HistoryActor& general, SEID_EFFECT_FLAG flag) {
    static const ActorEffects::ValueMap kNone;
    const auto found = general.effects.effectFlags.find(flag);
    return found == general.effects.effectFlags.end() ? kNone : found->second;
}

/// The ids of the general's effects that cast a skill at that moment, in ascending order.
inline std::vector<int32_t> triggeredSkillSeids(const HistoryActor& general, TRIGGER_TIME time) {
    std::vector<int32_t> seids;
    for (const auto& [seid, when] : general.effects.seid522Map)
        if (when == static_cast<int>(time)) seids.push_back(seid);
    return seids;
}

/// Where the charm buff's effect keeps the stacks that each deed brings or sheds.
enum class CharmValue { PerStep = 6, StandingBy = 7, StandingApart = 9 };

inline void changeCharm(HistoryActor& general, CharmValue which, int times) {
    const NumberList& values = effectValues(qvData->dicBuff[static_cast<int>(ACTOR_BUFF::Control)].seid);
    if (const int* stacks = values.find(static_cast<int>(which)))
        general.addBuffSeidStack(ACTOR_BUFF::Control, *stacks * times);
}

/// Makes the command list for a general whose brand spreads when it stands by. False when it has no such effect.
bool spreadBrandOnStandingBy(BattleControler& controller, HistoryActor& general);

}  // namespace action
