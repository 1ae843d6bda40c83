// Where generals may walk in the story backgrounds. Floors are written in screen pixels.
#include <algorithm>

#include "../Steps.h"
#include "StoryArchive.h"

namespace bake {
namespace {

constexpr int kGridSide = 100;
constexpr std::size_t kEntryHeaderBytes = 16;
constexpr int kFirstBackground = 41;
/// The walk of the story screen goes over cells of 255; the loader widens everything else by a cell.
constexpr char kFloor = char(255), kObstacle = 0;

struct Area {
    double left, top, right, bottom;

    /// Whether a figure on the cell has its feet in the area.
    bool holds(int column, int row) const {
        constexpr int kFeetX = 421 + 24, kFeetY = -250 + 60;
        const int x = (column - row + 1) * 8 + kFeetX, y = (column + row - 1) * 4 + kFeetY;
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

/// The first area is the floor, the others are things that stand on it.
Bytes walkGrid(const std::vector<Area>& areas) {
    Bytes entry(kEntryHeaderBytes, '\0');
    for (int row = 0; row < kGridSide; ++row)
        for (int column = 0; column < kGridSide; ++column) {
            const auto holds = [&](const Area& area) { return area.holds(column, row); };
            const bool floor = holds(areas.front()) && std::none_of(areas.begin() + 1, areas.end(), holds);
            entry += {'\0', floor ? kFloor : kObstacle};
        }
    return entry;
}

Area parseArea(const std::string& text) {
    const auto edges = split(text, ',');
    if (edges.size() != 4) throw std::invalid_argument("an area is 'left,top,right,bottom'");
    return {toNumber(edges[0]), toNumber(edges[1]), toNumber(edges[2]), toNumber(edges[3])};
}

}  // namespace

void planStoryMaps(Plan& plan) {
    const fs::path file = plan.sample.source / "maps/floors.txt";
    if (!fs::exists(file)) return;
    std::vector<std::vector<Area>> backgrounds;
    for (const auto& [text, place] : readLines(file)) {
        const auto parts = words(text);
        const std::string number = std::to_string(kFirstBackground + int(backgrounds.size()));
        if (parts.size() < 2 || parts[0] != number) throw BakeError(place, "expected '" + number + " FLOOR...'");
        auto& areas = backgrounds.emplace_back();
        try {
            for (std::size_t i = 1; i < parts.size(); ++i) areas.push_back(parseArea(parts[i]));
        } catch (const std::invalid_argument& error) {
            throw BakeError(place, error.what());
        }
    }
    plan.add({file.string(), {plan.sample.output("Pmap.e5")}, Fingerprint().add(readFile(file)), [backgrounds] {
                  std::vector<Bytes> entries;
                  for (const auto& areas : backgrounds) entries.push_back(walkGrid(areas));
                  return std::vector{storyArchive(entries)};
              }});
}

}  // namespace bake
