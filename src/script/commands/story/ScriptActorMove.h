#pragma once

#include "script/Command.h"
#include "script/format/StoryParams.h"

/// Walks a general to a place. A battle waits for the walk; a story scene starts neighbouring walks together.
class ScriptActorMove : public Command<ScriptCode::ActorMove, params::ActorMove> {
public:
    ScriptActorMove() = default;
    /// A negative facing keeps that of the walk.
    ScriptActorMove(int walker, int toX, int toY, int facing);

    int HandleScript() override;
    int HandleRScript(RedeScreen* screen) override;

private:
    int battleWalkerId() const;
    /// Gives the ticks to wait.
    int startBattleWalk();
};
