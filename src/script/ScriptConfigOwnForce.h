#pragma once

/// The command that sets up the player's side of a battle.
class ScriptConfigOwnForce {
public:
    /// The stage for which the own side was last emptied.
    static inline int scene_flag = -1;
};
