#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "state/save/CheckedSave.h"

namespace saves {

/// The entry of `big_map_pos` that is 1 while the big map shows.
inline constexpr int kBigMapShowing = 1;

/// How one way of loading differs from the others.
struct LoadPlan {
    enum class Screens {
        Scene,          ///< The battle or the scene hub.
        SceneOrBigMap,  ///< The big map too, after a stage that leads there.
        LeftToCaller,   ///< The stack is only emptied; the titles and the replay stay as they are.
    };

    Screens screens = Screens::Scene;
    /// The slot whose replay file goes with the save.
    std::optional<int> replaySlot;
    /// Runs once the save is known to be good, while the old game is still there.
    std::function<void()> beforeLeaving;
    /// Runs on the loaded game, before its screen opens.
    std::function<void()> afterRestoring;
};

/// Makes a save the running game. Without one it tells the player, changes nothing and gives false.
bool replaceGame(std::optional<CheckedSave> save, const LoadPlan& plan);

/// A container as the services send it back. Its body is packed when it was a slot's file, and else plain. `source`
/// names the copy in the warning of a body that does not unpack.
std::optional<CheckedSave> readContainer(std::string_view bytes, std::string_view source);
/// The same as Base64 text.
std::optional<CheckedSave> readCloudText(std::string_view text, std::string_view source);

}  // namespace saves
