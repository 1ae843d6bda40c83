/*
 * Adds buttons that show and hide three overlays on the map: the wall grid, the last path drawn
 * and the map's own wall layer. `debugMode` must run after the map is loaded, because it hangs two
 * new nodes on the map and lets `drawWall` fill one of them from `wallGrid`. `drawPath` refills
 * the other at each call.
 */
#include <utility>

#include "platform/engine/Director.h"
#include "platform/engine/scene/Menu.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/tiled/TiledMap.h"
#include "ui/events/big_map/BigMapViewImplement.h"

namespace {

constexpr int kButtonsOrder = 1, kWallGridOrder = 10, kPathOrder = 15;

void toggle(engine::Node* node) {
    // An overlay that doesn't exist is passed over, so the buttons work even without a map.
    if (node) node->setVisible(!node->isVisible());
}

}  // namespace

void BigMapViewImplement::debugMode() {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const std::pair<const char*, void (BigMapViewImplement::*)(engine::Node*)> kButtons[] = {
        {"show1.png", &BigMapViewImplement::showWaypointLayer},
        {"show2.png", &BigMapViewImplement::showPathNode},
        {"show3.png", &BigMapViewImplement::showWallLayer},
    };
    auto* menu = engine::Menu::create();
    float row = 0;
    for (const auto& [picture, handler] : kButtons) {
        // The handler is copied into the callback because `kButtons` is gone by the time a button
        // is pressed.
        auto* button = engine::MenuItemImage::create(
            picture, picture, [this, handler](engine::Node* sender) { (this->*handler)(sender); });
        if (!button) continue;
        button->setName(picture);
        const engine::Size size = button->getContentSize();
        // The buttons stack upwards along the right edge: at a height of 40, their middles lie 40,
        // 80 and 120 above the origin. `row` rises only here, so a picture that fails to load
        // leaves no gap.
        button->setPosition(origin.x + visible.width - size.width / 2, origin.y + ++row * size.height);
        menu->addChild(button);
    }
    menu->setPosition(0, 0);
    addChild(menu, kButtonsOrder);

    if (!tiledMap) return;
    wallGridLayer = engine::Node::create();
    // As children of the map, the overlays move and scale with it and can use map units.
    tiledMap->addChild(wallGridLayer, kWallGridOrder);
    pathNodeLayer = engine::Node::create();
    tiledMap->addChild(pathNodeLayer, kPathOrder);
    drawWall();
}

void BigMapViewImplement::showWaypointLayer(engine::Node*) {
    toggle(wallGridLayer);
}

void BigMapViewImplement::showPathNode(engine::Node*) {
    toggle(pathNodeLayer);
}

void BigMapViewImplement::showWallLayer(engine::Node*) {
    toggle(wallLayer);
}

void BigMapViewImplement::drawWall() {
    if (!wallGridLayer) return;
    for (int x = 0; x < mapWidth; ++x) {
        for (int y = 0; y < mapHeight; ++y) {
            // The grid is indexed by column first; 1 is an open cell and 0 a wall.
            const bool open = wallGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] == 1;
            engine::Sprite* cell = engine::Sprite::create(open ? "white.png" : "black.png");
            if (!cell) cell = engine::Sprite::create();
            cell->setAnchorPoint({0, 0});
            // Cells are placed by their lower left corner: with tiles of 32, cell (3, 2) starts at
            // (96, 64).
            cell->setPosition(static_cast<float>(x) * tileSize.width, static_cast<float>(y) * tileSize.height);
            wallGridLayer->addChild(cell);
        }
    }
}

void BigMapViewImplement::drawPath(Step* chain) {
    // `std::exchange` moves `step` on to the parent before the old step is deleted, so a deleted
    // step is never read.
    const auto release = [](Step* step) {
        while (step) delete std::exchange(step, step->parent);
    };
    // The chain belongs to this method even when there is nowhere to draw it, so it is still
    // released.
    if (!chain || !pathNodeLayer) return release(chain);
    pathNodeLayer->removeAllChildren();
    for (Step* step = chain; step;) {
        // The coordinates are copied out because the next line deletes the step.
        const float x = step->x, y = step->y;
        delete std::exchange(step, step->parent);
        engine::Sprite* marker = engine::Sprite::create("stars.png");
        if (!marker) marker = engine::Sprite::create();
        marker->setAnchorPoint({0.5f, 0.5f});
        const engine::Size size = marker->getContentSize();
        marker->setPosition(x * tileSize.width + size.width / 2, y * tileSize.height + size.height / 2);
        pathNodeLayer->addChild(marker);
    }
}
