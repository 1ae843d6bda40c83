/*
 * Loads the tiled map with its wall grid and city buttons, and walks the general from city to
 * city. A click reaches `onCityClick`, which stores the target and lets `findPathCallBack` fill
 * `path`; `moveWithPath` then uses it up one cell at a time, called again at the end of each move.
 * When the path is spent, `idle` keeps the general's place in the history, and the city's panel
 * opens if he stands on the target cell.
 */
#include <fmt/format.h>

#include <cmath>

#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/SpriteFrame.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/tiled/TiledMap.h"
#include "platform/widgets/Button.h"
#include "ui/codex/UnitWindows.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/big_map/BigMapState.h"
#include "ui/events/big_map/BigMapViewImplement.h"

namespace {

constexpr int kMapButtonOrder = 30, kActorOrder = 40;
constexpr int kWalkTag = 1;
constexpr float kWalkSpeed = 150;  // map units a second
constexpr float kCityScale = 0.6f;
constexpr engine::Vec2 kCityAnchor{0.5f, 0.3f}, kNamePlate{66, 68};
constexpr float kFrame = 48;
constexpr float kIdleSeconds = 0.5f, kMoveSeconds = 0.3f;
// The rows of the unit sheet that the general shows: two of walking, two of standing.
constexpr float kWalkRows[] = {0, 48}, kStandRows[] = {288, 384};

engine::Rect frameAt(float top) {
    return {0, top, kFrame, kFrame};
}

std::unique_ptr<engine::Animation> animationOf(const std::string& sheet, std::span<const float> rows, float seconds) {
    auto animation = std::make_unique<engine::Animation>();
    for (float top : rows) animation->addFrame(engine::SpriteFrame::create(sheet, frameAt(top)));
    animation->delayPerFrame = seconds;
    return animation;
}

// The fraction is dropped before and after the division: 100.9 with tiles of 48 becomes 100, then
// 2.08, then cell 2. A tile size of zero, as when no map was loaded, gives cell 0 instead of a
// division by zero.
int cellIndex(float coordinate, float tile) {
    return tile > 0 ? static_cast<int>(static_cast<float>(static_cast<int>(coordinate)) / tile) : 0;
}

}  // namespace

Pos BigMapViewImplement::cellOf(engine::Vec2 point) const {
    return {static_cast<int16_t>(cellIndex(point.x, tileSize.width)),
            static_cast<int16_t>(cellIndex(point.y, tileSize.height))};
}

void BigMapViewImplement::initTmxFile() {
    tiledMap = engine::TiledMap::create(modConst->BATTLE_INFO_STYLE == 1 ? "gostir.tmx" : "test2.tmx");
    if (!tiledMap) return;
    tiledMap->setPosition(0, 0);
    tiledMap->setScale(fittingScale());
    wallLayer = tiledMap->getLayer("wallLayer");
    // The layer is only read for its walls, so it isn't shown with the map.
    if (wallLayer) wallLayer->setVisible(false);
    mapWidth = static_cast<int16_t>(tiledMap->getMapSize().width);
    mapHeight = static_cast<int16_t>(tiledMap->getMapSize().height);
    tileSize = tiledMap->getTileSize();

    // Tile rows count from the top, cells from the bottom.
    wallGrid.assign(static_cast<size_t>(mapWidth), std::vector<int16_t>(static_cast<size_t>(mapHeight), 1));
    // In a map 20 cells high, cell row 0 reads tile row 19 and cell row 19 reads tile row 0. Any
    // tile in the wall layer closes its cell; without that layer the whole grid stays open.
    for (int x = 0; x < mapWidth; ++x)
        for (int y = 0; y < mapHeight; ++y)
            if (wallLayer && wallLayer->hasTileAt(x, mapHeight - 1 - y))
                wallGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] = 0;

    if (const engine::TiledObjectGroup* cities = tiledMap->getObjectGroup("cityLayer")) {
        for (const engine::TiledObject& city : cities->objects) {
            if (city.name == "0") continue;
            const BigMap* record =
                qvData->dicBigMap.findIf([&](const BigMap& row) { return row.button_name == city.name; });
            // An object whose name matches no `button_name` gets no button, and so can't be walked
            // to.
            if (!record) continue;
            auto* button = widgets::Button::create(fmt::format("btnCity/{}.png", record->cityType));
            button->setAnchorPoint(kCityAnchor);
            button->setPosition(city.x, city.y);
            button->setScale(kCityScale);
            // `showNextScene` and `showEnemy` find the city among the map's children by this name.
            button->setName(city.name);
            const engine::Vec2 point(city.x, city.y);
            // Point and name are copied into the handler, which runs long after this loop is over.
            bindClick(button, [this, point, name = city.name] { onCityClick(point, name); });
            engine::Sprite* plate = engine::Sprite::create(fmt::format("btnCity/{}.png", record->button_name));
            // An empty sprite takes the place of a missing name picture, so the city can still be
            // clicked.
            if (!plate) plate = engine::Sprite::create();
            plate->setAnchorPoint({0, 0});
            plate->setPosition(kNamePlate);
            button->addChild(plate);
            tiledMap->addChild(button, kMapButtonOrder);
        }
    }

    nextStageArrow = createSharedSprite("NextGkArrow.png");
    nextStageArrow->setAnchorPoint({0.5f, 0});
    nextStageArrow->setPosition(50, 50);
    nextStageArrow->setName("NextGkArrow");
    nextStageArrow->setVisible(false);
    tiledMap->addChild(nextStageArrow, kMapButtonOrder);
    addChild(tiledMap);
}

void BigMapViewImplement::initActor() {
    if (!tiledMap) return;
    const ActorAttr* general = qvData->dicHero.find(modConst->MAIN_ACTOR_ID);
    // Falls back to image 0 if the main general has no record.
    actorSheet = unit_windows::sheetPath(general ? general->imgid : 0, 1, "mov");
    if (const engine::TiledObjectGroup* start = tiledMap->getObjectGroup("actorLayer")) {
        for (const engine::TiledObject& point : start->objects) {
            actorCellX = static_cast<int16_t>(cellIndex(point.x, tileSize.width));
            // One row lower than `cellOf` would give: with tiles of 48, a y of 100 yields 2.08
            // less 1, so row 1.
            actorCellY = static_cast<int16_t>(static_cast<int>(point.y) / tileSize.height - 1);
            actor = engine::Sprite::create(actorSheet, frameAt(kStandRows[0]));
            if (!actor) actor = engine::Sprite::create();
            actor->setAnchorPoint({0.5f, 0});
            actor->setPosition(actorCellX * tileSize.width, actorCellY * tileSize.height + tileSize.height / 2);
            tiledMap->addChild(actor, kActorOrder);
            const int16_t keptX = big_map::kept(big_map::kActorX), keptY = big_map::kept(big_map::kActorY);
            // A place kept from earlier wins over the map's starting point. Zero in either
            // coordinate counts as nothing kept.
            if (keptX != 0 && keptY != 0) actor->setPosition(keptX, keptY);
        }
    }
    // A map without a starting point has no general; `onCityClick` and `layerFollowActor` check
    // for that.
    if (!actor) return;
    // The animations must exist before `playAction`, because `idle` uses `idleAnimation` without a
    // check.
    actionManage(1);
    actionState = ActionState::Idle;
    playAction(ActionState::Idle);
}

void BigMapViewImplement::actionManage(int) {
    idleAnimation = animationOf(actorSheet, kStandRows, kIdleSeconds);
    moveAnimation = animationOf(actorSheet, kWalkRows, kMoveSeconds);
    moveAnimation->restoreOriginalFrame = true;
}

void BigMapViewImplement::playAction(ActionState state) {
    if (state == ActionState::Idle)
        idle();
    else if (state == ActionState::Run)
        run();
}

void BigMapViewImplement::stopCurrentAction() {
    if (actor) actor->stopAllActions();
}

void BigMapViewImplement::idle() {
    stopCurrentAction();
    actor->runAction(engine::act::repeatForever(engine::act::animate(*idleAnimation)));
    const engine::Vec2 at = actor->getPosition();
    int16_t& keptX = big_map::kept(big_map::kActorX);
    int16_t& keptY = big_map::kept(big_map::kActorY);
    if (at.x != keptX || at.y != keptY) {
        keptX = static_cast<int16_t>(at.x);
        keptY = static_cast<int16_t>(at.y);
    }
    actionState = ActionState::Idle;
}

void BigMapViewImplement::run() {
    stopCurrentAction();
    actor->runAction(engine::act::repeatForever(engine::act::animate(*moveAnimation)));
    actionState = ActionState::Run;
}

void BigMapViewImplement::onCityClick(engine::Vec2 cityPoint, const std::string& cityName) {
    if (!actor) return;
    const Pos target = cellOf(cityPoint);
    targetCellX = target.x;
    targetCellY = target.y;
    targetCityName = cityName;
    // The path starts from where the general is now, so a click during a walk redirects him from
    // that point.
    findPathCallBack();
    // Ends the previous walk too; otherwise its closing call would run `moveWithPath` on the new
    // path alongside the new walk.
    actor->stopAllActions();
    // Has to come before `moveWithPath`, as `run` stops all actions and would cancel the first
    // move.
    playAction(ActionState::Run);
    moveWithPath();
}

void BigMapViewImplement::findPathCallBack() {
    // The target is passed first and the general's cell second, while `moveWithPath` expects the
    // general's cell at the front of the result.
    path = AStarMap::findPath(*pathFinder, Pos(targetCellX, targetCellY), cellOf(actor->getPosition()), 4);
}

void BigMapViewImplement::moveWithPath() {
    // The front cell is the one just reached, so it is dropped and the next becomes the goal: a
    // path of three cells takes two moves. An empty path, or one with a single cell, goes straight
    // to the end below.
    if (path.size() > 1) {
        path.erase(path.begin());
        const Pos next = path.front();
        // Aims at the middle of the cell: with tiles of 48, column 3 gives an x of 168.
        const engine::Vec2 to(next.x * tileSize.width + tileSize.width / 2,
                              next.y * tileSize.height + tileSize.height / 2);
        const engine::Vec2 from = actor->getPosition();
        // The time follows the real distance, so the pace is the same for straight and slanting
        // steps: 48 units take 0.32 seconds.
        const float seconds = std::hypot(to.x - from.x, to.y - from.y) / kWalkSpeed;
        namespace act = engine::act;
        // Runs beside the walking animation, which is a separate action on the same sprite.
        actor->runAction(act::sequence({act::moveTo(seconds, to), act::call([this] { moveWithPath(); })}), kWalkTag);
        return;
    }
    path.clear();
    playAction(ActionState::Idle);
    // If no way was found, the general still stands in another cell and the panel stays shut. A
    // click on the city where he already stands opens it at once.
    if (cellOf(actor->getPosition()) == Pos(targetCellX, targetCellY)) showList();
}
