// A loop of a scene's list that never waits. The runner runs a list until a command waits, so a jump back to a label
// with only instant commands on the way, and no test that can skip the jump, keeps it inside one tick; so does one
// whose test lets it go only once a count has run past the runner's bound of commands in a tick.
#include "Loops.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "Arguments.h"
#include "Layouts.h"
#include "script/ScriptHandler.h"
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

std::optional<long long> wholeNumber(const std::optional<std::string>& word) {
    if (!word || word->empty() || word->find_first_not_of("-0123456789") != std::string::npos) return std::nullopt;
    return std::atoll(word->c_str());
}

/// A counter of the loop: a variable that a `var` adds to or takes from by a number, which a `var-is` compares with a
/// number, both of the plain kind.
struct Counter {
    std::string variable;
    long long step = 0, limit = 0;
    std::string relation;
};

/// Of a plain `var` or `var-is` on a variable that it names by its number, the variable and the number.
std::optional<std::pair<std::string, long long>> plainOperands(const Statement& statement) {
    if (std::ranges::any_of(statement.words, [](const std::string& word) { return word.starts_with('$'); }))
        return std::nullopt;
    const auto arguments = argumentsOf(statement);
    if (!arguments || !arguments->is("kind", "var")) return std::nullopt;
    const auto variable = arguments->word("var");
    const auto value = wholeNumber(arguments->word("value").value_or("0"));
    if (!variable || !value) return std::nullopt;
    return std::pair{*variable, *value};
}

bool holds(const Counter& counter, long long value) {
    const std::string& is = counter.relation;
    if (is == "at-least") return value >= counter.limit;
    if (is == "at-most") return value <= counter.limit;
    if (is == "above") return value > counter.limit;
    if (is == "below") return value < counter.limit;
    return value == counter.limit;
}

/// The warning for the jump at `to` back to the label at `from` whose only way out is a count that runs past the
/// game's bound of commands in a tick: with nothing on the way that waits, the `goto` stands in the block of a
/// `var-is` on a variable that the loop counts up or down from the number that a `var` before the label sets.
std::optional<std::string> countsPastTheBound(const std::vector<Statement>& statements, std::size_t from,
                                              std::size_t to) {
    const Statement* test = nullptr;
    const Statement* count = nullptr;
    int depth = 0, commands = 0;
    for (std::size_t at = from + 1; at <= to; ++at) {
        const Statement& statement = statements[at];
        if (at < to && mayWaitOrLeave(statement)) return std::nullopt;
        const std::string command = commandOf(statement);
        if (statement.closesBlock) --depth;
        if (depth < 0) return std::nullopt;
        // A block's opening is a command of its own, before its test.
        commands += 1 + (statement.opensBlock ? 1 : 0);
        if (command == "var-is") {
            if (test || !statement.opensBlock) return std::nullopt;
            test = &statement;
        } else if (decides(command)) {
            return std::nullopt;
        }
        if (command == "var") {
            const auto arguments = argumentsOf(statement);
            if (count || !arguments || !(arguments->is("op", "add") || arguments->is("op", "subtract")))
                return std::nullopt;
            count = &statement;
        }
        if (statement.opensBlock) ++depth;
    }
    // The goto runs while the test passes: it stands in the test's block, the one block open around it.
    if (!test || !count || depth != 1) return std::nullopt;
    const auto tested = plainOperands(*test), counted = plainOperands(*count);
    if (!tested || !counted || tested->first != counted->first || counted->second == 0) return std::nullopt;
    Counter counter{tested->first, counted->second, tested->second, "equal"};
    if (argumentsOf(*count)->is("op", "subtract")) counter.step = -counter.step;
    for (const char* relation : {"at-least", "at-most", "above", "below"})
        if (argumentsOf(*test)->is("is", relation)) counter.relation = relation;
    // Where it starts: the last setting of the variable to a number before the label, in the label's list. Where
    // nothing there writes it, it holds what the game left in it, 0 in a new game: the count starts from there.
    std::optional<long long> start = 0;
    bool fromANewGame = true;
    for (std::size_t at = from; at-- > 0 && commandOf(statements[at]) != "list";) {
        const std::string command = commandOf(statements[at]);
        if (command != "var" && command != "var*" && command != "property" && command != "property*") continue;
        const auto set = command == "var" ? plainOperands(statements[at]) : std::nullopt;
        // One that writes a variable that a variable names, or a general's property into one, may write this one.
        if (set && set->first != counter.variable) continue;
        fromANewGame = false;
        start = set && argumentsOf(statements[at])->is("op", "set") ? std::optional(set->second) : std::nullopt;
        break;
    }
    if (!start) return std::nullopt;
    // The variable changes before the test on each pass when the `var` comes first.
    const bool countsFirst = count < test;
    long long value = *start, passes = 0;
    const long long most = ScriptHandler::kMostCommandsInATick / std::max(commands, 1) + 1;
    for (; passes <= most; ++passes) {
        if (countsFirst) value += counter.step;
        if (!holds(counter, value)) break;
        if (!countsFirst) value += counter.step;
    }
    if (passes * commands <= ScriptHandler::kMostCommandsInATick) return std::nullopt;
    const Statement& jump = statements[to];
    return fmt::format(
        "{}: this goto goes back to label \"{}\" on line {} {} within one tick, with nothing on the way that waits, "
        "as variable {} counts by {} from {}{}; the game stops a list that runs {} commands in a tick and goes on as "
        "if it had ended there, before the count is done: count in fewer passes, or put a wait on the way",
        jump.place, statements[from].words[1], lineOf(statements[from].place),
        passes > most ? std::string("without end") : fmt::format("{} times", passes), counter.variable, counter.step,
        *start, fromANewGame ? ", which it holds in a new game where nothing before the loop in its list sets it" : "",
        ScriptHandler::kMostCommandsInATick);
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
        if (auto warning = neverWaits(statements, label->second, at))
            warnings.push_back(std::move(*warning));
        else if (auto counted = countsPastTheBound(statements, label->second, at))
            warnings.push_back(std::move(*counted));
    }
    return warnings;
}

}  // namespace bake
