// An action's outcome: hit points, kills, executions and last stands. Every test sees the HP from before the action.
#include <algorithm>

#include "battle/ai/ActionGain.h"
#include "data/ChessData.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "script/Operands.h"
#include "script/commands/battle/ScriptBattleActorRelive.h"
#include "script/lists/ListWriter.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace lists {
namespace {

int64_t percentAfter(const HistoryActor& general, int64_t change) {
    // A boss's hit points can be too many to multiply.
    const __int128 total = general.getTotalHP();
    // The division drops the fraction: 59 HP left of 300 is 19 percent. A total of 0 gives 0
    // instead of dividing by it.
    return total == 0 ? 0 : static_cast<int64_t>(__int128{general.GetCurHp() + change} * 100 / total);
}

int jobClassOf(const HistoryActor& general) {
    return qvData->dicJobClass[general.GetActorOccuType()].cid;
}

// Works through one action's hits in their order. Besides the list it writes to the gain and to
// the counters of the units, and `loss` carries over from one hit to the next, so an object serves
// a single action.
class Hits {
public:
    Hits(ListWriter writer, ActionGain& action, HistoryActor& acting) : out(writer), gain(action), actor(acting) {}

    void write() {
        if (!gain.noticeText.empty()) out.notice(gain.noticeText);
        // Revivals and the return to a standing pose come before any points change, for all units
        // at once.
        for (const auto& [number, cell] : gain.pushedTo) callBack(number, cell);
        for (const ActionSingleGain& hit : gain.gains) out.pose(*hit.general, ViewState::Standing);
        out.pose(actor, ViewState::Standing);

        for (ActionSingleGain& hit : gain.gains) {
            HistoryActor& target = *hit.general;
            changePoints(hit);
            decideFate(hit);
            // Has to follow changePoints, which sets the armour experience of units that are not
            // the player's to 0. The weapon gets 0 experience, which only settles a level already
            // earned.
            out.growItem(target.coat, hit.armourExp, target);
            out.growItem(target.weapon, 0, target);
            out.wearItems(target, hit.weaponExpLoss, hit.armourExpLoss);
            keepStatistics(hit);
        }
    }

private:
    void callBack(int number, DPoint cell) {
        const int level = actor.GetActorLv();
        // `number` is an id plus one. A unit that history already knows is revived by its id;
        // otherwise the command gets the acting general and the number as it stands. Both take the
        // acting general's level.
        if (history->FindActor(number - 1))
            out.runner.append<ScriptBattleActorRelive>(number - 1, level, cell.x, cell.y);
        else
            out.runner.append<ScriptBattleActorRelive>(&actor, number, cell.x, cell.y, level, 0, 0, -1);
        out.wait(5);
    }

    void countKill() {
        history->var(Var::LastKiller) = actor.actorId;
        actor.action.killedInAction = 1;
        ++actor.turn.killsThisAction;
        ++actor.counters.battleKills;
        ++gain.killsCounted;
        // The running total is left alone during a replay, so watching one does not raise it.
        if (!script::replayIsPlaying()) actor.SetCurTotalKillNum(actor.GetCurTotalKillNum() + 1);
    }

    void changePoints(ActionSingleGain& hit) {
        const HistoryActor& target = *hit.general;
        if (target.side != Side::Own) hit.armourExp = 0;
        // A hit with `extraHit` below 1 starts a new sum, and the pieces after it add to it, so
        // they must follow one another in the gain. Against 50 HP, pieces of -30 and -25 make 30
        // and then 55, and the kill is counted at the second.
        loss = (hit.extraHit < 1 ? 0 : loss) - hit.hpChange;
        if (target.GetCurHp() <= loss) countKill();
        if (hit.hpChange != 0 || hit.mpChange != 0 || hit.armourExp != 0)
            out.changePoints(target, hit.hpChange, hit.mpChange, 0, hit.armourExp);
        if (hit.survivalHeal > 0) out.changePoints(target, hit.survivalHeal);
    }

    void decideFate(const ActionSingleGain& hit) {
        const bool reversed = hit.general->states.has(StateCode::HealReversal);
        // Under reversal both healing and harm count as loss: a change of 20 with a survival heal
        // of 10 becomes -30.
        const int64_t change =
            reversed ? -std::abs(hit.hpChange) - std::max(hit.survivalHeal, 0) : hit.hpChange + hit.survivalHeal;
        const bool executed = tryExecution(hit, change);
        // Needs the result of the execution, because an executed target counts as fallen however
        // many hit points it has left.
        const int64_t regained = tryLastStand(*hit.general, change, executed);
        if (!executed && reversed && regained > 0) tryExecution(hit, change + regained);
    }

    bool tryExecution(const ActionSingleGain& hit, int64_t change) {
        if (hit.sourceKind != SourceKind::Attack && hit.sourceKind != SourceKind::Skill) return false;
        const auto kind =
            hit.sourceKind == SourceKind::Attack ? SEID_EFFECT_FLAG::ExecuteByAttack : SEID_EFFECT_FLAG::ExecuteBySkill;
        const HistoryActor& target = *hit.general;
        // The first value is a percentage that the remaining HP must be below, the second a limit
        // on the HP before the action, with 0 for no limit. With a threshold of 20 and a total of
        // 200, 39 HP left is executed and 40 is not.
        const int threshold = actor.effects.flag(kind, 0), hpLimit = actor.effects.flag(kind, 1);
        if (!actor.effects.hasFlag(kind) || (hpLimit != 0 && target.GetCurHp() >= hpLimit)) return false;
        if (percentAfter(target, change) >= threshold) return false;

        out.runner.append<StateChange>(static_cast<int16_t>(target.actorId), true, std::string());
        // When the loss alone was enough, changePoints has already counted this kill. The two
        // tests exclude each other, so it is not counted twice.
        if (loss < target.GetCurHp()) countKill();
        return true;
    }

    /// Gives the hit points regained.
    int64_t tryLastStand(HistoryActor& target, int64_t change, bool executed) {
        using enum SEID_EFFECT_FLAG;
        const ActorEffects& effects = target.effects;
        if (target.counters.emergencyHealCount >= effects.flag(EmergencyHealUses)) return 0;
        const int64_t left = target.GetCurHp() + change, total = target.getTotalHP();
        const bool falls = executed || left < 1;
        // A target that stays up needs both a loss and a share of HP below the threshold; one that
        // falls needs neither.
        if (!falls && (change >= 0 || percentAfter(target, change) >= effects.flag(EmergencyHealThreshold))) return 0;

        const int64_t share = total * effects.flag(EmergencyHealPercent) / 100;
        // A survivor gets no more than it lacks: with a total of 200 and a share of 60, one with
        // 170 left regains 30. A fallen one gets the whole 60, whatever the overkill.
        const int64_t regained = share < 0 ? 0 : std::min(share, falls ? total : total - left);
        // The use is spent even if the share comes to 0.
        ++target.counters.emergencyHealCount;
        out.changePoints(target, regained);
        return regained;
    }

    void keepStatistics(const ActionSingleGain& hit) const {
        const HistoryActor& target = *hit.general;
        // Only harm done by the player's side to the enemy side enters the statistics. The damage
        // is the full change, including what goes beyond the target's HP.
        if (target.side != Side::Enemy || actor.side != Side::Own || hit.hpChange >= 0) return;
        SearchDragonsCtrl* hunt = SearchDragonsCtrl::getInstance();
        const int number = actor.actorId + 1, damage = static_cast<int>(-hit.hpChange);
        hunt->addActionHeroHarmActor(number, damage);
        hunt->addHeroHarm(number, damage);
        if (target.GetCurHp() + hit.hpChange >= 1) return;
        hunt->killPeopleActor(static_cast<int>(target.side), 1);
        hunt->killJobPeopleActor(jobClassOf(actor), 1);
        hunt->KilledJobEnEmyActor(jobClassOf(target), 1);
        hunt->addActionKillActor(number, 1);
    }

    ListWriter out;
    ActionGain& gain;
    HistoryActor& actor;
    int64_t loss = 0;  ///< the pieces of a split hit add up
};

}  // namespace

void writeHits(ListWriter out, ActionGain& gain, HistoryActor& actor) {
    Hits(out, gain, actor).write();
}

}  // namespace lists
