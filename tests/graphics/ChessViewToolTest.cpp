/*
 * Checks how ChessViewTool turns the shape of the frame into a screen size, a resolution policy
 * and margins. The tests feed it through two shared objects: the director, which holds the frame,
 * and the game state that the global `history` points at, whose mode and map pictures it reads. A
 * test therefore sets the frame and the mode first, calls one of the view's size methods next, and
 * then reads the result back from the view and the director.
 */
#include "graphics/ChessViewTool.h"

#include <gtest/gtest.h>

#include "app/Chess.h"
#include "graphics/QVImage.h"
#include "platform/engine/Director.h"
#include "state/History.h"
#include "support/ResourceFolder.h"

using engine::ResolutionPolicy;

class ChessViewToolTest : public testing::Test, public support::ResourceFolder {
protected:
    ChessViewToolTest() {
        // The screen stack brings a game state of its own, which must come first to be replaced.
        Chess::getInstance();
        history = &state;
    }
    // `state` is destroyed right after this body, so the global pointer must let go of it here.
    ~ChessViewToolTest() override { history = nullptr; }

    History state;
    ChessViewTool& view = *ChessViewTool::getInstance();
    engine::Director& director = *engine::Director::getInstance();
};

TEST_F(ChessViewToolTest, TheScreenTakesTheShapeOfTheFrame) {
    // Each screen keeps the proportions of its frame. At 16:9 the story is 900 wide and 900 * 9 /
    // 16 = 506.25 high, while a battle is 400 high and 400 * 16 / 9 = 711.11 wide.
    const struct {
        engine::Size frame;
        GameState mode;
        DSizeF screen;
        ResolutionPolicy policy;
    } cases[] = {
        {{1920, 1080}, GameState::Story, {900, 506.25f}, ResolutionPolicy::ShowAll},
        {{1920, 1080}, GameState::Battle, {711.111f, 400}, ResolutionPolicy::ShowAll},
        {{2048, 1536}, GameState::Story, {900, 675}, ResolutionPolicy::FixedHeight},
        {{2048, 1536}, GameState::StageCleared, {640, 480}, ResolutionPolicy::ShowAll},
    };
    for (const auto& c : cases) {
        director.setFrameSize(c.frame);
        state.game_state = c.mode;
        c.mode == GameState::Story ? view.setScreenDefaultSize() : view.setScreenFullSize();
        EXPECT_NEAR(view.getScreenSize().width, c.screen.width, 0.01);
        EXPECT_NEAR(view.getScreenSize().height, c.screen.height, 0.01);
        // The director's width may differ by a whole unit; the view's own size must agree to a
        // hundredth.
        EXPECT_NEAR(director.getWinSize().width, c.screen.width, 1);
        EXPECT_EQ(director.getResolutionPolicy(), c.policy);
    }
}

// A window dragged to another shape shows the world within borders: the screens that open since, as a loaded camp's
// or a battle's, are laid out for the window as the game was given it, not for a screen that nothing is drawn for.
TEST_F(ChessViewToolTest, AWindowDraggedToAnotherShapeKeepsTheLayoutOfTheScreensStillToOpen) {
    director.setFrameSize({1350, 600});
    view.setScreenDefaultSize();
    const engine::Size world = director.getWinSize();
    EXPECT_NEAR(world.height, 400, 0.01);

    // The world stays at 2.25 to 1, so 1024 across leaves 1024 / 2.25 = 455 rows, and the border
    // below is (768 - 455) / 2, cut to 156.
    director.resizeFrame({1024, 768});
    view.setScreenDefaultSize();
    EXPECT_NEAR(director.getWinSize().width, world.width, 0.01);
    EXPECT_NEAR(director.getWinSize().height, world.height, 0.01);
    EXPECT_EQ(director.getResolutionPolicy(), ResolutionPolicy::ShowAll);
    const engine::Rect shown = director.getViewport();
    EXPECT_EQ(shown.size.width, 1024);
    EXPECT_EQ(shown.size.height, 455);
    EXPECT_EQ(shown.origin.y, 156);

    state.game_state = GameState::Battle;
    view.setScreenFullSize();
    EXPECT_NEAR(director.getWinSize().width / director.getWinSize().height, 1350.0 / 600, 0.01);
}

TEST_F(ChessViewToolTest, MarginsSurroundTheDesignOrTheMap) {
    director.setFrameSize({800, 600});
    state.setting_flag9 = 1;
    view.setScreenDefaultSize();
    EXPECT_EQ(view.getScreenHeight(), 400);
    EXPECT_EQ(view.getScreenContentOffSize().width, 0);
    EXPECT_EQ(view.getScreenContentOffSize().height, 100);
    // The y axis is turned over and the lower edge of the box is returned: 400 - 10 - 30 = 360.
    EXPECT_EQ(view.screen2GL(DRectF({5, 10}, {20, 30})).y, 360);

    state.game_state = GameState::Battle;
    // The map's width decides the margin in a battle: (800 - 700) / 2 = 50. Under an eclipse
    // `map_image_c` counts instead: (800 - 600) / 2 = 100.
    state.map_image = std::make_unique<QVImage>(700, 1);
    state.map_image_c = std::make_unique<QVImage>(600, 1);
    EXPECT_EQ(view.getScreenContentOffSize().width, 50);
    state.air = Weather::Eclipse;
    EXPECT_EQ(view.getScreenContentOffSize().width, 100);
}

TEST_F(ChessViewToolTest, TheFrameGrowsNoFurtherThanItsCaps) {
    view.setScreenMaxSizeParam(960, 640);
    // Each axis is capped by itself: 1000 is cut to 960, while 600 lies below its cap of 640 and
    // stays.
    view.setScreenMaxSize(1000, 600);
    EXPECT_EQ(director.getFrameSize().width, 960);
    EXPECT_EQ(view.getScreenWidth(), 960);
    EXPECT_EQ(view.getScreenHeight(), 600);
}
