// Animating and turning units, and changing their orders and jobs.
#include <algorithm>

#include "app/Sounds.h"
#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/system/Clock.h"
#include "script/CommandRegistry.h"
#include "script/commands/battle/BattleCommands.h"
#include "script/commands/battle/ScriptBattleActorAction.h"
#include "script/commands/battle/ScriptBattleActorTurn.h"
#include "script/commands/battle/ScriptChangeActorState.h"
#include "script/commands/battle/Units.h"

using namespace script;

namespace {

// Scene files give times in units of five ticks, so 3 becomes 15. Only the onDecoded methods
// convert; the constructors take ticks already. Units up to 6553 fit the result.
int16_t sceneTicks(int16_t units) {
    constexpr int kTicksPerUnit = 5;
    return static_cast<int16_t>(units * kTicksPerUnit);
}

class ScriptChangeActorAI : public Command<ScriptCode::ChangeActorAI, params::ChangeActorAI> {
public:
    int HandleScript() override {
        // A single general gets the order directly, without the tests for side, area and hiding
        // that isMeant applies to a group.
        if (inArea <= 0 || sideGroup == -1) {
            if (HistoryActor* actor = general(actorId)) order(*actor);
            return kDone;
        }
        for (const Side side : {Side::Own, Side::Friend, Side::Enemy})
            for (HistoryActor* actor : history->sideList(side))
                if (isMeant(*actor, side)) order(*actor);
        return kDone;
    }

private:
    bool isMeant(const HistoryActor& actor, Side side) const {
        // For SideGroup::Assist only the enemy list is searched; generals in the other two lists
        // are turned down before inSideGroup is asked.
        if (static_cast<SideGroup>(sideGroup) == SideGroup::Assist && side != Side::Enemy) return false;
        if (modConst->EDITION_ACTING_PAIRS && isHidden(actor)) return false;
        return inSideGroup(actor, side, sideGroup) && actor.inArea(column1, row1, column2, row2);
    }

    void order(HistoryActor& actor) const {
        actor.aiMode = aiMode;
        actor.aiTargetId = generalId(aiTargetId);
        actor.aiTargetX = static_cast<uint16_t>(aiTargetColumn);
        actor.aiTargetY = static_cast<uint16_t>(aiTargetRow);
    }
};

class ScriptChangeActorOccu : public Command<ScriptCode::ChangeActorOccu, params::ChangeActorOccu> {
public:
    int HandleScript() override {
        HistoryActor* actor = general(actorId);
        // An unknown general or a job outside the table ends the command before any field is
        // touched.
        if (!actor || !qvData->dicJob.inRange(occupation)) return kDone;
        if (actor->unitImageId < HistoryActor::kFirstOwnImage && actor->fixedImageId <= 0)
            actor->unitImageId = static_cast<int16_t>(qvData->dicJobExtraB[occupation]);
        actor->jobChanged = actor->forceSave = 1;
        // A general whose jobChosen is set keeps jobId. The assignment stands before the initial
        // job, skills and item effects are worked out, so that these see the new job.
        if (actor->jobChosen == 0) actor->jobId = occupation;
        actor->initialJobId = static_cast<int16_t>(actor->GetActorInitialJob());
        actor->UpdateSkills();
        actor->UpdataGoodEffect(1);
        history->LoadBattleActorImage(actor->actorId);

        const int recompute = history->var(Var::JobChangeRecompute);
        // 1 recomputes the base abilities for everybody, 2 only where colorSide is Own, and other
        // values leave them alone.
        if (recompute == kEverybody || (recompute == kOwnOnly && actor->colorSide == Side::Own))
            actor->InitFiveBaseAbility();
        return kDone;
    }

private:
    enum Recompute { kEverybody = 1, kOwnOnly = 2 };
};

}  // namespace

ScriptBattleActorAction::ScriptBattleActorAction(int general, int state, int delay, int pause, float seconds)
    : durationSeconds(seconds) {
    actorId = static_cast<int16_t>(general);
    actionState = static_cast<int16_t>(state);
    delayTicks = static_cast<int16_t>(delay);
    pauseTicks = static_cast<int16_t>(pause);
}

// This overload and the one for money differ only in the type of the fifth argument: a bool
// hurries the animation, an int is shown as money.
ScriptBattleActorAction::ScriptBattleActorAction(int general, int state, int delay, int pause, bool hurried,
                                                 float seconds)
    : ScriptBattleActorAction(general, state, delay, pause, seconds) {
    fast = hurried;
}

ScriptBattleActorAction::ScriptBattleActorAction(int general, int state, int delay, int pause, int money, float seconds)
    : ScriptBattleActorAction(general, state, delay, pause, seconds) {
    shownMoney = static_cast<int16_t>(money);
}

ScriptBattleActorAction::ScriptBattleActorAction(int general, int state, int delay, int pause, int64_t hpChange,
                                                 int mpChange, float seconds)
    : ScriptBattleActorAction(general, state, delay, pause, hpChange, mpChange, 0, seconds, 0) {}

ScriptBattleActorAction::ScriptBattleActorAction(int general, int state, int delay, int pause, int64_t hpChange,
                                                 int mpChange, int big, float seconds, int currentHp)
    : ScriptBattleActorAction(general, state, delay, pause, seconds) {
    // The sign turns here: a change of -30 is kept as a loss of 30. A 0 means that act leaves the
    // unit's number alone.
    shownHp = -hpChange;
    shownMp = static_cast<int16_t>(-mpChange);
    bigDigits = big;
    showCurHp = currentHp;
}

void ScriptBattleActorAction::onDecoded() {
    delayTicks = sceneTicks(delayTicks);
    pauseTicks = sceneTicks(pauseTicks);
}

int ScriptBattleActorAction::HandleScript() {
    const int delay = std::max<int>(delayTicks, 0);
    // This first length only keeps the command alive until its delay is over: a delay of 10 gives
    // 11, and act sets the real length at tick 10.
    if (tick == 0) duration = delay != 0 ? delay + 1 : 0;
    if (tick == delay) {
        act();
        // Hurrying divides the delay as well: (10 + 40 + 0) / 20 is 2, less than the 10 ticks
        // already spent, so the length is lifted to 10. If act found no unit, the first length
        // stays, or 1 without a delay.
        duration = std::max({duration, delay, 1});
    }
    return keepWaiting();
}

void ScriptBattleActorAction::act() {
    constexpr int kHurry = 20;
    const int id = generalId(actorId);
    const HistoryActor* actor = id == kSelectedUnit ? history->cur_actor : general(id);
    BattleActor* unit = actor ? BattleControler::getBattleActor(actor->actorId) : nullptr;
    // A missing, fallen or hidden general shows nothing and leaves the duration as HandleScript
    // set it.
    if (!unit || actor->counters.deathShown != 0 || actor->GetCurHp() <= 0 || isHidden(*actor)) return;

    const int ownLength = unit->setState(actionState);
    if (durationSeconds != 0)
        duration = delayTicks + pauseTicks + static_cast<int>(durationSeconds * engine::Clock::kTicksPerSecond);
    else
        duration = (delayTicks + ownLength + pauseTicks) / (fast ? kHurry : 1);

    // These two are written even when 0, so a setting from an earlier action does not linger,
    // while the three numbers below are written only when there is something to show.
    unit->showBigHurt = bigDigits;
    unit->showHpDigits = showCurHp;
    if (shownHp != 0) unit->hurtValue = shownHp;
    if (shownMp != 0) unit->mpHurtValue = shownMp;
    if (shownMoney != 0) unit->moneyValue = shownMoney;
}

ScriptBattleActorTurn::ScriptBattleActorTurn(int general, int target, int delay, int pause) {
    actorId = static_cast<int16_t>(general);
    targetId = static_cast<int16_t>(target);
    delayTicks = static_cast<int16_t>(delay);
    pauseTicks = static_cast<int16_t>(pause);
}

void ScriptBattleActorTurn::onDecoded() {
    delayTicks = sceneTicks(delayTicks);
    pauseTicks = sceneTicks(pauseTicks);
}

int ScriptBattleActorTurn::HandleScript() {
    const int delay = std::max<int>(delayTicks, 0);
    // A delay of 10 and a pause of 15 last 25 ticks, with the turn at tick 10. Without either, the
    // turn happens in the first call.
    if (tick == 0) duration = delay + std::max<int>(pauseTicks, 0);
    if (tick == delay) turn();
    return keepWaiting();
}

void ScriptBattleActorTurn::turn() const {
    constexpr int kTurnSound = 6;
    HistoryActor* actor = general(actorId);
    const HistoryActor* target = general(targetId);
    if (!actor) return;
    // A target takes precedence over the direction. A general given as its own target does not
    // turn at all, since the direction counts only without a target.
    if (target && target != actor) faceTowards(*actor, target->x, target->y);
    if (!target && direction >= kFaceUp && direction <= kFaceLeft) actor->direction = direction;
    if (pauseTicks == 0) return;
    history->CenterActor(actor);
    playSound(kTurnSound);
}

void addUnitCommands(CommandRegistry& registry) {
    // The two classes in the unnamed namespace can be named only in this source file, so they have
    // to be registered here.
    registry.add<ScriptBattleActorAction, ScriptBattleActorTurn, ScriptChangeActorState, ScriptChangeActorAI,
                 ScriptChangeActorOccu>();
}
