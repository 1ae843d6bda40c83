#pragma once

#include "script/Command.h"
#include "script/format/BattleParams.h"

/// Makes a general fall. It stands in no scene: the tutorial writes it into the replay.
class ScriptHideBattleActor : public Command<ScriptCode::HideBattleActor, params::HideBattleActor> {
public:
    explicit ScriptHideBattleActor(int general = 0) { actorId = static_cast<int16_t>(general); }

    int HandleScript() override;
};
