#include <json/value.h>

#include <algorithm>

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/MapElem.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "net/FormPost.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/Random.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

/// A general's pixel position has 16 bits.
constexpr int kLongestMapSide = UINT16_MAX / kCellSize;
/// The row of the walk table that says whether land can be entered at all.
constexpr int kAnyMoveType = 0;

/// Chance in percent of each weather, for each cycle.
constexpr int kWeatherCycles[][5] = {
    {34, 33, 23, 10, 0}, {70, 20, 10, 0, 0}, {10, 25, 40, 25, 0}, {15, 35, 0, 0, 50}, {5, 25, 0, 0, 70},
};

std::string mapFileName(int mapNumber) {
    return fmt::format("terrainJson/terrainMap_{}.json", mapNumber + 1);
}

/// The grid of a map file's text; empty for a text that is no map: not JSON, a side out of range, or rows and cells
/// fewer than its sides, as a file cut short or changed on the disk leaves it.
ByteGrid parseTerrain(const std::string& text) {
    Json::Value root;
    if (!js::parse(text, root)) return {};
    const int width = js::getInt(root, "map_width");
    const int height = js::getInt(root, "map_height");
    if (std::min(width, height) < 1 || std::max(width, height) > kLongestMapSide) return {};
    const Json::Value& rows = js::member(root, "map_value");
    if (!rows.isArray() || js::size(rows) < height) return {};

    ByteGrid grid(width, height);
    for (int y = 0; y < height; ++y) {
        const Json::Value& row = js::at(rows, y);
        if (!row.isArray() || js::size(row) < width) return {};
        for (int x = 0; x < width; ++x) grid.set(x, y, js::asInt(js::at(row, x)));
    }
    return grid;
}

/// The battle cannot be played without its map: play halts, and the word of it has a button, which ends the game. A
/// file that lies there and gives no map, empty, cut short, changed or failing its container's check, is named as
/// damaged, so that the player is not sent to look for a file that he has.
void reportUnreadableMap(const std::string& file, bool damaged) {
    engine::log::error("{} is {}", file, damaged ? "damaged" : "missing");
    Chess::getInstance()->isDataValid = false;
    online::showAndQuit(damaged ? checkedFormat(LL("map_file_damaged"), file) : LL("weizhaodaodituwenjian"));
}

int clampView(int view, int screen, int cells) {
    return std::max(std::min(view, cells * kCellSize - screen), 0);
}

int viewCentredOn(int cell, int screen) {
    return cell * kCellSize + kCellSize / 2 - screen / 2;
}

int viewShowing(int cell, int view, int screen) {
    return std::min(std::max(view, (cell + 2) * kCellSize - screen), (cell - 1) * kCellSize);
}

}  // namespace

void History::GenerateMapArray(int mapNumber) {
    mapNumber = std::max(mapNumber, 0);
    if (map_id == mapNumber && !map.empty()) return;
    const std::string file = mapFileName(mapNumber);
    const std::optional<std::string> text = ChessReadFile(file);
    ByteGrid grid = text ? parseTerrain(*text) : ByteGrid();
    if (grid.empty())
        return reportUnreadableMap(
            file, text || ChessFile::isFileExist(ChessFile::getResourcePath(file, false, kGameResource)));

    map = std::move(grid);
    map_width = map.width();
    map_height = map.height();
    fog_map = ByteGrid(map_width, map_height);
    map_id = mapNumber;
}

void History::FreeMapArray() {
    map = fog_map = {};
}

int History::getLandId(int x, int y) const {
    for (const auto& elem : map_elems)
        if (elem->x == x && elem->y == y) return elem->land;
    return map.get(x, y, -1);
}

const LandformAttr* History::getLandAttr(int x, int y) const {
    static const LandformAttr kNowhere = [] {
        LandformAttr land;
        land.mapid = kNoRow;
        return land;
    }();
    const LandformAttr* land = qvData->mapTerrain.find(getLandId(x, y));
    return land ? land : &kNowhere;
}

int History::walkCost(int moveType, int landId) {
    const uint8_t* cost = qvData->dicJobWalk[moveType].find(landId);
    return cost && qvData->mapTerrain.inRange(landId) ? *cost : kImpassable;
}

bool History::HasElem(int x, int y, int moveType) const {
    return std::ranges::any_of(map_elems, [=](const auto& elem) {
        return elem->x == x && elem->y == y && walkCost(moveType, elem->land) == kImpassable;
    });
}

int History::getBarrierMoveSpend(int moveType, int x, int y) const {
    for (const auto& elem : map_elems)
        if (elem->x == x && elem->y == y && walkCost(kAnyMoveType, elem->land) != kImpassable)
            return walkCost(moveType, elem->land);
    return 0;
}

bool History::CheckLineCanMove(int dx, int dy) const {
    if (!cur_actor) return false;
    const int stepX = (dx > 0) - (dx < 0);
    const int stepY = dx != 0 ? 0 : (dy > 0) - (dy < 0);
    for (int i = 1; i <= std::abs(dx != 0 ? dx : dy); ++i)
        if (walkCost(kAnyMoveType, getLandAttr(cur_actor->x + i * stepX, cur_actor->y + i * stepY)->mapid) ==
            kImpassable)
            return false;
    return true;
}

void History::CenterActor(const HistoryActor* actor) {
    if (actor) CenterPos(actor->x, actor->y);
}

void History::CenterPos(int x, int y) {
    const int width = ChessViewTool::getInstance()->getScreenWidth();
    const int height = ChessViewTool::getInstance()->getScreenHeight();
    view_x = clampView(viewCentredOn(x, width), width, map_width);
    view_y = clampView(viewCentredOn(y, height), height, map_height);
}

void History::CheckPosActor(const HistoryActor* actor) {
    if (actor) CheckPos(actor->x, actor->y);
}

void History::CheckPos(int x, int y) {
    const int width = ChessViewTool::getInstance()->getScreenWidth();
    const int height = ChessViewTool::getInstance()->getScreenHeight();
    view_x = clampView(viewShowing(x, view_x, width), width, map_width);
    view_y = clampView(viewShowing(y, view_y, height), height, map_height);
}

void History::changeAir(int weather, bool force) {
    if (modConst->EDITION_CLEAR_WEATHER) {
        air = Weather::Clear;
        return;
    }
    if (air == Weather::Eclipse) return;
    const bool changes = engine::Random::below(100) >= 50;
    if (!changes && !force) return;

    if (weather >= 0) {
        air = weather;
    } else if (int roll = engine::Random::below(100); air_type >= 0 && air_type < std::ssize(kWeatherCycles)) {
        for (air = Weather::Clear; roll >= kWeatherCycles[air_type][air]; ++air) roll -= kWeatherCycles[air_type][air];
    }
    GetWeatherSuitEffect();
}
