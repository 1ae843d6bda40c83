#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/engine/Runtime.h"
#include "play/Step.h"

namespace play {

/// Plays the game from a text, one step a line, through the real input path. docs/testing.md lists the steps.
class Player {
public:
    /// How long a wait lasts before it fails, unless the play sets another `patience`.
    static constexpr int kDefaultPatience = 60 * 60;

    explicit Player(engine::Runtime& runtime) : runtime_(runtime) {}

    /// Gives the exit status; a failed step is reported with its file and line.
    int runFile(const std::filesystem::path& file);

    /// Throws StepFailure, whose text starts with the origin and the line.
    void run(std::string_view text, const std::filesystem::path& origin = "play");

    /// Runs another file, named from the folder of the current one.
    void include(const std::string& name);
    void runStep(const Arguments& line);

    void wait(int ticks);
    /// Lets the game run at its own pace, as it does for a player who only looks, and logs what that cost: the
    /// frames drawn and the processor's time.
    void rest(int seconds);
    void tap(engine::Vec2 pixel, int heldTicks = 2);
    void drag(engine::Vec2 from, engine::Vec2 to);
    /// Moves the mouse to the pixel with no button held, as the desktop's window reports it.
    void hover(engine::Vec2 pixel);
    void press(engine::KeyCode key);
    /// Turns the mouse wheel at the pixel by so many notches, away from the player when above 0.
    void turnWheel(engine::Vec2 pixel, float notches);

    /// Empty when the condition holds. "not" in front turns it round.
    static std::string mismatch(const Arguments& condition);

    /// Repeats `meanwhile`, which must let time pass, until the condition holds or patience runs out.
    void until(const Arguments& condition, const std::function<void()>& meanwhile);

    void setPatience(int ticks) { patience_ = ticks; }
    /// Off, `shot` takes no screenshot: a run can then be measured as a player's would be.
    void setShooting(bool on) { shooting_ = on; }
    bool isShooting() const { return shooting_; }
    engine::Runtime& runtime() { return runtime_; }

private:
    /// In a window, lets the requests under way be answered before an input, as every headless tick does: while one
    /// is out, the screens take no touch.
    void settle();

    engine::Runtime& runtime_;
    std::filesystem::path folder_;
    int patience_ = kDefaultPatience;
    int depth_ = 0;
    bool shooting_ = true;
    int64_t ticks_ = 0;
};

}  // namespace play
