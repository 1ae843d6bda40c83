#pragma once

#include "script/Command.h"
#include "script/format/BattleParams.h"

/// Turns a general towards another, or into a direction. With a pause it also centres the view.
class ScriptBattleActorTurn : public Command<ScriptCode::BattleActorTurn, params::BattleActorTurn> {
public:
    ScriptBattleActorTurn() = default;
    ScriptBattleActorTurn(int general, int target, int delay, int pause);

    int HandleScript() override;

private:
    void onDecoded() override;
    void turn() const;
};
