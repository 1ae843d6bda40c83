/*
 * Turns the legend and the map texts into grids of terrain, and answers lookups that fall outside
 * them. readLegend() maps letters to terrains and has the plan require an id for each; readGrid()
 * then replaces every letter by a copy of its terrain, so a grid no longer needs its legend. A
 * line of the wrong form ends the reading with a BakeError that names its place.
 */
#include "TerrainGrid.h"

#include <fmt/format.h>

#include <algorithm>

namespace bake {

const Terrain& Grid::at(int x, int y) const {
    // On a map 20 cells wide, x = -1 reads column 0 and x = 20 reads column 19. There has to be at
    // least one cell to clamp to.
    return rows[std::size_t(std::clamp(y, 0, height() - 1))][std::size_t(std::clamp(x, 0, width() - 1))];
}

Legend readLegend(Plan& plan, const fs::path& file) {
    Legend legend;
    for (const auto& [text, place] : readLines(file)) {
        const auto parts = words(text);
        if (parts.size() != 3 || parts[0].size() != 1 || parts[1].find_first_not_of("0123456789") != std::string::npos)
            throw BakeError(place, "expected 'LETTER ID NAME'");
        // A letter listed twice keeps its last terrain.
        legend[parts[0][0]] = {std::stoi(parts[1]), parts[2]};
        plan.requireId("map_terrain.mapid", std::stoi(parts[1]) + 1, place);
    }
    return legend;
}

namespace {

/// A map holds one letter of the legend a cell, and nothing between them: a tab or a space that an editor put there
/// is named as such, with the column where it stands.
std::string notInTheLegend(char letter, int column) {
    const auto name = letter == '\t' ? "a tab" : letter == ' ' ? "a space" : "";
    if (*name)
        return fmt::format(
            "{} stands at column {} of this row, where a map has one letter of legend.txt for each "
            "cell and nothing between them: write the cell's letter there",
            name, column);
    if (static_cast<unsigned char>(letter) < 0x20 || static_cast<unsigned char>(letter) >= 0x7f)
        return fmt::format("the byte 0x{:02x} at column {} is no letter of legend.txt: write the cell's letter there",
                           static_cast<unsigned char>(letter), column);
    return fmt::format("'{}' is not in the legend", letter);
}

}  // namespace

Grid readGrid(const std::vector<SourceLine>& lines, const std::string& place, const Legend& legend) {
    Grid grid;
    for (const auto& [text, at] : lines) {
        auto& row = grid.rows.emplace_back();
        for (const char letter : text) {
            // row.size() is the number of cells already read, so the reported columns count from
            // 0.
            if (!legend.contains(letter)) throw BakeError(at, notInTheLegend(letter, int(row.size())));
            row.push_back(legend.at(letter));
        }
        // The first row is measured against itself and sets the width for the rest.
        if (int(row.size()) != grid.width()) throw BakeError(at, "this row is not as long as the first");
    }
    if (grid.rows.empty()) throw BakeError(place, "the map has no rows");
    return grid;
}

Grid readGrid(const fs::path& file, const Legend& legend) {
    return readGrid(readRows(file), file.string(), legend);
}

}  // namespace bake
