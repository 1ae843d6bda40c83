#pragma once

#include <vector>

#include "script/Command.h"
#include "script/format/BattleParams.h"

/// The party that the player chose for a stage, in a sortie or in the battle that a replay records.
struct ChosenParty {
    int scene = -1;
    std::vector<int16_t> generals;
};

/// Fills the player's side of a battle: the forced generals, then the army in order up to the maximum. Where the
/// player has chosen the party for the stage, the side is that party and the forced: the army does not fill it.
class ScriptConfigOwnForce : public Command<ScriptCode::ConfigOwnForce, params::ConfigOwnForce> {
public:
    int HandleScript() override;

    /// The stage for which the own side was last emptied.
    static inline int scene_flag = -1;

    /// Each fight of the stage begins its side with this party, as fighting a battle again starts from a save made
    /// before the side was set.
    static inline ChosenParty chosen;
    /// The own side as it stands is the party chosen for the current stage.
    static void keepChosenParty();
};
