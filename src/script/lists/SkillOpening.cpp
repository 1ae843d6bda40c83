// A skill as it is seen: the cast, its magic, and how each target takes it.
#include <algorithm>

#include "battle/ai/ActionGain.h"
#include "data/ChessData.h"
#include "data/codes/SkillKind.h"
#include "script/commands/battle/ScriptBattleActorAction.h"
#include "script/commands/battle/ScriptCallMagic.h"
#include "script/lists/ListWriter.h"
#include "state/History.h"
#include "state/HistoryActor.h"

using namespace lists;

namespace {

/// Its effect flies from the caster to each target, and the battle screen draws that.
bool isChained(const SkillAttr& skill) {
    return skill.skill_high != 0;
}

// There must be at least one target, because `firstTarget` is dereferenced at once;
// `GenerateScriptSkill` checks this before the call.
void cast(ListWriter out, const ActionGain& gain, const HistoryActor& actor) {
    constexpr int kUnannouncedType = 16, kFirstFullScreenMagic = 100;
    const SkillAttr& skill = *gain.skill;
    const HistoryActor& target = *gain.firstTarget();
    // A chained skill has no casting pose further down, so a critical one gets its wind-up and
    // swing here.
    if (isChained(skill) && gain.critical) {
        out.turn(actor, target);
        out.runner.append<ScriptBattleActorAction>(actor.actorId, ViewState::DeadlyWindUp, 0, 0, gain.fastCast, 0.0f);
        out.runner.append<ScriptBattleActorAction>(actor.actorId, ViewState::SilentSwing, 0, 4, gain.fastCast, 0.0f);
    }
    if (skill.skill_limit == SkillLimit::NeedsConsumable)
        out.useItem(target, history->GetSkillNeedConsume(&actor, skill.skid + 1, false));
    out.turn(actor, target, 2);
    if (!isChained(skill)) out.pose(actor, ViewState::Casting);
    if (skill.type != kUnannouncedType) out.notice(skill.name);
    // Full-screen effects are numbered from 1, with 0 for none: effect 1 is magic 100 and effect 3
    // is magic 102.
    if (skill.skill_meff != 0 && !isChained(skill))
        out.runner.append<ScriptCallMagic>(kFirstFullScreenMagic + skill.skill_meff - 1, target.x, target.y);
}

void showMagic(ListWriter out, const ActionSingleGain& hit) {
    if (hit.cannotUseHere || hit.magicId >= qvData->dicSkillAct.size()) return;
    // The first cell that is set wins, and without one the magic appears where the target stands.
    const DPoint cell = hit.magicAtCell    ? hit.magicCell
                        : hit.magicAtCell2 ? hit.magicCell2
                                           : DPoint{hit.general->x, hit.general->y};
    out.runner.append<ScriptCallMagic>(hit.magicId, cell.x, cell.y);
}

/// Each target's wait then counts from the one before it.
void orderByArrival(OutcomeList& hits) {
    std::vector<ActionSingleGain> sorted;
    for (const ActionSingleGain& hit : hits) sorted.push_back(hit);
    std::ranges::stable_sort(sorted, {}, [](const ActionSingleGain& hit) { return hit.general->waitTime; });
    // The loop runs backwards so that each subtraction still finds the full wait of the one
    // before. Waits of 0.5, 1.2 and 2.0 become 0.5, 0.7 and 0.8; running forwards, the third would
    // be reduced by the already shortened 0.7. The sorted entries are copies, but they point to
    // the same generals, so the change reaches `react`.
    for (int i = hits.size() - 1; i >= 0; --i) {
        hits[i] = sorted[i];
        if (i > 0) sorted[i].general->waitTime -= sorted[i - 1].general->waitTime;
    }
}

bool takesEffect(const ActionSingleGain& hit) {
    const auto changes = {hit.attackLevelChange, hit.intelligenceLevelChange, hit.defenceLevelChange,
                          hit.burstLevelChange,  hit.fortuneLevelChange,      hit.movementLevelChange,
                          hit.confusionChange,   hit.blindnessChange,         hit.comaChange,
                          hit.poisonChange,      hit.paralysisChange,         hit.spellSealChange,
                          hit.healReversalChange};
    // The low byte alone decides, so a change of 256 counts as none and 255 as -1.
    const bool changesState = std::ranges::any_of(changes, [](int change) { return static_cast<int8_t>(change) != 0; });
    // A skill with no chance to hit can still take effect through a state, provided that the state
    // has a change and a chance of its own.
    return hit.hitChance != 0 || (changesState && (hit.stateChance != 0 || hit.extraEffectChance != 0));
}

void react(ListWriter out, const ActionGain& gain, ActionSingleGain& hit, const HistoryActor& actor) {
    const SkillAttr& skill = *gain.skill;
    const HistoryActor& target = *hit.general;
    const float seconds = isChained(skill) ? target.waitTime : 0;
    if (!takesEffect(hit)) {
        // `hit` is the entry inside `gain`, so the zeros remain there when `GenerateScriptState`
        // gets the same object later.
        hit.hpChange = hit.mpChange = 0;
        return out.poseWithNumbers(target, ViewState::Dodging, 0, 0, 0, seconds);
    }
    // The aim of the skill picks the reaction: those turned against others make the target flinch,
    // the rest make it cheer, and cheering is written without the wait.
    if (skill.object == SkillTarget::Enemy || skill.object == SkillTarget::AroundCaster)
        out.poseWithNumbers(target, ViewState::Hit, 0, hit.hpChange, hit.mpChange, seconds);
    else
        out.poseWithNumbers(target, ViewState::Cheering, 0, hit.hpChange, hit.mpChange);
    if (gain.moneyChange != 0 && skill.skill_limit == SkillLimit::CostsMoney && actor.side != Side::Enemy)
        out.showMoney(actor, 15, gain.moneyChange);
}

}  // namespace

void ScriptHandler::GenerateScriptSkill(ActionGain* gain, HistoryActor* actor) {
    ListWriter out(*this);
    const SkillAttr& skill = *gain->skill;
    // These two kinds show their name even when nobody is hit. The others need a target before
    // anything of the cast is written.
    if (skill.seid == SkillKind::StraightPush || skill.seid == SkillKind::PiercingLine)
        out.notice(skill.name);
    else if (!gain->gains.empty())
        cast(out, *gain, *actor);

    if (!isChained(skill)) {
        for (const ActionSingleGain& hit : gain->gains) showMagic(out, hit);
    } else if (skill.object == SkillTarget::Enemy) {
        // This has to come before the reactions, which take their waits from the generals and
        // follow the order of the list.
        orderByArrival(gain->gains);
    }

    // A skill without an animation record gets neither of the two pauses around the reactions.
    const SkillActAttr* animation = qvData->dicSkillAct.find(skill.skill_act);
    if (animation) out.wait(animation->delay1);
    for (ActionSingleGain& hit : gain->gains)
        if (!hit.cannotUseHere) react(out, *gain, hit, *actor);
    if (animation) out.wait(animation->delay2);

    GenerateScriptState(gain, actor);
    GenerateScriptUseGood(gain);
}
