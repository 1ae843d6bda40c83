#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Ref.h"
#include "ui/events/big_map/AStarMap.h"
#include "ui/events/big_map/BigMapView.h"

namespace engine {
class Node;
class Sprite;
struct Animation;
class TiledLayer;
class TiledMap;
struct Touch;
}  // namespace engine
namespace widgets {
class Button;
class ListView;
class Widget;
}  // namespace widgets

/// The big map: the tiled map with a button for each city, the general who walks to the city touched, the panel of
/// its scenes, the arrow and the enemy that point out the next stage.
class BigMapViewImplement : public BigMapView {
public:
    enum class ActionState { Idle = 1, Run = 2 };

    bool init() override;
    void show(bool visible) override;
    void layerFollowActor() override;
    void showNextScene(const std::string& cityName) override;
    void showEnemy(const std::string& cityName) override;

    // The map and the walk.
    void initTmxFile();
    void initActor();
    void actionManage(int unused);
    void playAction(ActionState state);
    void stopCurrentAction();
    void idle();
    void run();
    void onCityClick(engine::Vec2 cityPoint, const std::string& cityName);
    void findPathCallBack();
    void moveWithPath();

    // The city's panel and the next stage.
    void showList();
    void uploadCity();
    static int checkGkState(int stageId);
    void initBtnShowPanel();
    void initBtnNextScene();
    void initEnemy();
    void setNextGkArrowVisible();

    // The scene panel.
    void initCsbFile();
    void initFreeScene();
    void onSceneRowClick(int state, int stageId);

    // Clouds and sea water.
    void addCloud();
    void addSeaWater();

    // The developer's overlays: the wall grid cell by cell, the markers of a path and the map's own wall layer, each
    // shown and hidden by a button at the right edge. Nothing in the game installs them.
    void debugMode();
    void showWaypointLayer(engine::Node* sender);
    void showPathNode(engine::Node* sender);
    void showWallLayer(engine::Node* sender);
    void drawWall();
    /// One marker for each step from `chain` along its parents. Takes the chain, whose steps were made with `new`, and
    /// deletes them.
    void drawPath(Step* chain);

    engine::TiledMap* getTiledMap() const { return tiledMap; }
    engine::Node* getWallGridLayer() const { return wallGridLayer; }
    engine::Node* getPathNodeLayer() const { return pathNodeLayer; }
    engine::TiledLayer* getWallLayer() const { return wallLayer; }
    engine::Sprite* getActor() const { return actor; }
    widgets::ListView* getSceneList() const { return freeSceneList; }
    widgets::Widget* getScenePanel() const { return freeSceneRoot; }
    const std::vector<Pos>& getPath() const { return path; }
    /// The cell of a point of the map.
    Pos cellOf(engine::Vec2 point) const;

private:
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch&) {}
    /// The map's scale: 1 on a screen of the design's shape, more on a taller one.
    static float fittingScale();
    /// The map's place that puts `focus` in the middle of the view, kept covering the window.
    engine::Vec2 clamped(engine::Vec2 offset) const;
    /// `focus` is a point of the map, in the map's own units.
    void centreOn(engine::Vec2 focus);

    ActionState actionState = ActionState::Idle;
    std::string actorSheet;
    std::unique_ptr<engine::Animation> idleAnimation, moveAnimation;
    AStarMap::Grid wallGrid;
    /// The rest of the walk: the cell where the general stands first, the city's last.
    std::vector<Pos> path;
    engine::TiledMap* tiledMap = nullptr;
    engine::Sprite* actor = nullptr;
    engine::TiledLayer* wallLayer = nullptr;
    engine::Node* wallGridLayer = nullptr;  ///< only after `debugMode`
    engine::Node* pathNodeLayer = nullptr;  ///< only after `debugMode`
    int16_t actorCellX = 0, actorCellY = 0;
    int16_t targetCellX = 0, targetCellY = 0;
    int16_t mapWidth = 0, mapHeight = 0;
    engine::Size tileSize;
    std::unique_ptr<AStarMap> pathFinder;
    std::string targetCityName;
    engine::Ref<widgets::Widget> freeSceneRoot;
    widgets::Widget* freeSceneBackPanel = nullptr;
    widgets::ListView* freeSceneList = nullptr;
    engine::Ref<widgets::Widget> sceneRowTemplate;
    widgets::Button* showPanelButton = nullptr;
    widgets::Button* nextSceneButton = nullptr;
    engine::Sprite* nextStageArrow = nullptr;
    widgets::Widget* cloudContainer = nullptr;
    widgets::Widget* waterContainer = nullptr;
    engine::Sprite* enemySprite = nullptr;
    std::string enemyCityName;
};
