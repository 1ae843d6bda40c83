// A battle map is one text grid: it gives both the terrain that the rules read and the picture that is shown.
#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "../Steps.h"
#include "../art/Studio.h"

namespace bake {
namespace {

constexpr int kCell = 48;
/// A cell may paint this far over its neighbours.
constexpr int kOverhang = 24;
/// Soil, banks, water, roads and what stands on them.
constexpr int kPasses = 5;
constexpr int kLooksPerTerrain = 4;
constexpr const char* kBaseTemplate = "map-base";
constexpr const char* kCellTemplate = "map-cell";

struct Terrain {
    int id;
    std::string name;
};
using Legend = std::map<char, Terrain>;

struct Grid {
    std::vector<std::vector<Terrain>> rows;

    int width() const { return int(rows.front().size()); }
    int height() const { return int(rows.size()); }
    /// Beyond the edge, the edge goes on.
    const Terrain& at(int x, int y) const {
        return rows[std::size_t(std::clamp(y, 0, height() - 1))][std::size_t(std::clamp(x, 0, width() - 1))];
    }
};

Legend readLegend(Plan& plan, const fs::path& file) {
    Legend legend;
    for (const auto& [text, place] : readLines(file)) {
        const auto parts = words(text);
        if (parts.size() != 3 || parts[0].size() != 1 || parts[1].find_first_not_of("0123456789") != std::string::npos)
            throw BakeError(place, "expected 'LETTER ID NAME'");
        legend[parts[0][0]] = {std::stoi(parts[1]), parts[2]};
        plan.requireId("map_terrain.mapid", std::stoi(parts[1]) + 1, place);
    }
    return legend;
}

Grid readGrid(const fs::path& file, const Legend& legend) {
    Grid grid;
    for (const auto& [text, place] : readLines(file)) {
        auto& row = grid.rows.emplace_back();
        for (const char letter : text) {
            if (!legend.contains(letter)) throw BakeError(place, fmt::format("'{}' is not in the legend", letter));
            row.push_back(legend.at(letter));
        }
        if (int(row.size()) != grid.width()) throw BakeError(place, "this row is not as long as the first");
    }
    if (grid.rows.empty()) throw BakeError(file.string(), "the map has no rows");
    return grid;
}

Bytes terrainJson(const Grid& grid) {
    std::vector<std::vector<int>> ids;
    for (const auto& row : grid.rows) {
        ids.emplace_back();
        for (const Terrain& terrain : row) ids.back().push_back(terrain.id);
    }
    return nlohmann::json{{"map_width", grid.width()}, {"map_height", grid.height()}, {"map_value", ids}}.dump();
}

Picture paintMap(const Studio& studio, const Grid& grid) {
    const auto text = [](int number) { return std::to_string(number); };
    const Parameters size = {{"w", text(grid.width() * kCell)}, {"h", text(grid.height() * kCell)}};
    Picture map = studio.paint({{kBaseTemplate, size}});

    std::map<std::string, Picture> painted;
    for (int pass = 0; pass < kPasses; ++pass)
        for (int y = 0; y < grid.height(); ++y)
            for (int x = 0; x < grid.width(); ++x) {
                const Parameters cell = {
                    {"w", text(kCell + 2 * kOverhang)},
                    {"h", text(kCell + 2 * kOverhang)},
                    {"pass", text(pass)},
                    {"look", text((x * x * 7 + y * y * 3 + x * y + x / 2) % 11 % kLooksPerTerrain)},
                    {"kind", grid.at(x, y).name},
                    {"north", grid.at(x, y - 1).name},
                    {"east", grid.at(x + 1, y).name},
                    {"south", grid.at(x, y + 1).name},
                    {"west", grid.at(x - 1, y).name}};
                std::string key;
                for (const auto& parameter : cell) key.append(parameter.second).append(" ");
                if (!painted.contains(key)) painted.emplace(key, studio.paint({{kCellTemplate, cell}}));
                map.draw(painted.at(key), x * kCell - kOverhang, y * kCell - kOverhang);
            }
    return map;
}

}  // namespace

void planBattleMaps(Plan& plan) {
    const fs::path folder = plan.sample.source / "maps";
    const auto files = filesUnder(folder, ".map");
    if (files.empty()) return;
    const Legend legend = readLegend(plan, folder / "legend.txt");
    const auto studio = plan.studio();

    for (const auto& file : files) {
        const Grid grid = readGrid(file, legend);
        // "2-greywood.map" is map 2.
        const std::string number = split(file.stem().string(), '-').front();
        plan.addBytes(file.string(), plan.sample.output("terrainJson/terrainMap_" + number + ".json"),
                      terrainJson(grid));

        std::string names = fmt::format("{} {} {}", kBaseTemplate, kCellTemplate, grid.width());
        for (const auto& row : grid.rows)
            for (const Terrain& terrain : row) names.append(" ").append(terrain.name);
        const std::string picture = "img/HM/" + number;
        plan.add({file.string(),
                  {plan.sample.output(picture + ".jpg"), plan.sample.output(picture + ".bmp")},
                  studio->fingerprint(names).add(names),
                  [studio, grid] {
                      const Picture map = paintMap(*studio, grid);
                      return std::vector{map.encode(".jpg"), map.encode(".bmp")};
                  }});
    }
}

}  // namespace bake
