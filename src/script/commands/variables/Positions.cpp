// The position tests and the appearance whose coordinates may come from variables.
#include <algorithm>

#include "scenes/RedeScreen.h"
#include "script/Command.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/commands/variables/VariableCommands.h"
#include "script/format/StoryParams.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

using namespace script;

/// Here the selected general's group is the whole own side.
bool answersTo(const HistoryActor& actor, int who) {
    // The group codes are tried first; a number that is none of them is taken as a general's id.
    switch (who) {
        case kAnyUnit: return true;
        case kOwnOrFriend: return actor.side == Side::Own || actor.side == Side::Friend;
        case kEnemyUnit: return actor.side == Side::Enemy;
        case kSelectedUnit: return actor.side == Side::Own;
        default: return actor.actorId == who;
    }
}

class ScriptTestActorPosNew : public Command<ScriptCode::TestActorPosNew, params::TestActorPosNew> {
public:
    int HandleScript() override {
        const int who = generalId(general);
        const HistoryActor* actor = history->FindActorPosition(indexValue(xKind, x), slotOrIndexValue(yKind, y));
        // An empty cell concludes as false. The id is compared ahead of the groups, so a unit
        // whose own id equals a group code matches too.
        return conclude(actor && (actor->actorId == who || answersTo(*actor, who)));
    }
};

class ScriptTestActorAreaNew : public Command<ScriptCode::TestActorAreaNew, params::TestActorAreaNew> {
public:
    int HandleScript() override {
        const int who = generalId(general);
        // Only the left edge is read with indexValue, the other three with slotOrIndexValue, so
        // the kinds should not be treated as interchangeable.
        const int left = indexValue(x1Kind, x1), top = slotOrIndexValue(y1Kind, y1);
        const int right = slotOrIndexValue(x2Kind, x2), bottom = slotOrIndexValue(y2Kind, y2);
        // Variables can make the rectangle huge, so this walks the units and not the cells.
        return conclude(std::ranges::any_of(history->battleActors(), [&](const HistoryActor* actor) {
            // The edges belong to the rectangle, and they are not swapped: with left above right
            // nobody matches. The lookup must return this very unit for its cell, which leaves out
            // a listed unit that the position search does not find.
            return actor->x >= left && actor->x <= right && actor->y >= top && actor->y <= bottom &&
                   history->FindActorPosition(actor->x, actor->y) == actor && answersTo(*actor, who);
        }));
    }
};

class ScriptActorAppearNew : public Command<ScriptCode::ActorAppearNew, params::ActorAppearNew> {
public:
    int HandleRScript(RedeScreen* screen) override {
        constexpr int kWalkingFrames = 2;
        HistoryActor* actor = script::general(general);
        // An unknown general ends the command with nothing changed.
        if (!actor) return kDone;
        actor->x = static_cast<uint16_t>(indexValue(xKind, x));
        actor->y = static_cast<uint16_t>(indexValue(yKind, y));
        actor->direction = facing;
        // Poses below 1 give 0; the others skip the two walking frames, so pose 1 is stored as 3.
        actor->actionPose = static_cast<int8_t>(pose < 1 ? 0 : pose + kWalkingFrames);
        history->rede_actors.add(actor);
        history->LoadBattleActorImage(actor->actorId);
        // Comes last, once the general is on the list with its position, pose and image set.
        screen->InitActorQueue();
        return kDone;
    }
};

}  // namespace

void addOperandPositionCommands(CommandRegistry& registry) {
    registry.add<ScriptTestActorPosNew, ScriptTestActorAreaNew, ScriptActorAppearNew>();
}
