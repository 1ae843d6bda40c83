#include "Probe.h"
#include "platform/engine/input/LongPress.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/system/Clock.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "ui/battle/GuideSController.h"
#include "ui/common/ScreenTools.h"

namespace {

using engine::TouchPhase;

class Screens : public support::RunningGame {
protected:
    void SetUp() override {
        launch();
        startNewGame();
        probe = chess().open<Probe>();
        step();
    }
    void touch(TouchPhase phase, int x, int y) { runtime().touch(phase, pixelAt(x, y)); }

    Probe* probe = nullptr;
};

TEST_F(Screens, TellTapsDragsAndHoldsApart) {
    tapAt(100, 50);
    EXPECT_EQ(probe->takeLog(), (Log{"press 100 50", "release 100 50", "click 100 50"}));

    touch(TouchPhase::Began, 100, 50);
    touch(TouchPhase::Moved, 119, 50);
    touch(TouchPhase::Moved, 121, 50);
    step(30);
    touch(TouchPhase::Ended, 121, 50);
    EXPECT_EQ(probe->takeLog(), (Log{"press 100 50", "drag 121 50", "release 121 50"}));

    touch(TouchPhase::Began, 100, 50);
    step(engine::LongPress::kTicks - 1);
    EXPECT_EQ(probe->takeLog(), Log{"press 100 50"});
    step();
    EXPECT_EQ(probe->takeLog(), Log{"hold 100 50"});
    step(60);
    EXPECT_EQ(probe->takeLog(), Log{});
    // Its answer was the hold: lifting the finger ends the press and clicks nothing.
    touch(TouchPhase::Ended, 100, 50);
    EXPECT_EQ(probe->takeLog(), Log{"release 100 50"});

    // A press let go just before it is long stays a tap.
    touch(TouchPhase::Began, 100, 50);
    step(engine::LongPress::kTicks - 1);
    touch(TouchPhase::Ended, 100, 50);
    EXPECT_EQ(probe->takeLog(), (Log{"press 100 50", "release 100 50", "click 100 50"}));
}

// A press that the window takes back, as it does when it is put away under the finger, is held no longer: it becomes
// no long press once the window is back, and the logo of a finger resting on the screen never comes for it.
TEST_F(Screens, APressTakenBackIsHeldNoLonger) {
    touch(TouchPhase::Began, 100, 50);
    step(engine::LongPress::kTicks / 2);
    runtime().enterBackground();
    runtime().enterForeground();
    step(engine::LongPress::kTicks);
    EXPECT_EQ(probe->takeLog(), Log{"press 100 50"});
    step(14'000);
    EXPECT_EQ(chess().getScreenByID(ScreenId::SeeLogo), nullptr);
}

TEST_F(Screens, KeysAndTheWheelReachTheHandDrawnScreens) {
    for (const char* key : {"enter", "3", "q"}) play(fmt::format("key {}", key));
    // A key that the hand-drawn screens do not know is 0.
    EXPECT_EQ(probe->takeLog(), (Log{"key 13 0", "key 51 0", "key 0 0"}));
    player().turnWheel(pixelAt(100, 50), -2);
    // A finger drawn 80 up, at the pointer, which came there first.
    EXPECT_EQ(probe->takeLog(), (Log{"hover 100 50", "wheel 0 -80 at 100 50"}));
}

// The desktop's window reports the mouse as it reports a finger, and a move besides: with no button held that move is a
// hover, which no finger gives; with the left button held it is the finger's drag alone.
TEST_F(Screens, TheMouseHoversWithoutAButtonAndDragsWithOne) {
    using engine::MouseButton;
    using Kind = engine::MouseEvent::Kind;
    const auto mouse = [&](Kind kind, MouseButton button, int x, int y) {
        if (button == MouseButton::Left && kind != Kind::Move)
            touch(kind == Kind::Down ? TouchPhase::Began : TouchPhase::Ended, x, y);
        if (button == MouseButton::Left && kind == Kind::Move) touch(TouchPhase::Moved, x, y);
        runtime().mouse(kind, kind == Kind::Move ? MouseButton::None : button, pixelAt(x, y));
    };
    mouse(Kind::Move, MouseButton::None, 100, 50);
    mouse(Kind::Move, MouseButton::None, 130, 60);
    EXPECT_EQ(probe->takeLog(), (Log{"hover 100 50", "hover 130 60"}));

    mouse(Kind::Down, MouseButton::Left, 130, 60);
    mouse(Kind::Move, MouseButton::Left, 160, 60);
    mouse(Kind::Up, MouseButton::Left, 160, 60);
    EXPECT_EQ(probe->takeLog(), (Log{"press 130 60", "drag 160 60", "release 160 60"}));

    // The right button is no finger, but a move while it is held is no hover either.
    mouse(Kind::Down, MouseButton::Right, 160, 60);
    mouse(Kind::Move, MouseButton::Right, 170, 60);
    mouse(Kind::Up, MouseButton::Right, 170, 60);
    mouse(Kind::Move, MouseButton::None, 180, 60);
    EXPECT_EQ(probe->takeLog(), (Log{"hover 180 60"}));
}

TEST_F(Screens, UnderTheBattleGuideOnlyQuickNearTapsCount) {
    GuideSController* guide = GuideSController::getInstance();
    guide->addParent(mainScene());
    guide->show(true);
    const auto tap = [&](int64_t heldMillis, float moved) {
        chess().OnPointerPressed(100, 50);
        engine::Clock::skip(heldMillis);
        chess().OnPointerReleased(100 + moved, 50);
        return probe->takeLog().size();
    };
    // A press late in one second and its release early in the next.
    engine::Clock::skip(1000 - engine::Clock::nowMillis() % 1000 - 10);
    EXPECT_EQ(tap(20, 0), 3u);
    EXPECT_EQ(tap(1001, 0), 1u);
    EXPECT_EQ(tap(20, 5), 1u);
    guide->show(false);
    EXPECT_EQ(tap(2000, 5), 3u);
}

TEST_F(Screens, TheTopScreenIsServedFirst) {
    Probe top;
    top.takesAll = true;
    chess().setTopScreen(&top);
    tapAt(10, 10);
    EXPECT_EQ(top.takeLog().size(), 2u);
    EXPECT_EQ(probe->takeLog(), Log{});
}

TEST_F(Screens, ClosingOneSparesItsNamesake) {
    Probe* upper = chess().open<Probe>();
    chess().removeScreen(upper, true);
    chess().removeScreen(upper, true);
    EXPECT_EQ(chess().getCurScreen(), probe);
    play("expect screen Probe");

    probe->closesOnRelease = true;
    tapAt(10, 10);
    tapAt(10, 10);
    play("expect screen none");
}

TEST_F(Screens, LeavingForTheTitleKeepsOnlyTheTitle) {
    Probe* title = chess().open<Probe>(ScreenId::Logo);
    chess().open<Probe>(ScreenId::Battle);
    chess().ExitToLogo();
    EXPECT_EQ(chess().getCurScreen(), nullptr);
    ASSERT_EQ(chess().getScreenList().size(), 1);
    EXPECT_EQ(chess().getScreenByID(ScreenId::Logo), title);
}

// In a battle, with no view to take it and no channel of its own, Back goes to the hand-drawn screens; one that keeps
// the default asks whether to leave, as a phone's channel answers. Elsewhere it leaves them alone.
TEST_F(Screens, BackInABattleReachesTheScreensAndAsksWhetherToLeave) {
    play("key back");
    EXPECT_EQ(probe->takeLog(), Log{});
    history->game_state = GameState::Battle;
    play("key back");
    EXPECT_EQ(probe->takeLog(), Log{fmt::format("key {} 0", int{kKeyBack})});

    chess().open<Screen>(ScreenId::Help);
    play("key back\nwait 30\nexpect text \"Do you want to leave the game?\"\ntap text Cancel\nwait 30");
    play("expect not text \"Do you want to leave the game?\"");
    EXPECT_NE(chess().getCurScreen(), nullptr);
}

TEST_F(Screens, StandStillWhilePlayIsHalted) {
    const auto before = probe->tickCount;
    chess().isPlayAllowed = false;
    step(5);
    EXPECT_EQ(probe->tickCount, before);
    chess().isPlayAllowed = true;
    chess().isDataValid = false;
    step(5);
    EXPECT_EQ(probe->tickCount, before + 5) << "unsound data halts only a battle";
}

class Frame : public Screens, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    Frame() { std::tie(setup.width, setup.height) = GetParam(); }
};

TEST_P(Frame, ATapHitsWhatIsDrawnUnderIt) {
    probe->mark = {700, 60, 4, 4};
    step();
    const auto frame = runtime().capture();
    ASSERT_TRUE(frame);
    std::vector<engine::Vec2> red;
    for (int i = 0; i < frame->width * frame->height; ++i) {
        if (frame->pixels[i * 4] < 250 || frame->pixels[i * 4 + 1] > 5) continue;
        red.emplace_back(static_cast<float>(i % frame->width), static_cast<float>(i / frame->width));
    }
    ASSERT_FALSE(red.empty());
    player().tap((red.front() + red.back()) * 0.5f);
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(probe->takeLog().at(0).c_str(), "press %d %d", &x, &y), 2);
    EXPECT_TRUE(QVControl::contains(probe->mark, x, y)) << x << ' ' << y;
}

INSTANTIATE_TEST_SUITE_P(Shapes, Frame,
                         testing::Values(std::pair(1920, 1080), std::pair(1024, 768), std::pair(1500, 600)));

}  // namespace
