/*
 * Assembles the big map's layer and decides which part of the map the window shows. `init` loads
 * the map first, because the general, the path finder, the enemy and the decorations all need the
 * map or its sizes. Dragging, following the general and jumping to the next stage's city all pass
 * through `clamped`, which keeps the map's edges from being pulled into the window.
 */
#include "ui/events/big_map/BigMapViewImplement.h"

#include <algorithm>

#include "platform/engine/actions/Actions.h"
#include "platform/engine/input/EventListener.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/tiled/TiledMap.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/big_map/MenuBarController_bigMap.h"

namespace {

constexpr float kArrowRise = 50, kArrowBounce = 20, kArrowSeconds = 0.3f;
constexpr int kArrowBounces = 3;
/// How much of the map's height a screen of the design's shape shows.
constexpr float kShownMapHeight = 400;

}  // namespace

BigMapView* BigMapView::create() {
    return engine::create<BigMapViewImplement>();
}

bool BigMapViewImplement::init() {
    if (!Layer::init()) return false;
    auto* touches = engine::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch& touch) { return onTouchBegan(touch); };
    touches->onTouchMoved = [this](engine::Touch& touch) { onTouchMoved(touch); };
    touches->onTouchEnded = [this](engine::Touch& touch) { onTouchEnded(touch); };
    addEventListener(touches);

    initTmxFile();
    initActor();
    initCsbFile();
    // The path finder gets the address of `wallGrid` and the map's size in cells, so `initTmxFile`
    // must have filled them before this.
    pathFinder = std::make_unique<AStarMap>(&wallGrid, mapWidth, mapHeight);
    initEnemy();
    initBtnShowPanel();
    initBtnNextScene();
    MenuBarController_bigMap* menuBar = MenuBarController_bigMap::getInstance();
    menuBar->addParent(this);
    menuBar->show(false);
    addCloud();
    addSeaWater();
    return true;
}

void BigMapViewImplement::show(bool visible) {
    setVisible(visible);
    if (!visible) return;
    // Runs at each showing, so free scenes are in the history before a city's panel reads it.
    initFreeScene();
    layerFollowActor();
}

bool BigMapViewImplement::onTouchBegan(engine::Touch&) {
    // While hidden, the view declines the touch, so the swallowing listener doesn't take it from
    // what lies behind.
    return isVisible();
}

void BigMapViewImplement::onTouchMoved(engine::Touch& touch) {
    if (tiledMap) tiledMap->setPosition(clamped(tiledMap->getPosition() + touch.getDelta()));
}

// A visible height of 600 gives a scale of 1.5; at 400 or less the scale stays 1.
float BigMapViewImplement::fittingScale() {
    // A taller screen shows as much of the map, larger, rather than more of it: more of the map's top would bring its
    // cities up under the next-stage button in the corner.
    return std::max(1.0f, visibleSize().height / kShownMapHeight);
}

// With a window 800 wide and a scaled map 1200 wide, x stays between -400 and 0: at 0 the left
// edges meet, at -400 the right ones.
engine::Vec2 BigMapViewImplement::clamped(engine::Vec2 offset) const {
    const engine::Size window = visibleSize();
    const engine::Size map = tiledMap ? tiledMap->getContentSize() * tiledMap->getScale() : engine::Size();
    if (offset.x > 0)
        offset.x = 0;
    else if (offset.x < window.width - map.width)
        offset.x = window.width - map.width;
    if (offset.y < window.height - map.height)
        offset.y = window.height - map.height;
    else if (offset.y > 0)
        offset.y = 0;
    return offset;
}

void BigMapViewImplement::centreOn(engine::Vec2 focus) {
    const engine::Size view = getContentSize();
    if (!tiledMap) return;
    // Map units become layer units here. In a view of 800 by 600 with scale 1.5, focus (600, 300)
    // becomes (900, 450), and the map is asked to stand at (-500, -150) before clamping.
    const engine::Vec2 shown = focus * tiledMap->getScale();
    tiledMap->setPosition(clamped({view.width / 2 - shown.x, view.height / 2 - shown.y}));
}

void BigMapViewImplement::layerFollowActor() {
    if (actor) centreOn(actor->getPosition());
}

void BigMapViewImplement::showNextScene(const std::string& cityName) {
    engine::Node* city = tiledMap ? tiledMap->getChildByName(cityName) : nullptr;
    if (!city || cityName.empty()) return;
    centreOn(city->getPosition());
    nextStageArrow->setPosition(city->getPosition() + engine::Vec2(0, kArrowRise));
    nextStageArrow->setVisible(true);
    // A bounce still running from an earlier call would keep moving the arrow, and its last step
    // would hide it too early.
    nextStageArrow->stopAllActions();
    namespace act = engine::act;
    // Down 20 and back up 20 takes 0.6 seconds; three bounces take 1.8, after which the arrow is
    // hidden where it started.
    const engine::Action bounce =
        act::sequence({act::moveBy(kArrowSeconds, {0, -kArrowBounce}), act::moveBy(kArrowSeconds, {0, kArrowBounce})});
    nextStageArrow->runAction(
        act::sequence({act::repeat(bounce, kArrowBounces), act::call([this] { setNextGkArrowVisible(); })}));
}

void BigMapViewImplement::setNextGkArrowVisible() {
    nextStageArrow->setVisible(false);
}
