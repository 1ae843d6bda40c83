#pragma once

#include "script/Command.h"
#include "script/format/BattleParams.h"

namespace engine {
class Node;
}

/// Plays a strategy's animation, or that of a summoned magic, at a cell.
class ScriptCallMagic : public Command<ScriptCode::CallMagic, params::CallMagic> {
public:
    ScriptCallMagic() = default;
    /// Does not wait for a strategy's animation.
    ScriptCallMagic(int magic, int atColumn, int atRow);

    int HandleScript() override;
    /// Takes the full-screen animation off the running scene.
    static void callMallBack(engine::Node* sender);

    int waitAnimation = 1;

private:
    /// These give the ticks to wait.
    int startStrategy() const;
    int startFullScreenMagic() const;
    int startMagic() const;
};
