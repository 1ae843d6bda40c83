/*
 * Gathers the special skills a general holds and decides whether a given one works at this moment.
 * checkSpidCanUse looks the skill up and hands it to conditionHolds, which compares figures of the
 * general and of the shared history with the skill's condition. A skill whose condition has held
 * is noted in activatedSpids, and that note can spare it later tests. The gathering is separate:
 * it tags what it adds with its source, tests no skill's condition and keeps duplicates.
 */
#include <algorithm>

#include "battle/BattleControler.h"
#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

/// The "cond" of a special skill. Its "cond_eff" is the number compared with.
enum Condition {
    Always = 0,
    OwnPhase = 1,  ///< in every n-th round
    OtherPhase = 2,
    HpPercentAtLeast = 3,
    HpPercentAtMost = 4,
    NextToComrade = 5,
    RoundAtMost = 6,
    OwnGeneralsAtLeast = 7,
    OwnGeneralsAtMost = 8,
    ActionChosen = 9,
    NotMoved = 10,
    AllListedOnSide = 11,
    AnyListedAlive = 12,
    KillsAtLeast = 13,
    MovementAtLeast = 14,
    MovementAtMost = 15,
    InState = 17,
    InWeather = 18,
    FirstAbilityTest = 19,  ///< "at least" and "at most" for each base ability in turn
    LastAbilityTest = 28,
    BaseHpAtLeast = 29,
    BaseHpAtMost = 30,
    BaseMpAtLeast = 31,
    BaseMpAtMost = 32,
    HasActed = 33,
    RoundAtLeast = 34,
    HitsInRoundAtLeast = 35,
    HitsInBattleAtLeast = 36,
    OnTerrain = 37,
};

// Expects an id counted from 0, unlike isAlive. A side outside the three named ones passes the
// test for any id.
bool standsOnSide(Side side, int actorId) {
    switch (side) {
        case Side::Own: return history->getActorOwnIndex(actorId) != -1;
        case Side::Friend: return history->getActorFriendIndex(actorId) != -1;
        case Side::Enemy: return history->getActorEnemyIndex(actorId) != -1;
        default: return true;
    }
}

// Expects the number as a skill lists it, counted from 1: number 5 looks up general 4. One that is
// not found in the battle counts as not alive.
bool isAlive(int actorNumber) {
    const HistoryActor* general = history->FindBattleActor(actorNumber - 1);
    return general && general->GetCurHp() != 0;
}

bool conditionHolds(HistoryActor& actor, const Spid& skill) {
    const int value = skill.cond_eff;
    if (skill.cond >= FirstAbilityTest && skill.cond <= LastAbilityTest) {
        // The codes come in pairs, two for each ability. Code 19 gives test 0, so ability 0 must
        // be at least the value; code 24 gives test 5, which is ability 2 and, being odd, "at
        // most".
        const int test = skill.cond - FirstAbilityTest;
        const int ability = actor.baseAbility(test / 2);
        return test % 2 == 0 ? ability >= value : ability <= value;
    }

    const int round = history->GetCurRound();
    const bool roundFits = remainderOrSelf(round, value) == 0;
    // The phase number is 1 for an enemy general and 0 for others, so for an enemy OwnPhase needs
    // battleround_relation 1 and OtherPhase needs 0.
    const int ownPhase = actor.colorSide == Side::Enemy ? 1 : 0;
    const float hpShare = static_cast<float>(actor.GetCurHp()) / static_cast<float>(actor.getTotalHP());
    const int movement = actor.jobMovement() + actor.GetGoodsAddSpeed();

    switch (skill.cond) {
        case Always: return true;
        case OwnPhase: return battleround_relation == ownPhase && roundFits;
        case OtherPhase: return battleround_relation == 1 - ownPhase && roundFits;
        case HpPercentAtLeast: return hpShare >= static_cast<float>(value) / 100.0f;
        case HpPercentAtMost: return hpShare <= static_cast<float>(value) / 100.0f;
        // A value of -1 passes without looking around.
        case NextToComrade: return value == -1 || history->FindOwnArmyAround(&actor, actor.x, actor.y, value);
        case RoundAtMost: return round <= value;
        case RoundAtLeast: return round >= value;
        case OwnGeneralsAtLeast: return history->getBattleOwnNum() >= value;
        case OwnGeneralsAtMost: return history->getBattleOwnNum() <= value;
        case ActionChosen: return actor.turn.actionChosen != 0;
        case NotMoved: return actor.turn.moved != 1;
        case HasActed: return actor.turn.actedThisRound == 1;
        // The listed numbers count from 1. With an empty list this condition holds, while
        // AnyListedAlive fails.
        case AllListedOnSide:
            return std::ranges::all_of(skill.cond_str, [&](int n) { return standsOnSide(actor.colorSide, n - 1); });
        case AnyListedAlive: return std::ranges::any_of(skill.cond_str, isAlive);
        case KillsAtLeast: return actor.counters.battleKills >= value;
        case MovementAtLeast: return movement >= value;
        case MovementAtMost: return movement <= value;
        case InState: return actor.getStateS8(value) != 0;
        // The skill's value is one higher than air, so value 3 matches air 2.
        case InWeather: return history->air + 1 == value;
        case BaseHpAtLeast: return actor.GetBaseHp() >= value;
        case BaseHpAtMost: return actor.GetBaseHp() <= value;
        case BaseMpAtLeast: return actor.GetBaseMp() >= value;
        case BaseMpAtMost: return actor.GetBaseMp() <= value;
        case HitsInRoundAtLeast: return actor.turn.hitsThisRound >= value;
        case HitsInBattleAtLeast: return actor.hitsThisBattle >= value;
        case OnTerrain: return history->getLandAttr(actor.x, actor.y)->type == value;
        default: return false;
    }
}

}  // namespace

std::vector<ActorSpid> HistoryActor::getActorAllActivatedSpids() {
    std::vector<ActorSpid> held = spids;
    const auto addAll = [&](const auto& ids, SpidSource source) {
        for (int id : ids) {
            if (id != 0) held.emplace_back(id, source);
        }
    };
    // Zeros are empty places: {5, 0, 7} gives 5 and 7 through addAll, but only 5 here.
    const auto addUpToFirstGap = [&](const auto& ids, SpidSource source) {
        addAll(std::ranges::subrange(ids.begin(), std::ranges::find(ids, 0)), source);
    };

    addAll(qvData->dicJob[jobId].spid, SpidSource::Job);
    for (const HistoryGood* item : {&weapon, &coat, &assist}) {
        if (!item->isEmpty()) addAll(qvData->dicItem[item->GetGoodID()].spid, SpidSource::Equipment);
    }
    for (const SuitEffect& suit : qvData->dicSuiteffect) {
        if (hasSuit(suit)) addAll(suit.effect_spid, SpidSource::Suit);
    }
    for (const ActorSkin& skin : skins) {
        if (skin.isActivated()) addAll(skin.getSpids(), SpidSource::Skin);
    }
    addUpToFirstGap(itemSpids, SpidSource::UsedItem);
    addUpToFirstGap(learnedSpids, SpidSource::Learned);
    if (const auto& replacement = lasting.seidReplacement;
        replacement && replacement->type == SeidReplacement::kSpecialSkills) {
        addUpToFirstGap(replacement->seidafter, SpidSource::Replacement);
    }
    return held;
}

bool HistoryActor::checkSpidCanUse(int index) {
    const Spid* skill = qvData->dicSpid.find(index);
    if (!skill || history->inStory()) return false;

    // Once noted, a skill with check_once stays usable even if its condition no longer holds.
    // Others are tested on each call. The note is added only when absent, so repeated calls do not
    // lengthen the list.
    const bool heldBefore = std::ranges::count(activatedSpids, index) > 0;
    if (heldBefore && skill->check_once != 0) return true;
    if (!conditionHolds(*this, *skill)) return false;
    if (!heldBefore) activatedSpids.push_back(index);
    return true;
}
