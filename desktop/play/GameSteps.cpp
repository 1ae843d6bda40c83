#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <typeinfo>

#include "app/Chess.h"
#include "app/Screen.h"
#include "battle/BattleReplay.h"
#include "play/BattleSteps.h"
#include "play/Player.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/account/cloud/ReplayAssistantController.h"
#include "ui/account/cloud/ReplayController.h"
#include "ui/account/cloud/ReplayUploadController.h"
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

/// Plays the record of the last won battle, as the list of replays plays one that it has downloaded. A challenge's
/// victory offers no upload, so this is how a play file watches one.
void replayLastVictory(Player&, const Arguments&) {
    game();
    const std::string& record = ReplayUploadController::getInstance()->replayData();
    if (record.empty()) throw StepFailure("no won battle was recorded");
    ReplayAssistantController::getInstance()->setReplayInfo(gamePlayerName);
    if (!replay.startReplay(record)) throw StepFailure("the record does not play");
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
    {"says", battle::says},
    {"battle-state", battle::isInState},
    {"cell", battle::standsAt},
    {"hp", battle::hasHp},
    {"mp", battle::hasMp},
    {"hurt", battle::isHurt},
    {"acted", battle::hasActed},
    {"on-field", battle::isOnField},
    {"missed", battle::wasMissed},
    {"outcome", battle::showsOutcome},
};

constexpr Step kSteps[] = {
    {"tap-point", battle::tapPoint},
    {"tap-control", battle::tapControl},
    {"choose", battle::choose},
    {"tap-cell", battle::tapCell},
    {"hold-cell", battle::holdCell},
    {"hover-cell", battle::hoverCell},
    {"tap-ground", battle::tapGround},
    {"tap-general", battle::tapGeneral},
    {"tap-action", battle::tapAction},
    {"auto-play", battle::autoPlay},
    {"field", battle::printField},
    {"replays", openReplays},
    {"replay-last-victory", replayLastVictory},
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
