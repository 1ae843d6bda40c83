// A battle map is one text grid: it gives both the terrain that the rules read and the picture that is shown.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "../Steps.h"
#include "../art/Studio.h"
#include "TerrainGrid.h"

namespace bake {
namespace {

/// The battle shows 640 by 400 points of 48-point cells, made wider or taller to the screen's shape: 19 columns on a
/// screen of 1350 x 600 and 10 rows on one of 1024 x 768. A smaller map leaves the rest of such a screen bare.
constexpr int kColumnsOfAWideScreen = 19, kRowsOfATallScreen = 10;

// The outer list holds the rows from the top, so a cell is found as map_value[y][x].
Bytes terrainJson(const Grid& grid) {
    std::vector<std::vector<int>> ids;
    for (const auto& row : grid.rows) {
        ids.emplace_back();
        for (const Terrain& terrain : row) ids.back().push_back(terrain.id);
    }
    return nlohmann::json{{"map_width", grid.width()}, {"map_height", grid.height()}, {"map_value", ids}}.dump();
}

// Paints the ground in one piece and the cells over it. Each cell's picture is kOverhang larger on
// every side and is drawn that much further left and up, so it reaches into its neighbours.
Picture paintMap(const Studio& studio, const Grid& grid) {
    const auto text = [](int number) { return std::to_string(number); };
    const Parameters size = {{"w", text(grid.width() * kCell)}, {"h", text(grid.height() * kCell)}};
    Picture map = studio.paint({{kBaseTemplate, size}});

    std::map<std::string, Picture> painted;
    // A pass covers the whole grid before the next begins, so what a later pass paints lies over
    // the overhang of all cells from the earlier ones.
    for (int pass = 0; pass < kPasses; ++pass)
        for (int y = 0; y < grid.height(); ++y)
            for (int x = 0; x < grid.width(); ++x) {
                // The look depends on the position alone, so a map bakes the same each time: x 3,
                // y 2 gives 63 + 12 + 6 + 1 = 82, and 82 % 11 = 5 before the last remainder. Cells
                // on the border ask the grid for neighbours outside it, such as row -1, so at has
                // to answer for those.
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
                // Cells with the same look, terrain and neighbours share one painting in each
                // pass. The space after each value keeps 1 and 12 apart from 11 and 2.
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
    // A map saved under another ending, as 5-watchtower.txt, would be passed over without a word.
    for (const fs::path& file : filesUnder(folder)) {
        const std::string stem = file.stem().string();
        // Only a name that begins with a digit and has a dash is taken for a misnamed map, so
        // legend.txt passes. The cast is needed because isdigit is undefined for negative
        // characters.
        if (file.extension() != ".map" && !stem.empty() && std::isdigit(static_cast<unsigned char>(stem[0])) &&
            stem.find('-') != std::string::npos)
            throw BakeError(file.string(), fmt::format("the bake reads a battle map only from a file whose name ends "
                                                       "in .map, and passes this one over: rename it {}.map",
                                                       stem));
    }
    const auto files = filesUnder(folder, ".map");
    // Leaving before the legend is read lets a source without battle maps do without one.
    if (files.empty()) return;
    const Legend legend = readLegend(plan, folder / "legend.txt");
    const auto studio = plan.studio();

    // Remembers which file took each number, so that the message about a second one can name the
    // first.
    std::map<std::string, fs::path> numbers;
    for (const auto& file : files) {
        // "2-greywood.map" is map 2; the game finds a map by that number alone.
        const std::string number = split(file.stem().string(), '-').front();
        // A stem without a dash is taken whole: 7.map is map 7, while greywood.map is refused
        // here.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            throw BakeError(file.string(),
                            fmt::format("a battle map's name begins with its number and a dash, as 5-watchtower.map, "
                                        "and background map=N finds it by that number: \"{}\" has none, and no "
                                        "battle could show it; rename the file",
                                        file.filename().string()));
        // The game asks for map N by the number as it reads it, img/HM/N and terrainMap_N.json, never with a zero
        // before it.
        if (number.size() > 1 && number.front() == '0') {
            // The conversion drops the zeros, and the rest of the name is kept: 05-ford.map is
            // told to become 5-ford.map. A plain 0 is let through by the check of the length.
            const std::string plain = std::to_string(std::stoi(number));
            throw BakeError(file.string(),
                            fmt::format("background map={} finds this map as img/HM/{} and terrainMap_{}.json, and "
                                        "\"{}\" would make img/HM/{} and terrainMap_{}.json, which no battle reads: "
                                        "rename the file {}",
                                        plain, plain, plain, file.filename().string(), number, number,
                                        plain + file.filename().string().substr(number.size())));
        }
        // Numbers with leading zeros are refused above, so two equal numbers are also equal as
        // text.
        if (const auto [other, isNew] = numbers.try_emplace(number, file); !isNew)
            throw BakeError(file.string(), fmt::format("{} is map {} too, and the game would show only one of them: "
                                                       "give this one the next free number",
                                                       other->second.filename().string(), number));
        const Grid grid = readGrid(file, legend);
        // A small map is still baked; this only warns.
        if (grid.width() < kColumnsOfAWideScreen || grid.height() < kRowsOfATallScreen)
            plan.warnings.push_back(
                fmt::format("{}: the map has {} and {}, and a screen of 1350 x 600 shows {} columns, one "
                            "of 1024 x 768 "
                            "{} rows: the rest of such a screen stays bare",
                            file.string(), counted(grid.width(), "column", "columns"),
                            counted(grid.height(), "row", "rows"), kColumnsOfAWideScreen, kRowsOfATallScreen));
        // The terrain is turned into JSON while planning, whereas the picture is left to a
        // function that the plan receives.
        plan.addBytes(file.string(), plan.sample.output("terrainJson/terrainMap_" + number + ".json"),
                      terrainJson(grid));

        // The names serve twice: the fingerprint looks up the templates among them, and they are
        // added as they stand, so that moving one cell changes it too. The width tells apart grids
        // with the same run of names, such as 20 by 10 and 10 by 20 cells of one terrain. Terrain
        // ids are left out because the picture does not use them.
        std::string names = fmt::format("{} {} {}", kBaseTemplate, kCellTemplate, grid.width());
        for (const auto& row : grid.rows)
            for (const Terrain& terrain : row) names.append(" ").append(terrain.name);
        const std::string picture = "img/HM/" + number;
        // The pictures are returned in the order of the outputs, .jpg before .bmp, and both come
        // from one painting. The function holds its own studio and grid, so it does not depend on
        // the variables of this loop.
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
