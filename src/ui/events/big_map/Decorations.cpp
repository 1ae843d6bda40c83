/*
 * Lets clouds and sea water drift across areas that the map's object groups mark out. `areasOf`
 * turns each object of a group into a panel, and `drift` puts one sprite in it with an endless
 * round: fade in, move, fade out, wait, jump to a new place. `addCloud` also loads the sprite
 * sheet; `addSeaWater` loads none itself, so it has to come second, as it does in `init`.
 */
#include <algorithm>

#include "platform/engine/actions/Actions.h"
#include "platform/engine/render/SpriteFrameCache.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/system/Random.h"
#include "platform/engine/tiled/TiledMap.h"
#include "platform/widgets/Panel.h"
#include "ui/events/big_map/BigMapViewImplement.h"

namespace {

constexpr int kDecorationOrder = 40;
constexpr const char* kSheet = "bigmap.plist";

struct Range {
    float low, high;
    // For the range 5 to 10, a `unit()` of 0.5 gives 7.5.
    float draw() const { return low + engine::Random::unit() * (high - low); }
};

/// How the clouds and the sea water drift: ranges in tenths of their area, map units a second and seconds.
struct Drift {
    const char* group;
    const char* areaPrefix;
    Range startX, startY, distance, speed, pause, scale;
    float fadeSeconds;
    float direction;
};

constexpr Drift kClouds{"cloudLayer", "cloudLayout", {0, 3}, {0, 10}, {5, 10}, {5, 20}, {3, 8}, {10, 10}, 2.0f, 1};
// Water starts in the right part of its area and drifts left, clouds the other way round. In an
// area 400 wide, water starts at an x between 280 and 400.
constexpr Drift kWater{"waterLayer", "waterLayout", {7, 10}, {0, 10}, {5, 10}, {30, 50}, {1, 4}, {5, 10}, 1.0f, -1};

// The kind is told by its address, here and in `replace`, so these functions must be given
// `kClouds` or `kWater` themselves; a copy of `kWater` would be treated as cloud.
std::string frameOf(const Drift& drift, const std::string& areaName) {
    if (&drift == &kWater) return "bm_img_water.png";
    return areaName == "cloudLayout1" ? "bm_img_cloud1.png" : "bm_img_cloud2.png";
}

/// A new place in the area, and for the water a new size. The motion stays as it was first drawn.
void replace(const Drift& drift, engine::Size area, engine::Sprite* sprite) {
    sprite->setPosition(drift.startX.draw() / 10 * area.width, drift.startY.draw() / 10 * area.height);
    if (&drift == &kWater) sprite->setScale(drift.scale.draw() / 10);
}

void drift(const Drift& drift, widgets::Widget* area) {
    const std::string frame = frameOf(drift, area->getName());
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return;
    area->addChild(sprite);
    const engine::Size size = area->getContentSize();
    const float distance = drift.distance.draw() / 10 * size.width;
    const float speed = drift.speed.draw();
    const float pause = drift.pause.draw();
    replace(drift, size, sprite);
    const float t = drift.fadeSeconds, way = drift.direction;
    // Narrow areas leave no time for the middle stretch; it is then walked at once.
    const float middle = std::max(0.f, distance / speed - 2 * t);
    namespace act = engine::act;
    // The three moves add up to the drawn distance. With distance 320, speed 20 and a fade of 2
    // seconds, the sprite goes 40 while fading in, 240 in 12 seconds and 40 while fading out. The
    // jump comes after the fade-out and the pause, so it isn't seen. The action keeps a reference
    // to `drift`, which must therefore outlive the sprite, as the constants do.
    sprite->runAction(act::repeatForever(act::sequence({
        act::spawn({act::fadeIn(t), act::moveBy(t, {way * speed * t, 0})}),
        act::moveBy(middle, {way * (distance - 2 * speed * t), 0}),
        act::spawn({act::fadeOut(t), act::moveBy(t, {way * speed * t, 0})}),
        act::delay(pause),
        act::call([&drift, size, sprite] { replace(drift, size, sprite); }),
    })));
}

widgets::Widget* areasOf(const Drift& kind, engine::TiledMap* map) {
    auto* container = widgets::Panel::create();
    container->setPosition(0, 0);
    if (const engine::TiledObjectGroup* group = map->getObjectGroup(kind.group))
        for (const engine::TiledObject& object : group->objects) {
            auto* area = widgets::Panel::create();
            area->setPosition(object.x, object.y);
            area->setContentSize({object.width, object.height});
            // `frameOf` picks the cloud by this name: object "1" becomes `cloudLayout1` and gets
            // the first picture, any other the second.
            area->setName(kind.areaPrefix + object.name);
            area->setAnchorPoint({0, 0});
            container->addChild(area);
        }
    map->addChild(container, kDecorationOrder);
    // Runs after the areas have their names and sizes, since the picture and the distances depend
    // on them. A map without the group simply gives an empty container.
    for (widgets::Widget* area : container->getWidgets()) drift(kind, area);
    return container;
}

}  // namespace

void BigMapViewImplement::addCloud() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    if (tiledMap) cloudContainer = areasOf(kClouds, tiledMap);
}

void BigMapViewImplement::addSeaWater() {
    if (tiledMap) waterContainer = areasOf(kWater, tiledMap);
}
