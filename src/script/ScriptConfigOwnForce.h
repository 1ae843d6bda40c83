#pragma once

#include "script/Command.h"
#include "script/format/BattleParams.h"

/// Fills the player's side of a battle: the forced generals, then the army in order up to the maximum.
class ScriptConfigOwnForce : public Command<ScriptCode::ConfigOwnForce, params::ConfigOwnForce> {
public:
    int HandleScript() override;

    /// The stage for which the own side was last emptied.
    static inline int scene_flag = -1;
};
