#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <typeinfo>

#include "app/Chess.h"
#include "app/Screen.h"
#include "play/BattleSteps.h"
#include "play/Player.h"
#include "state/History.h"
#include "ui/account/cloud/ReplayController.h"
#include "ui/common/ScreenTools.h"
#include "ui/shop/ShoppingMallController_yv.h"

namespace play {
namespace {

const History& game() {
    if (!history) throw StepFailure("the game has not started");
    return *history;
}

std::string unlessEqual(int seen, int expected) {
    return seen == expected ? "" : fmt::format("it is {}", seen);
}

/// The class of the current hand-drawn screen.
std::string currentScreen() {
    const Screen* screen = history ? Chess::getInstance()->getCurScreen() : nullptr;
    if (!screen) return "none";
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*screen).name(), nullptr, nullptr, nullptr), std::free);
    return name ? name.get() : "unknown";
}

/// The replay list, as the widget bar's Replays button opens it for a player with a phone account. That bar is
/// never on the screen.
void openReplays(Player&, const Arguments&) {
    game();
    ReplayController* replays = ReplayController::getInstance();
    replays->addParent(mainScene());
    replays->show(true, ReplayController::kAny, ReplayController::kAny);
}

/// As the daily tasks' go-to button will.
void openMallView(Player&, const Arguments&) {
    game();
    ShoppingMallController_yv* mall = ShoppingMallController_yv::getInstance();
    mall->show(true);
    mall->addParent(mainScene());
}

constexpr Condition kConditions[] = {
    {"screen", [](const Arguments& args) { return currentScreen() == args.word(0) ? "" : "it is " + currentScreen(); }},
    {"money", [](const Arguments& args) { return unlessEqual(game().GetMoney(), args.number(0)); }},
    {"gold", [](const Arguments& args) { return unlessEqual(game().GetGold(), args.number(0)); }},
    {"round", [](const Arguments& args) { return unlessEqual(game().GetCurRound(), args.number(0)); }},
    {"var", [](const Arguments& args) { return unlessEqual(game().peekVar(args.number(0)), args.number(1)); }},
    {"scene", [](const Arguments& args) { return unlessEqual(game().game_scene, args.number(0)); }},
    {"awaits", battle::waitsFor},
    {"battle-state", battle::isInState},
    {"cell", battle::standsAt},
    {"hp", battle::hasHp},
    {"mp", battle::hasMp},
    {"hurt", battle::isHurt},
    {"acted", battle::hasActed},
    {"on-field", battle::isOnField},
};

constexpr Step kSteps[] = {
    {"tap-point", battle::tapPoint},
    {"tap-control", battle::tapControl},
    {"choose", battle::choose},
    {"tap-cell", battle::tapCell},
    {"hold-cell", battle::holdCell},
    {"tap-ground", battle::tapGround},
    {"tap-general", battle::tapGeneral},
    {"tap-action", battle::tapAction},
    {"auto-play", battle::autoPlay},
    {"field", battle::printField},
    {"replays", openReplays},
    {"mall-view", openMallView},
};

}  // namespace

std::span<const Step> gameSteps() {
    return kSteps;
}

std::span<const Condition> gameConditions() {
    return kConditions;
}

}  // namespace play
