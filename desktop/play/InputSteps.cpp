#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/input/LongPress.h"
#include "platform/engine/system/Random.h"
#include "play/Monkey.h"
#include "play/Nodes.h"
#include "play/Player.h"

namespace play {
namespace {

/// As long as the game takes for a long press.
constexpr int kHoldTicks = engine::LongPress::kTicks;

/// "X Y", "text WORDS", a node's name, or "NAME text WORDS" for a text below that node.
engine::Vec2 targetOf(const Arguments& args) {
    if (args.isNumber(0) && args.isNumber(1)) return args.point(0);
    const engine::Node* node = nullptr;
    if (args.word(0) == "text" && args.size() > 1) {
        node = findText(args.from(1).joined());
    } else if (args.size() > 2 && args.word(1) == "text") {
        if (engine::Node* within = findNode(args.word(0))) node = findText(args.from(2).joined(), within);
    } else {
        node = findNode(args.word(0));
    }
    if (!node) throw StepFailure("it is not visible; the screen shows " + describeScene());
    return pixelOf(*node);
}

/// From a point to a point, or from the middle of a node by so many pixels, which a list scrolls by on any screen.
void drag(Player& player, const Arguments& args) {
    if (args.isNumber(0)) return player.drag(args.point(0), args.point(2));
    const engine::Node* node = findNode(args.word(0));
    if (!node) throw StepFailure("it is not visible; the screen shows " + describeScene());
    const engine::Vec2 from = pixelOf(*node);
    player.drag(from, from + args.point(1));
}

void pressKey(Player& player, const Arguments& args) {
    const std::string& name = args.word(0);
    if (name == "back") return player.press(engine::KeyCode::Back);
    if (name == "enter") return player.press(engine::KeyCode::Enter);
    if (name == "backspace") return player.press(engine::KeyCode::Backspace);
    if (name == "space") return player.press(engine::KeyCode::Space);
    if (name == "up") return player.press(engine::KeyCode::Up);
    if (name == "down") return player.press(engine::KeyCode::Down);
    if (name.size() != 1)
        throw StepFailure("the keys are back, enter, backspace, space, up, down and single letters or digits");
    player.press(engine::keyOf(name[0]));
}

/// wheel NOTCHES TARGET: the mouse wheel over a target, away from the player when above 0.
void wheel(Player& player, const Arguments& args) {
    player.turnWheel(targetOf(args.from(1)), static_cast<float>(args.number(0)));
}

void expect(Player&, const Arguments& args) {
    if (const std::string seen = Player::mismatch(args); !seen.empty()) throw StepFailure(seen);
}

/// until "CONDITION" STEP...
void repeatUntil(Player& player, const Arguments& args) {
    player.until(Arguments::split(args.word(0)), [&] {
        player.runStep(args.from(1));
        player.wait(1);
    });
}

/// if "CONDITION" STEP...
void runIf(Player& player, const Arguments& args) {
    if (Player::mismatch(Arguments::split(args.word(0))).empty()) player.runStep(args.from(1));
}

void saveShot(Player& player, const Arguments& args) {
    if (!player.isShooting()) return;
    if (!player.runtime().saveScreenshot(std::filesystem::absolute(args.word(0))))
        throw StepFailure("the screenshot was not written");
}

/// shots on|off
void switchShots(Player& player, const Arguments& args) {
    const std::string& state = args.word(0);
    if (state != "on" && state != "off") throw StepFailure("shots are \"on\" or \"off\"");
    player.setShooting(state == "on");
}

/// Prints where a target is, for a driver outside the game that clicks the real window.
void printWhere(Player&, const Arguments& args) {
    const engine::Vec2 pixel = targetOf(args);
    fmt::print("{} at {} {}\n", args.joined(), static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    std::fflush(stdout);
}

void monkey(Player& player, const Arguments& args) {
    runMonkey(player, args.number(0), args.size() > 1 ? args.number(1) : engine::Random::next());
}

constexpr Step kSteps[] = {
    {"wait", [](Player& player, const Arguments& args) { player.wait(args.number(0)); }},
    {"rest", [](Player& player, const Arguments& args) { player.rest(args.number(0)); }},
    {"wait-for", [](Player& player, const Arguments& args) { player.until(args, [&] { player.wait(1); }); }},
    {"patience", [](Player& player, const Arguments& args) { player.setPatience(args.number(0)); }},
    {"expect", expect},
    {"until", repeatUntil},
    {"if", runIf},
    {"include", [](Player& player, const Arguments& args) { player.include(args.word(0)); }},
    {"tap", [](Player& player, const Arguments& args) { player.tap(targetOf(args)); }},
    {"hold", [](Player& player, const Arguments& args) { player.tap(targetOf(args), kHoldTicks); }},
    {"drag", drag},
    {"hover", [](Player& player, const Arguments& args) { player.hover(targetOf(args)); }},
    {"key", pressKey},
    {"wheel", wheel},
    {"type", [](Player& player, const Arguments& args) { player.runtime().text(args.joined()); }},
    {"background", [](Player& player, const Arguments&) { player.runtime().enterBackground(); }},
    {"foreground", [](Player& player, const Arguments&) { player.runtime().enterForeground(); }},
    // As the system's kill would: nothing is saved, closed or sent. Only what was printed is kept, for the log.
    {"kill",
     [](Player&, const Arguments&) {
         std::fflush(nullptr);
         std::_Exit(0);
     }},
    // As the system ends an app: the signal that asks it to end, which the game leaves to its own end, with nothing
    // saved, closed or sent.
    {"terminate",
     [](Player&, const Arguments&) {
         std::fflush(nullptr);
         std::raise(SIGTERM);
     }},
    {"shot", saveShot},
    {"shots", switchShots},
    {"look", [](Player&, const Arguments&) { fmt::print("{}\n", describeScene()); }},
    {"where", printWhere},
    {"monkey", monkey},
};

}  // namespace

std::span<const Step> inputSteps() {
    return kSteps;
}

}  // namespace play
