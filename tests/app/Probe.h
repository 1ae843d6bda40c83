/*
 * Gives tests a screen that records the input, messages and animation events reaching it, for
 * comparison with expected lists. Input handlers log first and then answer with takesAll. When
 * that is false, a press, release, drag or hover goes on to Screen for its answer, while clicks,
 * holds, keys and wheel turns do not.
 */
#pragma once

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Screen.h"
#include "graphics/DBufferGraphics.h"

using Log = std::vector<std::string>;
using Codes = std::vector<int>;

/// A screen that notes what reaches it.
class Probe : public Screen {
public:
    explicit Probe(ScreenId id = ScreenId::Help) : Screen(id) {}

    bool pointerPressed(int x, int y) override { return note("press", x, y) || Screen::pointerPressed(x, y); }
    bool pointerReleased(int x, int y) override {
        // Removal comes before the note, so the probe must outlive this call: its log is still
        // written afterwards.
        if (closesOnRelease) removeScreen(this, true);
        return note("release", x, y) || Screen::pointerReleased(x, y);
    }
    bool pointerClicked(int x, int y) override { return note("click", x, y); }
    bool pointerPressDragged(int x, int y) override { return note("drag", x, y) || Screen::pointerPressDragged(x, y); }
    bool pointerDragged(int x, int y) override { return note("hover", x, y) || Screen::pointerDragged(x, y); }
    bool RpointerPressed(int x, int y) override { return note("hold", x, y); }
    // A key has one number, so the second is a fixed 0: key 5 is logged as "key 5 0".
    bool onKeyPressed(int key) override { return note("key", key, 0); }
    bool pointerScrolled(float dx, float dy, int x, int y) override {
        // The casts cut toward zero, so a turn of 0.9 is logged as 0.
        log.push_back(fmt::format("wheel {} {} at {} {}", static_cast<int>(dx), static_cast<int>(dy), x, y));
        return takesAll;
    }
    void onMessage(Message* message) override { messages.push_back(message->type); }
    void onAnimationEvent(DTweenAnimation*, DTweenAnimation::AnimationEvent event) override {
        tweenEvents.push_back(event);
    }

    void onPaint(DBufferGraphics* graphics) override {
        graphics->setColor_RGB(0x506070).fillRect(0, 0, 2048, 2048);
        graphics->setColor_RGB(0xFF0000).fillRect(mark.x, mark.y, mark.width, mark.height);
        Screen::onPaint(graphics);
    }

    // Empties the log as it hands it over, so each call gives only what came since the last one.
    Log takeLog() { return std::exchange(log, {}); }
    Codes takeMessages() { return std::exchange(messages, {}); }

    bool takesAll = false;
    bool closesOnRelease = false;
    /// Painted red.
    DRect mark;
    // No take method empties this one, so events pile up until the test clears it.
    Codes tweenEvents;

private:
    bool note(const char* what, int x, int y) {
        log.push_back(fmt::format("{} {} {}", what, x, y));
        return takesAll;
    }

    Log log;
    Codes messages;
};
