#include "play/Player.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/engine/Director.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/MainThread.h"

namespace play {
namespace {

constexpr int kMaxIncludeDepth = 16;
constexpr int kDragTicks = 12;
constexpr int kTicksAfterInput = 2;

template <class Entry>
const Entry& lookUp(const std::string& name, std::span<const Entry> first, std::span<const Entry> second) {
    for (const auto& table : {first, second})
        for (const Entry& entry : table)
            if (entry.name == name) return entry;
    throw StepFailure(fmt::format("\"{}\" is not known", name));
}

}  // namespace

int Player::runFile(const std::filesystem::path& file) {
    try {
        include(std::filesystem::absolute(file));
    } catch (const StepFailure& failure) {
        fmt::print(stderr, "{}\n", failure.what());
        return EXIT_FAILURE;
    }
    // What speed figures are measured against: the game's own time, at 60 ticks a second.
    engine::log::info("played {} ticks", ticks_);
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        engine::log::info("the largest resident memory was {} KiB", usage.ru_maxrss);
    return engine::Director::getInstance()->getExitStatus();
}

void Player::include(const std::string& name) {
    const std::filesystem::path file = folder_ / name;
    const auto text = engine::FileUtils::readText(file);
    if (!text) throw StepFailure(fmt::format("cannot read {}", file.string()));
    if (++depth_ > kMaxIncludeDepth) throw StepFailure("the files include each other");
    const std::filesystem::path outer = std::exchange(folder_, file.parent_path());
    run(*text, file);
    folder_ = outer;
    --depth_;
}

void Player::run(std::string_view text, const std::filesystem::path& origin) {
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const Arguments words = Arguments::split(line);
        if (words.size() == 0) continue;
        try {
            runStep(words);
        } catch (const StepFailure& failure) {
            throw StepFailure(fmt::format("{}:{}: {}: {}", origin.string(), number, words.joined(), failure.what()));
        }
    }
}

void Player::runStep(const Arguments& line) {
    lookUp(line.word(0), inputSteps(), gameSteps()).run(*this, line.from(1));
}

void Player::wait(int ticks) {
    if (runtime_.hasQuit()) throw StepFailure("the game has ended");
    runtime_.step(ticks);
    ticks_ += ticks;
}

void Player::rest(int seconds) {
    using Time = std::chrono::steady_clock;
    const auto processorSeconds = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    };
    const uint64_t framesBefore = runtime_.getFramesShown(), pixelsBefore = runtime_.getPixelsShown(),
                   drawsBefore = runtime_.getDrawsShown();
    const double paintedBefore = runtime_.getPixelsPainted();
    const double processorBefore = processorSeconds();
    const Time::time_point start = Time::now();
    auto due = start;
    const int ticks = seconds * engine::Director::kTicksPerSecond;
    for (int tick = 0; tick < ticks; ++tick) {
        wait(1);
        due += std::chrono::nanoseconds(std::chrono::seconds(1)) / engine::Director::kTicksPerSecond;
        std::this_thread::sleep_until(due);
    }
    const double elapsed = std::chrono::duration<double>(Time::now() - start).count();
    // A game that cannot keep its pace takes longer than the rest.
    engine::log::info(
        "rested {} s: {} frames drawn in {} draws, {} pixels shown, {:.0f} painted, {:.3f} of a core over {:.2f} s",
        seconds, runtime_.getFramesShown() - framesBefore, runtime_.getDrawsShown() - drawsBefore,
        runtime_.getPixelsShown() - pixelsBefore, runtime_.getPixelsPainted() - paintedBefore,
        (processorSeconds() - processorBefore) / elapsed, elapsed);
}

void Player::settle() {
    if (runtime_.isHeadless()) return;
    // An answer may ask again.
    do engine::MainThread::waitForBackgroundWork();
    while (engine::MainThread::drain());
}

void Player::tap(engine::Vec2 pixel, int heldTicks) {
    settle();
    runtime_.touch(engine::TouchPhase::Began, pixel);
    wait(heldTicks);
    runtime_.touch(engine::TouchPhase::Ended, pixel);
    if (!runtime_.hasQuit()) wait(kTicksAfterInput);
}

void Player::drag(engine::Vec2 from, engine::Vec2 to) {
    settle();
    runtime_.touch(engine::TouchPhase::Began, from);
    for (int tick = 1; tick <= kDragTicks; ++tick) {
        wait(1);
        runtime_.touch(engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(tick) / kDragTicks));
    }
    wait(1);
    runtime_.touch(engine::TouchPhase::Ended, to);
    wait(kTicksAfterInput);
}

void Player::hover(engine::Vec2 pixel) {
    settle();
    runtime_.mouse(engine::MouseEvent::Kind::Move, engine::MouseButton::None, pixel);
    if (!runtime_.hasQuit()) wait(kTicksAfterInput);
}

void Player::press(engine::KeyCode key) {
    settle();
    runtime_.key(key, true);
    runtime_.key(key, false);
    if (!runtime_.hasQuit()) wait(kTicksAfterInput);
}

void Player::turnWheel(engine::Vec2 pixel, float notches) {
    settle();
    runtime_.mouse(engine::MouseEvent::Kind::Move, engine::MouseButton::None, pixel);
    runtime_.mouse(engine::MouseEvent::Kind::Scroll, engine::MouseButton::None, pixel, {0, notches});
    if (!runtime_.hasQuit()) wait(kTicksAfterInput);
}

std::string Player::mismatch(const Arguments& condition) {
    // A lone word is the name of a node.
    if (condition.size() == 1) return mismatch(Arguments(std::vector<std::string>{"node", condition.word(0)}));
    if (condition.word(0) == "not") return mismatch(condition.from(1)).empty() ? "it is so" : "";
    return lookUp(condition.word(0), nodeConditions(), gameConditions()).mismatch(condition.from(1));
}

void Player::until(const Arguments& condition, const std::function<void()>& meanwhile) {
    const int64_t deadline = ticks_ + patience_;
    for (std::string seen = mismatch(condition); !seen.empty(); seen = mismatch(condition)) {
        if (ticks_ >= deadline) throw StepFailure(fmt::format("after {} ticks, {}", patience_, seen));
        meanwhile();
    }
}

}  // namespace play
