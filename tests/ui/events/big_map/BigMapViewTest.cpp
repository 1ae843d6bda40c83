/*
 * Plays the big map in a running game: opens it through its controller, taps and drags it by
 * script, and checks the view, the history and the values kept in big_map. A tap on a city walks
 * the actor there cell by cell, arrival lists the city's scenes, and a tap on an open scene closes
 * the map and enters it. The state of a scene comes from history->ptrGkState, which the tests fill
 * before open(). TallBigMap runs on a 4:3 screen, where the map's scale has to be reckoned with.
 */
#include <gmock/gmock.h>

#include "app/Sounds.h"
#include "data/ChessData.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/tiled/TiledMap.h"
#include "platform/widgets/scroll/ListView.h"
#include "scenes/RedeScreen.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/big_map/BigMapControllerImplement.h"
#include "ui/events/big_map/BigMapState.h"
#include "ui/events/big_map/BigMapViewImplement.h"

namespace {

// Stage ids as ptrGkState holds them, counted from 1. The history's game_scene is one less, so
// entering Greywood, 2 here, sets it to 1.
constexpr int kTarnFord = 1, kGreywood = 2, kCinderKeep = 3, kBeacons = 4;

class BigMap : public support::RunningGame {
protected:
    using RunningGame::RunningGame;

    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        // Replaces the list of the new game, so it has to come after startNewGame. With Tarn Ford
        // cleared and Greywood only reached, Greywood is the next stage.
        history->ptrGkState = {{kTarnFord, GkState::kCleared}, {kGreywood, GkState::kReached}};
    }

    // A member of the base fixture, so that the same steps run on both screen sizes.
    void expectTheSaveLocked();

    BigMapControllerImplement& open() {
        // The cast is unchecked: the single instance has to be a BigMapControllerImplement.
        auto& controller = static_cast<BigMapControllerImplement&>(*BigMapController::getInstance());
        controller.addParent(mainScene());
        controller.show(true);
        step();
        return controller;
    }

    /// The cell of a point of the map file's object group.
    static Pos cellOfObject(const BigMapViewImplement& view, const char* group, const std::string& name, int rowsDown) {
        const engine::TiledObject* object = view.getTiledMap()->getObjectGroup(group)->find(name);
        // Cells are 48 units wide and high, and the division is cut to a whole cell. A point at y
        // 480 is in row 10; if it marks the top edge of its cell, rowsDown 1 gives row 9 instead.
        // The name must exist in the group, since the object found is used unchecked.
        return Pos(static_cast<int16_t>(object->x / 48), static_cast<int16_t>(object->y / 48 - rowsDown));
    }

    /// What a node and the pictures on it cover of the screen.
    static std::vector<engine::Rect> onScreen(const engine::Node& node) {
        // The node's own box is given in its parent's space and its children's boxes in the node's
        // space, hence the two transforms. The node itself is always entry 0, which callers rely
        // on, and children of children are left out.
        std::vector<engine::Rect> areas{node.getParent()->getNodeToWorldTransform().apply(node.getBoundingBox())};
        for (const engine::Node* child : node.getChildren())
            areas.push_back(node.getNodeToWorldTransform().apply(child->getBoundingBox()));
        return areas;
    }

    static int rows(const BigMapViewImplement& view) { return view.getSceneList()->numChildren(); }
    static bool shown(const BigMapViewImplement& view, int row, const char* badge) {
        // Reads the badge's own flag, not whether its row or list is in sight.
        return view.getSceneList()->getItem(row)->getChildByName(badge)->isVisible();
    }
};

/// On a taller screen of 4:3, with the smaller map, whose cities stand nearer its top.
class TallBigMap : public BigMap {
protected:
    // The Setup passes through BigMap, which can take it because it inherits RunningGame's
    // constructors.
    TallBigMap() : BigMap(Setup{.variant = "newest", .width = 1024, .height = 768}) {}
};

TEST_F(BigMap, ATouchedCityIsWalkedToCellByCellAroundTheWallsAndListsItsScenes) {
    BigMapControllerImplement& controller = open();
    BigMapViewImplement& view = *controller.getView();
    EXPECT_EQ(big_map::kept(big_map::kShown), 1);
    EXPECT_EQ(history->music_id, big_map::kMusic);
    EXPECT_EQ(big_map::kept(big_map::kNextStage), kGreywood);
    EXPECT_EQ(controller.getNextCityName(), "Greywood");
    // Showing a map that is already open must not register it a second time for the back key, or
    // closing it once would leave an entry behind.
    controller.show(true);
    EXPECT_EQ(KeyBackController::getInstance()->viewControllerSize(), 1);

    engine::Sprite* general = view.getActor();
    const Pos start = view.cellOf(general->getPosition());
    // The start point stands at the top of its cell.
    EXPECT_EQ(start,
              cellOfObject(view, "actorLayer", view.getTiledMap()->getObjectGroup("actorLayer")->objects[0].name, 1));
    const Pos greywood = cellOfObject(view, "cityLayer", "Greywood", 0);
    const int rowsOfMap = static_cast<int>(view.getTiledMap()->getMapSize().height);
    play("tap btn_nextStage");  // Greywood may lie outside the window
    play("tap Greywood");
    // The view holds the path in walking order, next step first and goal last, the reverse of
    // AStarMap::findPath, and without the start cell. It is copied here because the walk goes on
    // during the later steps.
    const std::vector<Pos> path = view.getPath();
    ASSERT_GT(path.size(), 8u);
    // The first step is under way already.
    EXPECT_EQ(std::abs(path.front().x - start.x) + std::abs(path.front().y - start.y), 1);
    EXPECT_EQ(path.back(), greywood);
    engine::TiledLayer* walls = view.getTiledMap()->getLayer("wallLayer");
    for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_EQ(std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y), 1);
        // The layer counts its rows from the top and the path from the bottom: on a map of 20
        // rows, y 0 is row 19 of the layer.
        EXPECT_FALSE(walls->hasTileAt(path[i].x, rowsOfMap - 1 - path[i].y)) << path[i].x << " " << path[i].y;
    }
    step(60);
    EXPECT_NE(view.cellOf(general->getPosition()), start);
    // The actor has left its first cell but not arrived, and the scenes may be listed only on
    // arrival.
    EXPECT_FALSE(view.getScenePanel()->isVisible());
    play("wait-for text The Greywood");
    EXPECT_EQ(view.cellOf(general->getPosition()), greywood);
    // The position is kept as a 16-bit whole number, so the actor's x is cut the same way before
    // comparing.
    EXPECT_EQ(big_map::kept(big_map::kActorX), static_cast<int16_t>(general->getPosition().x));
    ASSERT_EQ(rows(view), 1);
    EXPECT_TRUE(shown(view, 0, "Image_jzz"));

    play("tap text The Greywood");
    EXPECT_EQ(history->game_scene, kGreywood - 1);
    EXPECT_EQ(chess().getScreenList().size(), 1);
    EXPECT_NE(dynamic_cast<RedeScreen*>(chess().getCurScreen()), nullptr);
    // Entering a scene has to undo all that opening did: the view, the kept flag and the entry for
    // the back key.
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(big_map::kept(big_map::kShown), 0);
    EXPECT_EQ(KeyBackController::getInstance()->viewControllerSize(), 0);
}

TEST_F(BigMap, RowsShowEachStageStateAndOnlyOpenOrReplayableScenesAreEntered) {
    // Greywood has no entry at all here, yet Cinder Keep counts as cleared from its own entry
    // alone.
    history->ptrGkState = {{kTarnFord, GkState::kCleared}, {kCinderKeep, GkState::kCleared}};
    BigMapViewImplement& view = *open().getView();
    view.showNextScene("CinderKeep");
    play("tap CinderKeep");
    play("wait-for ListView_1");
    ASSERT_EQ(rows(view), 2);
    EXPECT_TRUE(shown(view, 0, "Image_ywc"));
    EXPECT_TRUE(shown(view, 0, "Image_kzz"));  // Cinder Keep may be played again
    // The second scene has no entry in ptrGkState, so it reads as not open and gets neither the
    // replay badge nor Image_5.
    EXPECT_TRUE(shown(view, 1, "Image_s"));
    EXPECT_FALSE(shown(view, 1, "Image_kzz"));
    EXPECT_FALSE(shown(view, 1, "Image_5"));
    play("expect node ListView_1 text Not open yet");
    play("tap ListView_1 text Not open yet");
    play("expect text This stage is not open yet.");
    // A refused tap only shows the message; the map must stay open behind it.
    EXPECT_TRUE(view.isVisible());

    view.showList();
    EXPECT_EQ(rows(view), 2) << "a second listing replaces the first";
}

// A scene's save-lock greys the map bar's save, which then says that the game cannot be saved here and opens no slots.
void BigMap::expectTheSaveLocked() {
    history->save_switch = 1;
    open();
    play("tap btn_bigMapMenu\nwait-for Button_bc\nwait 10");
    const auto* save = dynamic_cast<const widgets::Widget*>(mainScene()->findDescendant("Button_bc"));
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isBright());
    // The greyed button still has to answer the tap, as the message comes from it. The ten steps
    // after the message give a list of slots time to appear before its absence is checked.
    play("tap Button_bc\nwait-for text \"cannot be saved\"\nwait 10\nexpect not text \"Empty slot\"");
    shot("big-map-save-locked");
}

TEST_F(BigMap, TheSaveLockGreysAndRefusesTheMapBarsSave) {
    expectTheSaveLocked();
}

TEST_F(TallBigMap, TheSaveLockGreysAndRefusesTheMapBarsSave) {
    expectTheSaveLocked();
}

TEST_F(BigMap, TheMapStaysOverTheWindowAndTheNextStageIsPointedOut) {
    BigMapViewImplement& view = *open().getView();
    engine::TiledMap* map = view.getTiledMap();
    // The map's position may run from window minus size, a negative number, up to 0 on each axis.
    // Beyond either end the window would show past the map's edge.
    const engine::Size window = visibleSize(), size = map->getContentSize();
    // Each drag is made twice so that its travel, here 1400 across and 580 down, is enough to
    // press the map against its limit from wherever it stood.
    for (int i = 0; i < 2; ++i) play("drag 300 300 1000 590");
    EXPECT_EQ(map->getPosition().x, 0);
    EXPECT_EQ(map->getPosition().y, window.height - size.height) << "y grows upwards, the drag downwards";
    for (int i = 0; i < 2; ++i) play("drag 1000 100 100 300");
    EXPECT_EQ(map->getPosition().x, window.width - size.width);
    EXPECT_EQ(map->getPosition().y, window.height - size.height);
    // The map is already at its lowest, so a further pull down must change nothing.
    for (int i = 0; i < 2; ++i) play("drag 300 100 300 590");
    EXPECT_EQ(map->getPosition().y, window.height - size.height);
    for (int i = 0; i < 2; ++i) play("drag 300 590 300 100");
    EXPECT_EQ(map->getPosition().y, 0);

    play("tap btn_nextStage");
    engine::Node* greywood = map->getChildByName("Greywood");
    // A plain sum of the two positions is right only while the map is not scaled; the taller
    // screen would need the scale as well.
    const engine::Vec2 onScreen = map->getPosition() + greywood->getPosition();
    EXPECT_NEAR(onScreen.x, view.getContentSize().width / 2, 1);
    engine::Node* arrow = map->getChildByName("NextGkArrow");
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_NEAR(arrow->getPosition().x, greywood->getPosition().x, 0.01);
    // After 118 steps the arrow must have gone by itself, while the enemy's marker is on show.
    step(3 * 36 + 10);
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_TRUE(map->getChildByName("bigMapEnemy")->isVisible());
}

TEST_F(BigMap, FreeScenesOpenWithTheMapExceptThoseOfTheFirstCity) {
    for (int i = 0; i < qvData->dicBigMap.size(); ++i) {
        // The leading colons pick the data record, since the fixture of the same name hides it
        // here. The cast is needed because the table hands out its cities as const.
        auto& city = const_cast<::BigMap&>(qvData->dicBigMap[i]);
        // The first city gets 510 and the others 499, 500, 501 and so on, so the cities at index
        // 1, 2 and 3 hold the ids checked below.
        city.scenes.push_back({i == 0 ? 510 : 498 + i, 1, "Free"});
    }
    // Already cleared before the map opens, to show that opening does not set it back to reached.
    history->ptrGkState.push_back({500, GkState::kCleared});
    open();
    // Opened a second time on purpose: scenes that the first opening added to the history must not
    // be added again, which the count of 499 checks.
    BigMapControllerImplement& controller = open();
    const auto stateOf = [](int id) { return BigMapViewImplement::checkGkState(id); };
    EXPECT_EQ(stateOf(510), GkState::kNotReached);
    EXPECT_EQ(stateOf(499), GkState::kReached);
    EXPECT_EQ(stateOf(500), GkState::kCleared);
    EXPECT_EQ(stateOf(501), GkState::kReached);
    EXPECT_EQ(std::ranges::count(history->ptrGkState, 499, &GkState::gkid), 1);
    // The next stage goes up to 499 itself, which is reached now; 501 is beyond it.
    controller.getNextCityName();
    EXPECT_EQ(big_map::kept(big_map::kNextStage), 499);
}

// Nothing in the game installs the developer's overlays; a developer wires them in as this test does.
TEST_F(BigMap, TheDebugOverlaysDrawTheWallGridAndAPathAndShowOrHideEachLayer) {
    BigMapViewImplement& view = *open().getView();
    EXPECT_EQ(view.getWallGridLayer(), nullptr);
    // A path may be handed over before the overlays exist, and the view has to cope with it.
    view.drawPath(new Step(1, 1, nullptr));
    view.debugMode();
    step();
    engine::Node* grid = view.getWallGridLayer();
    ASSERT_NE(grid, nullptr);
    const engine::Size cells = view.getTiledMap()->getMapSize();
    // One child for each cell of the map, walls and open cells alike.
    EXPECT_EQ(grid->getChildrenCount(), static_cast<int>(cells.width * cells.height));
    shot("big-map-debug");

    play("tap show1.png\nwait 2");
    EXPECT_FALSE(grid->isVisible());
    play("tap show1.png\nwait 2");
    EXPECT_TRUE(grid->isVisible());
    // The wall layer starts hidden, unlike the grid, so its first tap shows it and the second
    // hides it.
    ASSERT_FALSE(view.getWallLayer()->isVisible());
    play("tap show3.png\nwait 2");
    EXPECT_TRUE(view.getWallLayer()->isVisible());
    play("tap show3.png\nwait 2");
    EXPECT_FALSE(view.getWallLayer()->isVisible());

    // The markers of the path before go; the chain's steps are the view's to delete.
    view.drawPath(new Step(9, 9, nullptr));
    Step* first = new Step(2, 3, nullptr);
    Step* second = new Step(3, 3, first);
    // Each step points to the one before it, so the view gets the end of the path, (4, 3), and
    // follows the chain back through (3, 3) to (2, 3).
    view.drawPath(new Step(4, 3, second));
    engine::Node* path = view.getPathNodeLayer();
    ASSERT_EQ(path->getChildrenCount(), 3);
    const engine::Node* last = path->getChildren().back();
    // The markers are added from the end of the path backwards, so the last child marks the first
    // step, (2, 3). Its corner is at 96, 144, and half its size is added to reach the centre.
    EXPECT_EQ(last->getPosition(),
              engine::Vec2(2 * 48 + last->getContentSize().width / 2, 3 * 48 + last->getContentSize().height / 2));
    play("tap show2.png\nwait 2");
    EXPECT_FALSE(path->isVisible());
}

// A taller screen shows the map larger rather than more of its top, where a city would stand under the next-stage
// button; the map still covers the window wherever it is dragged.
TEST_F(TallBigMap, ShowsAsMuchOfTheMapAsAWideScreenWithNoCityUnderTheNextStageButton) {
    BigMapViewImplement& view = *open().getView();
    engine::TiledMap* map = view.getTiledMap();
    // Here the map is scaled, so its size on the screen is the content size times the scale, and
    // the limits of dragging follow from that.
    const engine::Size window = visibleSize(), size = map->getContentSize() * map->getScale();
    // Undoing the scale gives the height of map in sight, which must stay about 400 of the map's
    // own units.
    EXPECT_NEAR(window.height / map->getScale(), 400, 0.5);
    const engine::Rect button = onScreen(*view.getChildByName("btn_nextStage"))[0];
    for (const char* city : {"TarnFord", "Greywood", "CinderKeep"}) {
        // The pictures on a city are checked along with the city, as they may reach beyond its own
        // box.
        for (const engine::Rect& area : onScreen(*map->getChildByName(city)))
            EXPECT_FALSE(area.intersectsRect(button)) << city;
    }

    for (int i = 0; i < 2; ++i) play("drag 200 200 900 700");
    EXPECT_EQ(map->getPosition().x, 0);
    EXPECT_EQ(map->getPosition().y, window.height - size.height);
    // Left and up this time, so both axes go to the limits opposite to those of the first drags.
    for (int i = 0; i < 2; ++i) play("drag 900 700 100 100");
    EXPECT_EQ(map->getPosition().x, window.width - size.width);
    EXPECT_EQ(map->getPosition().y, 0);
}

}  // namespace
