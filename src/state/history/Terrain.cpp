#include <json/value.h>

#include <algorithm>

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/MapElem.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "net/FormPost.h"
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

/// Empty when the file is missing or is no map.
ByteGrid readTerrain(int mapNumber) {
    const auto text = ChessReadFile(fmt::format("terrainJson/terrainMap_{}.json", mapNumber + 1));
    Json::Value root;
    if (!text || !js::parse(*text, root)) return {};
    const int width = js::getInt(root, "map_width");
    const int height = js::getInt(root, "map_height");
    if (std::min(width, height) < 1 || std::max(width, height) > kLongestMapSide) return {};

    ByteGrid grid(width, height);
    const Json::Value& rows = js::member(root, "map_value");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) grid.set(x, y, js::asInt(js::at(js::at(rows, y), x)));
    return grid;
}

/// The battle cannot be played without its map: play halts, and the word of it has a button, which ends the game.
void reportMissingMap() {
    Chess::getInstance()->isDataValid = false;
    online::showAndQuit(LL("weizhaodaodituwenjian"));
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
    ByteGrid grid = readTerrain(mapNumber);
    if (grid.empty()) return reportMissingMap();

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
