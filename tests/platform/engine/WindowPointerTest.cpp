#include <gmock/gmock.h>

#include "platform/engine/backend/WindowPointer.h"
#include "platform/engine/input/EventListener.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/system/SharedLibrary.h"
#include "support/EngineTest.h"
#include "support/WindowEvents.h"

using namespace engine;

namespace {

using namespace support::window;

SDL_Event down(int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
    return support::window::down({static_cast<float>(x), static_cast<float>(y)}, which);
}
SDL_Event up(int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
    return support::window::up({static_cast<float>(x), static_cast<float>(y)}, which);
}
SDL_Event motion(int x, int y, Uint32 held = SDL_BUTTON_LMASK) {
    return support::window::motion({static_cast<float>(x), static_cast<float>(y)}, held);
}

struct Road {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<std::string> heard;
};

void PrintTo(const Road& road, std::ostream* out) {
    *out << road.name;
}

/// As SDL 2 under X reports each, in a frame of 200 by 200 pixels.
const Road kRoads[] = {
    // SDL holds the mouse for the window with the focus, and reports the release wherever it comes.
    {"ReleasedOutsideTheFocusedWindow",
     {down(20, 20), motion(250, 250), up(250, 250), changed(SDL_WINDOWEVENT_LEAVE)},
     {"began", "moved", "ended 250 250", "down left", "up left"}},
    // Another window takes the focus, SDL lets go of the mouse, and the release outside comes to whatever lies there.
    // The next click
    // on the game's window SDL reports by its release alone, since for SDL the button was never let go: it reaches
    // nobody, and the one after it is whole.
    {"FocusTakenWhileHeld",
     {down(20, 20), changed(SDL_WINDOWEVENT_FOCUS_LOST), motion(250, 250), changed(SDL_WINDOWEVENT_LEAVE),
      changed(SDL_WINDOWEVENT_ENTER), motion(60, 60), up(60, 60), motion(61, 60, 0), down(61, 60), up(61, 60)},
     {"began", "cancelled", "began", "ended 61 60", "down left", "up left", "down left", "up left"}},
    // A window switcher takes the focus and the pointer, and the button is let go there: SDL says no more, and reports
    // the next click by its release alone.
    {"TakenByAWindowSwitcher",
     {down(20, 20), changed(SDL_WINDOWEVENT_FOCUS_LOST), changed(SDL_WINDOWEVENT_FOCUS_GAINED), up(20, 20)},
     {"began", "cancelled", "down left", "up left"}},
    // A window without the focus, which SDL holds the mouse for only while the pointer is over it.
    {"LeftUnfocused",
     {down(20, 20), motion(199, 20), changed(SDL_WINDOWEVENT_LEAVE)},
     {"began", "moved", "cancelled", "down left", "up left"}},
    {"PutAwayWhileHeld",
     {down(20, 20), changed(SDL_WINDOWEVENT_HIDDEN), changed(SDL_WINDOWEVENT_MINIMIZED),
      changed(SDL_WINDOWEVENT_RESTORED), motion(21, 20)},
     {"began", "cancelled", "down left", "up left"}},
    // The right button is no finger; let go with the left, it is let go too.
    {"TwoButtonsHeld",
     {down(20, 20), down(20, 20, SDL_BUTTON_RIGHT), up(20, 20, SDL_BUTTON_RIGHT), down(20, 20, SDL_BUTTON_RIGHT),
      changed(SDL_WINDOWEVENT_FOCUS_LOST), up(20, 20, SDL_BUTTON_RIGHT)},
     {"began", "cancelled", "down left", "down right", "up right", "down right", "up left", "up right"}},
};

class WindowMouse : public support::EngineTest, public testing::WithParamInterface<Road> {
protected:
    WindowMouse() {
        auto* touches = TouchListener::create();
        const auto note = [this](const char* phase) {
            return [this, phase](Touch&) { touchesHeard.push_back(phase); };
        };
        touches->onTouchBegan = [this](Touch&) { return touchesHeard.push_back("began"), true; };
        touches->onTouchMoved = note("moved");
        touches->onTouchEnded = [this](Touch& touch) {
            const Vec2 pixel = director.worldToFrame(touch.location);
            touchesHeard.push_back(fmt::format("ended {} {}", pixel.x, pixel.y));
        };
        touches->onTouchCancelled = note("cancelled");
        scene->addEventListener(touches);

        auto* mouse = MouseListener::create();
        const auto noteButton = [this](const char* kind) {
            return [this, kind](MouseEvent& event) {
                constexpr const char* kNames[] = {"none", "left", "right", "middle"};
                mouseHeard.push_back(fmt::format("{} {}", kind, kNames[static_cast<int>(event.button)]));
            };
        };
        mouse->onMouseDown = noteButton("down");
        mouse->onMouseUp = noteButton("up");
        scene->addEventListener(mouse);
    }

    std::vector<std::string> touchesHeard, mouseHeard;
};

// Every press that the screens hear begin they hear end, by its release or taken back when the window loses sight of
// the mouse, and no release comes for a press that they never heard.
TEST_P(WindowMouse, HearsEveryPressEnd) {
    WindowPointer pointer;
    for (const SDL_Event& event : GetParam().events) pointer.deliver(event, runtime);
    std::vector<std::string> heard = touchesHeard;
    heard.insert(heard.end(), mouseHeard.begin(), mouseHeard.end());
    EXPECT_EQ(heard, GetParam().heard);
    EXPECT_FALSE(pointer.isHeld(MouseButton::Left));
}

INSTANTIATE_TEST_SUITE_P(Roads, WindowMouse, testing::ValuesIn(kRoads),
                         [](const testing::TestParamInfo<Road>& road) { return std::string(road.param.name); });

}  // namespace

// The window takes the same road: SDL's own queue, read by the window each tick.
TEST(WindowQueue, LetsGoOfThePressAsTheWindowLosesTheFocus) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Runtime runtime({.headless = false, .frameWidth = 200, .frameHeight = 200});
    Director& director = *Director::getInstance();
    director.setDesignResolutionSize(100, 100, ResolutionPolicy::ShowAll);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    // A screenshot opens the window.
    ASSERT_TRUE(runtime.capture());
    runtime.step(2);

    std::string heard;
    auto* touches = TouchListener::create();
    touches->onTouchBegan = [&](Touch&) { return heard += "began ", true; };
    touches->onTouchEnded = [&](Touch&) { heard += "ended "; };
    touches->onTouchCancelled = [&](Touch&) { heard += "cancelled "; };
    scene->addEventListener(touches);

    SharedLibrary library("libSDL2-2.0.so.0");
    decltype(&SDL_PushEvent) push = nullptr;
    ASSERT_TRUE(library.find("SDL_PushEvent", push)) << library.error();
    for (SDL_Event event : {down(20, 20), changed(SDL_WINDOWEVENT_FOCUS_LOST), up(20, 20)}) push(&event);
    runtime.step();
    EXPECT_EQ(heard, "began cancelled ");
}
