#pragma once

#include <optional>
#include <string>
#include <vector>

#include "graphics/DPoint.h"

namespace widgets {
class Widget;
}

/// Where the player's generals will stand in the coming battle, read from its scene file without running it.
struct DeploymentPreview {
    /// Nothing when no story scene is showing or the battle places nobody.
    static std::optional<DeploymentPreview> ofComingBattle();
    /// The same for the battle of another scene, with marks for so many seats.
    static std::optional<DeploymentPreview> ofBattle(int scene, int seats);
    /// Tells the player that there is no preview.
    static void apologise();

    /// Lays the map with numbered marks over the layout until the next touch. False when the map's picture is missing.
    bool showOver(widgets::Widget* layout) const;

    std::string mapFile;        ///< Below "img/".
    std::vector<DPoint> cells;  ///< One for each seat, in order.
};
