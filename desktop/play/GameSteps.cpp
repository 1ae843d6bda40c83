#include <fmt/format.h>

#include "play/Player.h"
#include "state/History.h"

namespace play {
namespace {

const History& game() {
    if (!history) throw StepFailure("the game has not started");
    return *history;
}

std::string unlessEqual(int seen, int expected) {
    return seen == expected ? "" : fmt::format("it is {}", seen);
}

constexpr Condition kConditions[] = {
    {"money", [](const Arguments& args) { return unlessEqual(game().GetMoney(), args.number(0)); }},
    {"gold", [](const Arguments& args) { return unlessEqual(game().GetGold(), args.number(0)); }},
    {"round", [](const Arguments& args) { return unlessEqual(game().GetCurRound(), args.number(0)); }},
    {"var", [](const Arguments& args) { return unlessEqual(game().peekVar(args.number(0)), args.number(1)); }},
};

}  // namespace

std::span<const Step> gameSteps() {
    return {};
}

std::span<const Condition> gameConditions() {
    return kConditions;
}

}  // namespace play
