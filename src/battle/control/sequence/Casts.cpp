/*
 * Carries out the casts that follow from an earlier action: triggered, linked, follow-up and
 * repeated ones, and sweeps from one enemy to the next. A step finds its skill, checks what the
 * caster can pay and whom the skill may hit, then resolves and shows the cast. The steps hand over
 * to each other through flags in `ai`: a sweep can arm a linked cast, a repeat and a follow-up,
 * and takeFollowUp() serves these before the sweep goes on. A step that cannot cast still gives up
 * its flag or count, or the action would not get past it.
 */
#include <algorithm>
#include <utility>

#include "battle/control/sequence/ActionSequence.h"
#include "battle/control/sequence/Rules.h"
#include "core/Arithmetic.h"

using namespace sequence;

namespace {

bool isHostile(const SkillAttr& skill) {
    return skill.object == SkillTarget::Enemy || skill.object == SkillTarget::AroundCaster ||
           skill.object == SkillTarget::EnemiesAtCell;
}

bool isFriendly(const SkillAttr& skill) {
    return skill.object == SkillTarget::Friend || skill.object == SkillTarget::FriendsAround ||
           skill.object == SkillTarget::FriendsAtCell;
}

SkillAttr* nextInChain(const SkillAttr* skill) {
    // A link_skid of 6 looks up skill 5. Null, for a missing skill or a lookup without a result,
    // ends the chain.
    return skill ? qvData->dicSkill.find(static_cast<int16_t>(skill->link_skid) - 1) : nullptr;
}

/// The skill of an effect that casts by itself, if the general can cast it now.
SkillAttr* triggeredSkill(int seid, const HistoryActor& caster) {
    SkillAttr* skill = skillOfEffect(seid, 1);
    return skill && isSelfCentred(*skill) && canAffordAndCast(caster, *skill) ? skill : nullptr;
}

bool canSweep(const SkillAttr& skill) {
    constexpr int kUnnamedSingleCast = 87;
    constexpr int kSingleCastKinds[] = {SkillKind::WinOverEnemy, kUnnamedSingleCast,      SkillKind::Pull,
                                        SkillKind::StealItem,    SkillKind::PiercingLine, SkillKind::Link};
    return skill.object == SkillTarget::Enemy && std::ranges::count(kSingleCastKinds, skill.seid) == 0;
}

bool roundAllowsSweep(const SkillAttr& skill, const HistoryActor& caster) {
    const auto [period, cooldown] = skill.cooldown;
    if (caster.effects.seid528Value1 == 1 || (period == 1 && cooldown == 1)) return true;
    const int round = history->GetCurRound();
    const int lastUse = skill.skid < caster.skillUseRound.size() ? caster.skillUseRound[skill.skid] : 0;
    // With a period of 2 and a cooldown of 3, a skill last used in round 3 is refused in round 4,
    // as only 1 round has passed, and allowed in round 6. A last use of 0 means not used yet, and
    // then the period alone decides.
    return remainderOrSelf(round, period) == 0 && (lastUse == 0 || round - lastUse >= cooldown);
}

}  // namespace

// An effect whose skill cannot be cast stays last in its queue.
void ActionSequence::castTriggered(std::vector<int32_t>& queue, HistoryActor* caster) {
    SkillAttr* skill = caster && !queue.empty() ? triggeredSkill(queue.back(), *caster) : nullptr;
    if (!skill) return;
    // Taken off before the cast, so that a seid which resolving the cast might add is not removed
    // in its place.
    queue.pop_back();
    cast(*skill, *caster, *caster, CastType::Normal);
}

// Handles one seid of one general per tick. The count drops even if nothing was cast, so a skill
// that cannot be cast does not hold up the phase. The acting general is set for this cast alone
// and is cleared again afterwards.
void ActionSequence::castPhaseSkill() {
    if (!ai.generalSkillQueue.empty()) {
        const auto entry = ai.generalSkillQueue.begin();
        history->cur_actor = entry->first;
        castTriggered(entry->second, entry->first);
        if (entry->second.empty()) ai.generalSkillQueue.erase(entry);
    }
    --ai.generalSkillCount;
    history->cur_actor = ai.actor = nullptr;
}

void ActionSequence::chainSkill() {
    HistoryActor* caster = ai.actor;
    const HistoryActor* aimed = firstTarget();
    const SkillAttr* last = aimed ? ai.curGain->skill : nullptr;
    SkillAttr* next = nextInChain(last);
    // `next` exists only if `last` and `aimed` do, so testing it covers the reads below. A hostile
    // skill may lead to a hostile or a friendly one, a friendly skill only to a friendly one. A
    // friendly skill after a hostile one goes to the caster, not to the enemy aimed at.
    const bool casts =
        caster && next && caster->GetCurMp() >= next->mp_consume &&
        (isHostile(*last) ? isHostile(*next) || isFriendly(*next) : isFriendly(*last) && isFriendly(*next));
    if (casts) cast(*next, *caster, isHostile(*last) && isFriendly(*next) ? *caster : *aimed, CastType::Normal);
    // Stays set while the skill just cast has a link of its own; the next round of this step then
    // reads that skill from the new gain.
    if (!casts || !nextInChain(next)) ai.linkedSkillPending = 0;
}

void ActionSequence::followUpSkill() {
    HistoryActor* caster = ai.counterSkillByCaster ? ai.counterSkillCaster : ai.actor;
    HistoryActor* target = firstTarget();
    SkillAttr* skill = caster && target ? followUpSkillOf(*caster) : nullptr;
    if (skill && canAffordAndCast(*caster, *skill)) {
        if (isSelfCentred(*skill))
            cast(*skill, *caster, ai.actor ? *ai.actor : *caster, CastType::Normal);
        else if (skill->object == SkillTarget::Enemy && isAlive(target))
            cast(*skill, *caster, *target, CastType::Normal);
    }
    ai.followUpSkill = 0;
    ai.counterSkillByCaster = false;

    // The cast has replaced the attack, whose counter attack is still due.
    const bool keepsCounter = std::exchange(ai.counterSkillKeepsCounter, false);
    if (std::exchange(control.enemyPhaseBegun, false)) return;
    if (!keepsCounter && ai.actor && ai.actor == history->cur_actor) inviteCounter(*ai.actor);
}

// Unlike cast(), this does not show the result; the caller does so once its flags are set.
void ActionSequence::castOnEnemies(SkillAttr& skill, HistoryActor& caster, DPoint cell) {
    aimSkill(skill, caster, cell);
    ai.GenerateSkillGainList(&skill, 0);
    ai.GenerateRealGain();
}

void ActionSequence::repeatCast() {
    HistoryActor* caster = history->cur_actor;
    SkillAttr* skill = control.repeatCastSkill;
    // Has to be tested before ClearGain(), as the target and the cost are read from the last gain.
    if (caster && skill && isAlive(firstTarget()) && ai.curGain->skill &&
        canAffordAndCast(*caster, *ai.curGain->skill)) {
        BattleControler::ClearGain();
        // A skill around the caster follows him to where he stands now; others go to the
        // remembered cell, even if the target has left it.
        const DPoint cell = skill->object == SkillTarget::AroundCaster
                                ? field::cellOf(caster)
                                : DPoint(control.repeatCastX, control.repeatCastY);
        if (skill->object == SkillTarget::Enemy)
            castOnEnemies(*skill, *caster, cell);
        else
            ai.GenerateGain_SkillType(skill, caster, cell.x, cell.y, CastType::Repeat);
        if (nextInChain(skill)) ai.linkedSkillPending = 1;
        show();
    }
    ai.repeatCast = 0;
}

void ActionSequence::sweepCast() {
    const auto endSweep = [&] { ai.skillPursuitTarget = ai.skillPursuitCount = 0; };
    HistoryActor* caster = history->cur_actor;
    SkillAttr* skill = control.sweepCastSkill;
    if (!firstTarget() || !caster || !mayCast(*caster) || !skill || !canSweep(*skill)) return endSweep();
    if (!roundAllowsSweep(*skill, *caster)) return endSweep();

    ActorEffects& effects = caster->effects;
    // Resolving a cast may rebuild the effects, and the count with them.
    int32_t castsLeft = effects.seid528Value0;
    const HistoryActor* target = nullptr;
    if (caster->GetCurMp() >= skill->mp_consume)
        target = nextInSweep(*caster, qvData->atkSe[skill->atkid], ai.skillPursuitTarget, ai.skillPursuitCount);
    if (target) {
        const DPoint cell = field::cellOf(target);
        BattleControler::ClearGain();
        castOnEnemies(*skill, *caster, cell);
        if (nextInChain(skill)) ai.linkedSkillPending = 1;
        show();
        if (effects.seid133Value != 0 && skill->single == 0) {
            ai.repeatCast = 1;
            control.repeatCastX = static_cast<uint16_t>(cell.x);
            control.repeatCastY = static_cast<uint16_t>(cell.y);
        }
        if (castsLeft != 0) effects.seid528Value0 = --castsLeft;
        if (effects.seid416Value != 0) ai.followUpSkill = 1;
    }

    // With 2 casts left, the first leaves 1 and the sweep goes on; the second leaves 0, which
    // restores the full number for the next sweep and ends this one. Without such an effect id,
    // the sweep runs until there is no target or too little MP.
    const bool usedUp = effects.seid528Id > 1 && castsLeft == 0;
    if (usedUp) effects.seid528Value0 = effectValues(effects.seid528Id)[0];
    if (usedUp || !target) endSweep();
}
