// A loop of a scene's list that never waits. The runner runs a list until a command waits, so a jump back to a label
// with only instant commands on the way, and no test that can skip the jump, keeps it inside one tick.
#include "Loops.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "Arguments.h"
#include "Layouts.h"
#include "state/Var.h"

namespace bake {
namespace {

/// Whether the command, by its declaration, is done within the tick and goes on to the next.
bool isInstant(std::string_view command) {
    const auto& layouts = commandLayouts();
    const auto layout = std::ranges::find(layouts, command, &CommandLayout::name);
    return layout != layouts.end() && layout->instant;
}

/// A test, or the `else` that takes what a test left: either may skip what follows.
bool decides(const std::string& command) {
    return command == "else" || isTest(command);
}

/// Setting the store's flag opens the store, which takes a tick.
bool opensTheStore(const Statement& statement) {
    const std::string store = std::to_string(static_cast<int>(BoolVar::OpenStore));
    return std::ranges::any_of(statement.words,
                               [&](const std::string& word) { return word == store || word.ends_with("=" + store); });
}

/// True when a statement of the loop may wait or leave it. A test other than `ask` is instant.
bool mayWaitOrLeave(const Statement& statement) {
    const std::string command = commandOf(statement);
    if (command.empty() || command == "block" || command == "label") return false;
    if (command == "set-flag") return opensTheStore(statement);
    return !isInstant(command);
}

std::string_view lineOf(std::string_view place) {
    return place.substr(place.rfind(':') + 1);
}

/// The warning for the jump at `to` back to the label at `from`, if nothing on the way can wait or skip it.
std::optional<std::string> neverWaits(const std::vector<Statement>& statements, std::size_t from, std::size_t to) {
    // The blocks opened since the label that are still open, each true when a test may skip what it holds.
    struct Block {
        bool skips;
    };
    std::vector<Block> open;
    // A test has been met in the block around these since the label, whose failure would skip the jump.
    bool aroundSkips = false;
    for (std::size_t at = from + 1; at < to; ++at) {
        const Statement& statement = statements[at];
        if (statement.closesBlock) {
            if (open.empty())
                aroundSkips = false;  // the block around the label ends, and the jump lies after it
            else
                open.pop_back();
        }
        if (mayWaitOrLeave(statement)) return std::nullopt;
        const std::string command = commandOf(statement);
        if (command.empty()) continue;
        if (statement.opensBlock)
            open.push_back({command != "block"});
        else if (decides(command))
            (open.empty() ? aroundSkips : open.back().skips) = true;
    }
    const Statement& jump = statements[to];
    if (jump.closesBlock && !open.empty()) open.pop_back();
    if (aroundSkips || std::ranges::any_of(open, &Block::skips)) return std::nullopt;
    return fmt::format(
        "{}: this goto goes back to label \"{}\" on line {} with nothing on the way that waits or can leave the loop: "
        "the game would run it for ever within one tick and never draw again; put a wait, a talk or a test that "
        "ends the loop on its way",
        jump.place, statements[from].words[1], lineOf(statements[from].place));
}

}  // namespace

bool loopsWithinATick(const std::vector<Statement>& statements, std::size_t label, std::size_t jump) {
    return label < jump && jump < statements.size() && neverWaits(statements, label, jump).has_value();
}

std::vector<std::string> loopWarnings(const std::vector<Statement>& statements) {
    std::vector<std::string> warnings;
    std::map<std::string, std::size_t, std::less<>> labels;  // of the list being read
    for (std::size_t at = 0; at < statements.size(); ++at) {
        const Statement& statement = statements[at];
        const std::string command = commandOf(statement);
        if (command == "list") labels.clear();
        if (command == "label" && statement.words.size() == 2) labels.try_emplace(statement.words[1], at);
        if (command != "goto" || statement.words[0] != "goto") continue;
        const auto arguments = argumentsOf(statement);
        const auto target = arguments ? arguments->word("label") : std::nullopt;
        if (!target) continue;
        const auto label = labels.find(*target);
        if (label == labels.end()) continue;
        if (auto warning = neverWaits(statements, label->second, at)) warnings.push_back(std::move(*warning));
    }
    return warnings;
}

}  // namespace bake
