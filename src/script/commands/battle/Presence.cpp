// Bringing hidden generals onto the field, and taking generals off it.
#include "app/Sounds.h"
#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "script/CommandRegistry.h"
#include "script/commands/battle/BattleCommands.h"
#include "script/commands/battle/ScriptHideBattleActor.h"
#include "script/commands/battle/Units.h"

namespace {

using namespace script;

/// Gives the ticks to wait. Null entries are passed over.
int reveal(const std::vector<HistoryActor*>& generals) {
    constexpr int kArrivalSound = 15, kArrivalTicks = 4;
    for (HistoryActor* actor : generals) {
        if (!actor) continue;
        // The general is settled around the cell it already holds, since the command brings no
        // coordinates of its own.
        settle(*actor, actor->x, actor->y);
        actor->battleState = Presence::OnField;
        actor->counters.deathShown = 0;
        history->CenterActor(actor);
        actor->InitAbilityForRevive();
        // This comes after InitAbilityForRevive, so the MP set here is what remains. With 40 MP in
        // total and a bonus of -10, the general arrives with 30.
        actor->SetCurMp(actor->getTotalMP() + history->var(Var::ReviveMpBonus));
    }
    // Sound, item effects and waiting time come once for the whole group, and also when the list
    // held nobody.
    playSound(kArrivalSound);
    history->updateGoodEffect();
    return kArrivalTicks;
}

class ScriptSetActorVisible : public Command<ScriptCode::SetActorVisible, params::SetActorVisible> {
public:
    int HandleScript() override {
        if (tick == 0) duration = reveal({selected(mode, actorId, position)});
        return keepWaiting();
    }
};

class ScriptSetActorVisibleNew : public Command<ScriptCode::SetActorVisibleNew, params::SetActorVisibleNew> {
public:
    int HandleScript() override {
        if (tick == 0) duration = reveal(generals());
        return keepWaiting();
    }

private:
    std::vector<HistoryActor*> generals() const {
        if (mode == kByGeneral || mode == kByPlace) return {selected(mode, actorId, position)};
        std::vector<HistoryActor*> found = generalsIn({left, top, right, bottom}, sideGroup, true);
        // Generals who are already on the field are dropped, as reveal() would otherwise reset
        // their abilities and MP.
        std::erase_if(found, [](const HistoryActor* actor) { return !isHidden(*actor); });
        return found;
    }
};

/// The generals leave one after another.
class ScriptBattleActorLeave : public Command<ScriptCode::BattleActorLeave, params::BattleActorLeave> {
public:
    int HandleScript() override {
        if (tick == 0) {
            // The list is taken once and kept between calls, so those who leave do not change who
            // is still to come. A single general who does not exist becomes a null entry, which is
            // passed over below.
            leaveList = isArea() ? getActorList() : std::vector{general(actorId)};
            leaveNext = 0;
            // Zero equals the current tick, so the first general leaves within this same call.
            duration = 0;
        }
        if (tick == duration && leaveNext < leaveList.size()) {
            // The count restarts before keepWaiting can see that the last departure has run out.
            // This chains the departures until leaveNext reaches the end of the list.
            tick = 0;
            if (HistoryActor* actor = leaveList[leaveNext++]) sendOff(*actor);
        }
        return keepWaiting();
    }

private:
    static constexpr int kFallenEnemiesVariable = 0;

    bool isArea() const { return mode > 0; }

    std::vector<HistoryActor*> getActorList() const {
        std::vector<HistoryActor*> found = generalsIn({left, top, right, bottom}, sideGroup);
        if (static_cast<SideGroup>(sideGroup) == SideGroup::Assist)
            std::erase_if(found, [](const HistoryActor* actor) { return actor->side != Side::Enemy; });
        return found;
    }

    void sendOff(HistoryActor& actor) {
        BattleActor* unit = BattleControler::getBattleActor(actor.actorId);
        if (!unit) return;
        // Reading forceKill also clears it, so it counts for one departure. For an area the
        // exchange is not evaluated and the flag stays as it was.
        const bool sinks = isArea() || std::exchange(actor.action.forceKill, 0) != 0;
        // Sinking goes before the operand, of which any nonzero value gives Dying and zero gives
        // Retreating. The state's own length becomes the wait.
        duration = unit->setState(sinks ? ViewState::Sinking : retreat != 0 ? ViewState::Dying : ViewState::Retreating);
        if (actor.side != Side::Enemy) return;
        // Each job class has its own counter, found by offset: cid 3 raises KillsByJobClass + 3.
        // An enemy counts here whichever of the three states it leaves in.
        ++history->var(Var::KillsByJobClass + qvData->dicJobClass[actor.GetActorOccuType()].cid);
        ++history->var(kFallenEnemiesVariable);
    }

    std::vector<HistoryActor*> leaveList;
    std::size_t leaveNext = 0;
};

}  // namespace

int ScriptHideBattleActor::HandleScript() {
    if (tick == 0) {
        BattleActor* unit = BattleControler::getBattleActor(actorId);
        // A general without a unit on the map costs no waiting time.
        duration = unit ? unit->setState(ViewState::Retreating) : 0;
    }
    return keepWaiting();
}

void addPresenceCommands(CommandRegistry& registry) {
    registry.add<ScriptSetActorVisible, ScriptSetActorVisibleNew, ScriptBattleActorLeave, ScriptHideBattleActor>();
}
