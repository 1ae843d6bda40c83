// Generals coming, walking, posing and going.
#include <algorithm>
#include <cstdlib>
#include <deque>

#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "battle/BattleReplay.h"
#include "data/ModConst.h"
#include "scenes/RedeScreen.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/commands/story/ScriptActorMove.h"
#include "script/commands/story/StoryCommands.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

using namespace script;

/// The poses of scripts follow the standing one and the two walking frames.
int8_t scenePose(int pose) {
    // Pose 1 becomes frame 3 and pose 2 frame 4, while zero and negative poses give the standing
    // frame 0.
    return static_cast<int8_t>(pose <= 0 ? 0 : pose + 2);
}

/// Null for a general without a unit or off the field.
BattleActor* presentUnit(int actorId) {
    BattleActor* unit = BattleControler::getBattleActor(actorId);
    return unit && unit->actor->battleState != Presence::OffField ? unit : nullptr;
}

class ScriptClearActor : public Command<ScriptCode::ClearActor> {
public:
    int HandleRScript(RedeScreen* screen) override {
        history->rede_actors.clear();
        // Each command here that changes rede_actors calls this afterwards, so that the screen's
        // queue follows the list.
        screen->InitActorQueue();
        return kDone;
    }
};

class ScriptActorAppear : public Command<ScriptCode::ActorAppear, params::ActorAppear> {
public:
    int HandleRScript(RedeScreen* screen) override {
        HistoryActor* actor = script::general(general);
        if (!actor) return kDone;
        actor->x = static_cast<uint16_t>(x);
        actor->y = static_cast<uint16_t>(y);
        actor->actionPose = scenePose(pose);
        actor->direction = facing;
        history->rede_actors.add(actor);
        history->LoadBattleActorImage(actor->actorId);
        screen->InitActorQueue();
        return kDone;
    }
};

class ScriptActorDisappear : public Command<ScriptCode::ActorDisappear, params::ActorDisappear> {
public:
    int HandleRScript(RedeScreen* screen) override {
        history->rede_actors.remove(script::general(general));
        screen->InitActorQueue();
        return kDone;
    }

    int HandleScript() override {
        if (tick == 0) {
            // The list is drawn up once, before anyone sinks, and kept in leavers_ between runs.
            leavers_ = mode > 0 ? generalsInArea() : std::deque<int>{generalId(general)};
            // Equal to the tick, so the first general starts in this same run.
            duration = 0;
        }
        // The next general starts when the wait of the one before is over, and the tick counts
        // anew for him. The units thus sink one after another.
        if (tick == duration && !leavers_.empty()) {
            tick = 0;
            if (BattleActor* unit = presentUnit(leavers_.front())) duration = unit->setState(ViewState::Sinking);
            leavers_.pop_front();
        }
        return keepWaiting();
    }

private:
    bool passesFilter(const HistoryActor& actor) const {
        // Assisting units are enemies with class 1. The Enemy filter leaves them out, and
        // EnemyAndAssist takes both.
        const bool enemy = actor.side == Side::Enemy, assist = actor.enemyClass == 1;
        switch (static_cast<SideGroup>(sideFilter)) {
            case SideGroup::Own: return actor.side == Side::Own;
            case SideGroup::Friend: return actor.side == Side::Friend;
            case SideGroup::Enemy: return enemy && !assist;
            case SideGroup::Assist: return enemy && assist;
            case SideGroup::OwnAndFriend: return actor.side == Side::Own || actor.side == Side::Friend;
            case SideGroup::EnemyAndAssist: return enemy;
            case SideGroup::All: return true;
        }
        // Reached when the script's number matches none of the groups; such a filter selects
        // nobody.
        return false;
    }

    /// Row by row.
    std::deque<int> generalsInArea() const {
        auto units = history->battleActors();
        // Comparing y before x puts a unit at x 5, y 1 ahead of one at x 0, y 2.
        std::ranges::sort(units, {}, [](const HistoryActor* actor) { return std::pair(actor->y, actor->x); });
        std::deque<int> ids;
        for (const HistoryActor* actor : units) {
            // The map must report this very general on his cell, so a listed unit that is not
            // found there is passed over.
            if (actor->x >= x1 && actor->x <= x2 && actor->y >= y1 && actor->y <= y2 &&
                history->FindActorPosition(actor->x, actor->y) == actor && passesFilter(*actor))
                ids.push_back(actor->actorId);
        }
        return ids;
    }

    std::deque<int> leavers_;
};

class ScriptActorTurn : public Command<ScriptCode::ActorTurn, params::ActorTurn> {
public:
    int HandleRScript(RedeScreen*) override {
        if (HistoryActor* actor = script::general(general)) {
            actor->direction = facing;
            actor->actionPose = scenePose(pose);
        }
        return kDone;
    }
};

/// Strikes a pose. With bust portraits it sets the bust's expression instead, or shakes the bust.
class ScriptActorAction : public Command<ScriptCode::ActorAction, params::ActorAction> {
public:
    int HandleScript() override {
        // In battle the command acts only with bust portraits. The test for the general also
        // protects actWithBust, which uses him without checking.
        if (!modConst->EDITION_BUST_PORTRAITS || !script::general(general)) return kDone;
        // Battle keeps the shake offset in bust_state, the story screen in its own field;
        // actWithBust works on whichever it is given.
        const int result = actWithBust(history->bust_state[kShakeOffset]);
        // Stays set while the shake is busy and is cleared by the run that finishes it.
        if (action == kShake) history->bust_state[kShakingInBattle] = result == kBusy;
        return result;
    }

    int HandleRScript(RedeScreen* screen) override {
        HistoryActor* actor = script::general(general);
        if (!actor) return kDone;
        if (modConst->EDITION_BUST_PORTRAITS) return actWithBust(screen->bustShakeX);
        actor->actionPose = scenePose(action);
        return kDone;
    }

private:
    enum BustValue { kShakenGeneral = 0, kShaking = 2, kShakingInBattle = 3, kShakeOffset = 4 };
    static constexpr int kShake = -1, kShakeTicks = 22, kShakeStep = 2;

    int actWithBust(int& offset) {
        auto& bust = history->bust_state;
        // Style 0 is the plain bust, so action 0 becomes style 1 and action 2 style 3. A shake,
        // being negative, returns the bust to style 0.
        if (tick == 0) script::general(general)->bustStyle = action < 0 ? 0 : action + 1;
        if (action != kShake) return kDone;
        if (tick == 0) {
            bust[kShakenGeneral] = generalId(general);
            bust[kShaking] = 1;
        }
        // The direction changes every two ticks. From 0 the offset runs 2, 4, 2, 0 and repeats, so
        // the bust swings to one side and back.
        offset += tick / 2 % 2 ? -kShakeStep : kShakeStep;
        // Busy for ticks 0 to 21; the run at tick 22 ends the shake.
        if (tick++ < kShakeTicks) return kBusy;
        bust[kShakenGeneral] = -1;
        // The last step has just moved the offset, so it has to be put back to zero or the bust
        // would stay displaced.
        bust[kShaking] = offset = 0;
        return kDone;
    }
};

class ScriptActorChangeImage : public Command<ScriptCode::ActorChangeImage, params::ActorChangeImage> {
public:
    int HandleScript() override {
        constexpr int kGeneralOverrideVariable = 10;
        // A nonzero variable replaces the operand itself, so the lookup and the image loading
        // below both use the same general.
        if (const int chosen = history->var(kGeneralOverrideVariable)) general = static_cast<int16_t>(chosen);
        if (HistoryActor* actor = history->actor(general)) {
            actor->rImageId = imageId;
            actor->forceSave = 1;
            history->LoadBattleActorImage(general);
        }
        return kDone;
    }
};

}  // namespace

ScriptActorMove::ScriptActorMove(int walker, int toX, int toY, int facing) {
    general = static_cast<int16_t>(walker);
    x = toX;
    y = toY;
    finalFacing = static_cast<int16_t>(facing);
}

int ScriptActorMove::HandleRScript(RedeScreen* screen) {
    // The first run starts the walk and is busy; the second ends the command. Without a general it
    // ends on the first.
    if (tick++ != 0) return kDone;
    // Mode 1 picks the walker by his place in the player's battle list instead of by id.
    HistoryActor* actor = mode == 1 ? history->battle_own.get(listIndex) : script::general(general);
    if (!actor) return kDone;

    actor->aiTargetX = static_cast<uint16_t>(x);
    actor->aiTargetY = static_cast<uint16_t>(y);
    const int dx = actor->aiTargetX - actor->x, dy = actor->aiTargetY - actor->y;
    // The longer distance decides the facing, and a tie goes to the horizontal: 3 right and 3 down
    // faces right.
    if (std::abs(dy) > std::abs(dx))
        actor->direction = dy > 0 ? kFaceDown : kFaceUp;
    else
        actor->direction = dx > 0 ? kFaceRight : kFaceLeft;
    // A standing general takes the first walking frame; any other pose is kept.
    if (actor->actionPose == 0) actor->actionPose = 1;
    // aiMode carries the final facing along with the target, so the actor himself holds all that
    // the walk needs.
    actor->aiMode = finalFacing;
    screen->movingActors.push_back(actor);
    screen->state = RedeScreen::State::Walking;
    return kBusy;
}

int ScriptActorMove::HandleScript() {
    // The walk is started once and its length becomes the wait; 0 means that nobody had to move.
    if (tick == 0) duration = startBattleWalk();
    return keepWaiting();
}

/// Negative for nobody.
int ScriptActorMove::battleWalkerId() const {
    if (mode > 0) return history->battle_own.has(listIndex) ? history->battle_own[listIndex]->actorId : -1;
    // Only operands of -3 or lower are resolved, and only while the variable is 1. With it at 0,
    // -5 is returned as it stands.
    if (general > -3 || history->var(Var::IndirectGeneralOperand) != 1) return general;
    const int id = generalId(general);
    // The value that stands for no general is turned into -1, the same answer as for a missing
    // list entry.
    return id == varNumber(Var::NoGeneral) ? -1 : id;
}

int ScriptActorMove::startBattleWalk() {
    const int id = battleWalkerId();
    // History is asked first, so -1 or an unknown id does not get as far as the unit lookup.
    BattleActor* unit = history->actor(id) ? presentUnit(id) : nullptr;
    if (!unit || (unit->actor->x == x && unit->actor->y == y)) return 0;

    auto column = static_cast<uint16_t>(x), row = static_cast<uint16_t>(y);
    // The search writes its result into column and row, so the walk may end on another cell than
    // the script named. The operands are then overwritten, and everything below uses the cell that
    // was found.
    history->FindNearestBlackPos(unit->actor, column, row);
    x = column;
    y = row;
    BattleActor::move_end_direction = finalFacing;
    // moveList is shared by all units. A path already in it is kept, and one is generated only
    // when it is empty.
    if (BattleActor::moveList.empty()) unit->GenerateDefaultMove(x, y);
    // The battle may have put the general where no walk leads, as back onto a cell it cannot enter, and a replay has
    // to bring it there all the same.
    if (BattleActor::moveList.empty() && script::replayIsPlaying())
        unit->actor->GenerateDefaultMove(unit->actor->x, unit->actor->y, x, y, true);
    // Comes after the path and the end direction are set, because the walk starts here; the
    // returned ticks become the command's wait.
    const int ticks = unit->setState(ViewState::Walking);
    replay.movedActorBy32();
    return ticks;
}

void addSceneGeneralCommands(CommandRegistry& registry) {
    registry.add<ScriptClearActor, ScriptActorAppear, ScriptActorDisappear, ScriptActorMove, ScriptActorTurn,
                 ScriptActorAction, ScriptActorChangeImage>();
}
