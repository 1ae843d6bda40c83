/*
 * Brings comrades into an action, by support or by joint attacks and casts. For support,
 * callSupport() searches the areas around a general, and a lambda tries each comrade found until
 * one has acted; the request is then used up. Joint actions work through a list of helper ids
 * filled beforehand, one helper per tick from the back, so that each blow is shown before the next
 * is resolved.
 */
#include <utility>

#include "battle/control/sequence/ActionSequence.h"
#include "battle/control/sequence/Rules.h"

using namespace sequence;

namespace {

/// One of the three kinds of support: where its owner keeps the areas, and who counts the uses.
struct Support {
    ActorEffects::ValueMap ActorEffects::*areas;  ///< attack area + 1 to the use limit, 0 for none
    int32_t HistoryActor::*uses;
    bool aroundOwner;  ///< else around the acting general
};
constexpr Support kAttack{&ActorEffects::seid538Map, &HistoryActor::seid538Count, false};
constexpr Support kCounter{&ActorEffects::seid539Map, &HistoryActor::seid539Count, true};
constexpr Support kCast{&ActorEffects::seid540Map, &HistoryActor::seid540Count, false};

/// Offers the request to the comrades in the support areas until `helps(supporter, target)` answers true.
void callSupport(const Support& kind, const BattleAI::IntMap& request, auto helps) {
    if (request.contains(kAutoRun)) BattleControler::auto_run = request.at(kAutoRun);
    HistoryActor* owner = history->actor(valueAt(request, kOwner));
    HistoryActor* target = history->actor(valueAt(request, kTarget));
    HistoryActor* centre = kind.aroundOwner ? owner : history->cur_actor;
    if (!centre || !isAlive(owner) || !isAlive(target)) return;

    // A copy, so the loop does not depend on the owner's effects staying unchanged while `helps`
    // resolves an action.
    const ActorEffects::ValueMap areas = owner->effects.*kind.areas;
    for (const auto& [area, limit] : areas) {
        // A limit of 2 ends the search once 2 uses are counted, and the areas after this one are
        // not tried either.
        if (limit != 0 && owner->*kind.uses >= limit) return;
        for (DPoint cell : cellsInRange(qvData->atkSe[area - 1], field::cellOf(centre))) {
            HistoryActor* supporter = field::comradeAt(centre, cell);
            if (supporter == centre || !canStrike(supporter) || field::isUntargetable(supporter)) continue;
            ++(centre->*kind.uses);
            if (helps(*supporter, *target)) return;
        }
    }
}

}  // namespace

void ActionSequence::supportAttack() {
    // The request is copied because resolving the strike may change ai.supportAttack while it is
    // still being read. The clear afterwards also drops whatever was armed there meanwhile.
    callSupport(kAttack, IntMap(ai.supportAttack), [&](HistoryActor& supporter, HistoryActor& target) {
        strike(supporter, target, AttackType::Normal);
        // Comes after the strike, as the mark belongs on the new gain. cur_actor is the centre of
        // this kind of support, so callSupport() has already ruled out null.
        inviteCounter(*history->cur_actor);
        markDoubleStrike(supporter);
        return true;
    });
    ai.supportAttack.clear();
}

void ActionSequence::supportCounter() {
    callSupport(kCounter, IntMap(ai.supportCounter), [&](HistoryActor& supporter, HistoryActor& target) {
        strike(supporter, target, AttackType::Counter);
        return true;
    });
    ai.supportCounter.clear();
}

void ActionSequence::supportSkill() {
    SkillAttr* skill = qvData->dicSkill.find(valueAt(ai.supportSkill, kSkill));
    callSupport(kCast, IntMap(ai.supportSkill), [&](HistoryActor& supporter, HistoryActor& target) {
        // Answering false sends the search on to the next comrade, so one with too little MP does
        // not end the support. With an unknown skill everybody declines and the request is still
        // cleared.
        if (!skill || !canAffordAndCast(supporter, *skill)) return false;
        if (!isSelfCentred(*skill) && skill->object != SkillTarget::Enemy) return false;
        cast(*skill, supporter, isSelfCentred(*skill) ? supporter : target, CastType::Normal);
        return true;
    });
    ai.supportSkill.clear();
}

void ActionSequence::jointStrike(JointAction& joint) {
    const HistoryActor* target = history->actor(joint.targetId);
    // A fallen target ends the whole joint strike, whereas an unfit helper below loses just his
    // own turn. With ids 3 and 7, helper 7 is tried first, and 3 on a later tick.
    if (!isAlive(target)) return joint.helperIds.clear();
    HistoryActor* striker = history->actor(joint.helperIds.back());
    joint.helperIds.pop_back();
    if (!isAlive(striker) || hasNoNormalAttack(*striker) || striker->battleState != Presence::OnField) return;

    aimAttack(*striker, *target);
    strike(*striker, *target, AttackType::Joint);
    // enlistStriker() compares this number with the limit of the effect, so it counts strikes made
    // and not calls.
    ++striker->counters.jointStrikeUses;
}

// The first caster who cannot cast takes the rest of the list with it.
void ActionSequence::jointCast(JointAction& joint, bool answersCounter) {
    HistoryActor* target = history->actor(joint.targetId);
    HistoryActor* caster = history->actor(joint.helperIds.back());
    joint.helperIds.pop_back();
    if (!caster || (!answersCounter && (caster->actorId == 0 || caster->effects.seid307Id == 0)))
        return joint.helperIds.clear();
    SkillAttr* skill = skillOfEffect(caster->effects.seid307Id, 0);
    // Without a skill just this caster is passed over; the others keep their turn.
    if (!skill) return;
    if (!skill->BeingAbleToCastSpells(caster) || !isAlive(target) || !canAffordAndCast(*caster, *skill))
        return joint.helperIds.clear();

    if (!answersCounter && !caster->effects.superConditionRecords2.empty())
        caster->checkSuperConditionSeid2(target, true);
    cast(*skill, *caster, *target, CastType::Joint);
}
