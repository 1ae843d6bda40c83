#pragma once

#include <map>
#include <string>
#include <vector>

#include "../Plan.h"

namespace bake {

/// The cells of the maps, and how the art draws them.
inline constexpr int kCell = 48;
/// A cell may paint this far over its neighbours.
inline constexpr int kOverhang = 24;
/// Soil, banks, water, roads and what stands on them.
inline constexpr int kPasses = 5;
inline constexpr int kLooksPerTerrain = 4;
inline constexpr const char* kBaseTemplate = "map-base";
inline constexpr const char* kCellTemplate = "map-cell";

struct Terrain {
    int id;
    std::string name;
};
/// The letters of the map texts, from maps/legend.txt.
using Legend = std::map<char, Terrain>;

struct Grid {
    std::vector<std::vector<Terrain>> rows;

    int width() const { return int(rows.front().size()); }
    int height() const { return int(rows.size()); }
    /// Beyond the edge, the edge goes on.
    const Terrain& at(int x, int y) const;
};

Legend readLegend(Plan& plan, const fs::path& file);
Grid readGrid(const fs::path& file, const Legend& legend);
/// The same from lines already read.
Grid readGrid(const std::vector<SourceLine>& lines, const std::string& place, const Legend& legend);

}  // namespace bake
