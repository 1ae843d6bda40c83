// The ways through a story as the game's hub runs it. Its lists run in order; `menu` or a free walk offers the menu,
// and the lists then wait for the player: a click runs the list that waits once more from its top, and the march
// (the sortie confirmed) runs it with `battle-chosen` passing. A list that ends goes on to the next one, unless the
// menu is offered and the hub stands free; the last one ends the story, into its battle when no menu is offered, or
// back to the free hub when one still is. A free walk runs its own list again at every tap, and the march ends the
// walk and goes on from the first `battle-chosen` from that list on; `free-walk none` off the march ends it, and the
// story goes on from the next list, the menu still offered, as if no tap had begun the run.
#include "StoryWays.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <ranges>
#include <set>
#include <tuple>

#include "Arguments.h"
#include "Layouts.h"
#include "Loops.h"
#include "script/ScriptHandler.h"

namespace bake {
namespace {

/// Beyond this many states the ways are not followed: what is told of them must never be a guess.
constexpr std::size_t kMostStates = 20000;

std::optional<int> wholeNumber(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return value;
}

enum class Truth { False, True, Maybe };

/// The story's statements with what the walk needs of each: where a failing test goes, and the list it stands in.
struct Line {
    const Statement* statement;
    std::string command;
    int list = 0;
    std::size_t failTo = 0;  ///< where a failing test goes on: the end of its block, section or list
    bool failToClose = false;
    std::size_t close = 0;  ///< of a statement that opens a block, the one that closes it
};

struct Story {
    std::vector<Line> lines;
    std::vector<std::pair<std::size_t, std::size_t>> lists;  ///< each list's first and end line
    std::map<std::pair<int, std::string>, std::size_t> labels;

    explicit Story(const std::vector<Statement>& statements) {
        int list = -1;
        std::vector<std::size_t> open;
        std::vector<std::size_t> sectionStarts;
        for (std::size_t at = 0; at < statements.size(); ++at) {
            const Statement& statement = statements[at];
            const std::string command = commandOf(statement);
            if (command == "list" || list < 0) {
                if (list >= 0) lists.back().second = at;
                lists.emplace_back(at, statements.size());
                ++list;
                open.clear();
            }
            if (command == "section") sectionStarts.push_back(at);
            if (statement.closesBlock && !open.empty()) {
                lines[open.back()].close = at;
                open.pop_back();
            }
            if (command == "label" && statement.words.size() > 1) labels[{list, statement.words[1]}] = at;
            lines.push_back({&statement, command, list});
            // Until its block's close is known, a test that fails goes where the block around it ends.
            if (statement.opensBlock) open.push_back(at);
            lines.back().failTo = open.empty() ? at : open.back();
            lines.back().failToClose = !open.empty();
        }
        for (std::size_t at = 0; at < lines.size(); ++at) {
            Line& line = lines[at];
            if (line.failToClose && lines[line.failTo].close > line.failTo) {
                line.failTo = lines[line.failTo].close;
                continue;
            }
            // Outside every block a failing test skips the rest of its section, or of its list.
            line.failToClose = false;
            const std::size_t end = lists[std::size_t(line.list)].second;
            const auto next = std::ranges::upper_bound(sectionStarts, at);
            line.failTo = next != sectionStarts.end() && *next < end ? *next : end;
        }
    }
};

/// Where a way stands, and what it has learnt on the way that decides what follows.
struct State {
    std::size_t at = 0;
    int list = 0;
    bool menu = false;      ///< the menu is offered
    bool idle = false;      ///< the hub stood free when this run of the list began, at a click
    bool tapped = false;    ///< the click that began this run is heard: past `menu`, not a walk's end or the list's
    bool goesOn = false;    ///< a walk has ended: the lists run on in order, the menu offered, until the last
    bool marching = false;  ///< the sortie is confirmed
    bool walk = false;      ///< a free walk is on
    int standsAt = -1;      ///< the list where the story stands, where a walk's `end` moved it on from `list`
    bool skipped = false;   ///< it came to a closing brace by a failing test
    int answer = 0;         ///< of the last choice: 0 none
    std::map<int, bool> flags{};
    std::optional<int> battle{};

    auto key() const {
        return std::tie(at, list, menu, idle, tapped, goesOn, marching, walk, standsAt, skipped, answer, flags, battle);
    }
    bool operator<(const State& other) const { return key() < other.key(); }
};

/// What the way carries that does not decide where it goes.
struct Trail {
    std::string sortie, fork, loop;
    bool forkPassed = false;
    bool clicked = false;
    const Statement* walk = nullptr;   ///< the `free-walk` that began the walk on, if any
    const Statement* ended = nullptr;  ///< the `free-walk none` that ended it, if any
    const Statement* menu = nullptr;   ///< the `menu` that offered the menu last, if any
};

class Walker {
public:
    Walker(const std::vector<Statement>& statements, const std::optional<std::set<int>>& mayBeSet, bool marches = true,
           bool sceneEnd = false)
        : statements_(statements), story_(statements), mayBeSet_(mayBeSet), marches_(marches), sceneEnd_(sceneEnd) {}

    std::optional<std::vector<StoryWay>> run() {
        if (story_.lines.empty()) return std::vector<StoryWay>{};
        State first;
        for (const Line& line : story_.lines)
            if (const auto flags = line.command == "flags" ? flagsOf(line) : std::nullopt)
                for (const int flag : *flags | std::views::keys) testedFlags_.insert(flag);
        // A flag that no scene sets is clear wherever it is tested.
        if (mayBeSet_)
            for (const int flag : testedFlags_)
                if (!mayBeSet_->contains(flag)) first.flags[flag] = false;
        push(std::move(first), {});
        while (!open_.empty()) {
            if (seen_.size() > kMostStates) return std::nullopt;
            auto [state, trail] = std::move(open_.back());
            open_.pop_back();
            current_ = seen_.at(state);
            step(std::move(state), std::move(trail));
        }
        markStranded();
        return std::move(ways_);
    }

private:
    /// Marks each way that waits for the player where no tap nor march from there ever leads out of the story.
    void markStranded() {
        // Back from each state that leaves, along what leads to it.
        std::vector<std::vector<std::size_t>> before(next_.size());
        for (std::size_t node = 0; node < next_.size(); ++node)
            for (const std::size_t to : next_[node]) before[to].push_back(node);
        std::vector<bool> out = leaves_;
        std::vector<std::size_t> open;
        for (std::size_t node = 0; node < out.size(); ++node)
            if (out[node]) open.push_back(node);
        while (!open.empty()) {
            const std::size_t node = open.back();
            open.pop_back();
            for (const std::size_t from : before[node])
                if (!out[from]) {
                    out[from] = true;
                    open.push_back(from);
                }
        }
        for (const auto& [node, way] : rests_) ways_[way].stranded = !out[node];
    }

    void push(State state, Trail trail) {
        const auto [found, isNew] = seen_.try_emplace(state, next_.size());
        if (isNew) {
            next_.emplace_back();
            leaves_.push_back(false);
        }
        if (current_ < next_.size()) next_[current_].push_back(found->second);
        if (isNew) open_.emplace_back(std::move(state), std::move(trail));
    }

    void end(StoryWay::End how, const State& state, const Trail& trail, const std::string& place) {
        ways_.push_back({how, state.marching, trail.clicked, place, state.battle, trail.sortie, trail.fork,
                         trail.forkPassed, trail.loop});
        if (how == StoryWay::End::Leaves || how == StoryWay::End::Battle) leaves_[current_] = true;
        const auto placeOf = [](const Statement* statement) { return statement ? statement->place : ""; };
        ways_.back().walk = placeOf(trail.walk);
        ways_.back().walkEnded = placeOf(trail.ended);
        ways_.back().menu = placeOf(trail.menu);
        if (how == StoryWay::End::Waits) rests_.emplace_back(current_, ways_.size() - 1);
    }

    const std::string& lastPlace(int list) const {
        const auto [first, end] = story_.lists[std::size_t(list)];
        return story_.lines[end > first ? end - 1 : first].statement->place;
    }

    /// The lists wait at `list`: a click runs it from its top, and the march runs it or, during a walk, goes on from
    /// the first test of the march.
    void wait(int list, const State& state, const Trail& trail) {
        end(StoryWay::End::Waits, state, trail, lastPlace(list));
        if (state.marching) return;
        if (state.walk && trail.walk) holding_.try_emplace(list, trail.walk);
        State click = state;
        click.at = story_.lists[std::size_t(list)].first;
        click.list = list;
        click.idle = click.tapped = true;
        click.goesOn = false;
        click.skipped = false;
        Trail clicked = trail;
        clicked.clicked = true;
        push(click, clicked);
        if (!marches_) return;
        State march = click;
        march.marching = true;
        if (state.walk) {
            for (std::size_t step = 0; step < story_.lists.size(); ++step) {
                const std::size_t from = (std::size_t(list) + step) % story_.lists.size();
                const auto [first, last] = story_.lists[from];
                const auto found = std::find_if(story_.lines.begin() + std::ptrdiff_t(first),
                                                story_.lines.begin() + std::ptrdiff_t(last),
                                                [](const Line& line) { return line.command == "battle-chosen"; });
                if (found == story_.lines.begin() + std::ptrdiff_t(last)) continue;
                march.at = std::size_t(found - story_.lines.begin());
                march.list = int(from);
                march.walk = false;
                break;
            }
        }
        push(march, trail);
    }

    /// The end of a list.
    void endList(State state, const Trail& trail) {
        const int list = state.standsAt < 0 ? state.list : state.standsAt;
        state.standsAt = -1;
        const bool last = std::size_t(list) + 1 >= story_.lists.size();
        // A walk left on when the march withdrew the menu ends with the list, and the march goes on.
        if (state.walk && state.marching && !state.menu) state.walk = false;
        if (state.walk) return wait(list, state, trail);
        // After a walk's end the lists run on, and the hub stands free at the last of them.
        if (state.menu && !state.marching && (!state.goesOn || last))
            return wait(state.idle || last ? list : list + 1, state, trail);
        if (last) return end(state.menu ? StoryWay::End::Stands : StoryWay::End::Battle, state, trail, lastPlace(list));
        // The tap that ran this list is spent with it: no later list hears it.
        state.tapped = false;
        state.at = story_.lists[std::size_t(list) + 1].first;
        state.list = list + 1;
        push(state, trail);
    }

    Truth truthOf(const Line& line, const State& state) const {
        const std::string& command = line.command;
        if (command == "battle-chosen") return state.marching ? Truth::True : Truth::False;
        // The game hears a click on a general only in the run of a list that the tap began, never on the march.
        if (command == "clicked") return state.tapped && !state.marching ? Truth::Maybe : Truth::False;
        if (command == "else") return state.skipped ? Truth::True : Truth::False;
        if (command == "case") {
            const auto arguments = argumentsOf(*line.statement);
            const auto value = arguments ? wholeNumber(arguments->word("line").value_or("")) : std::nullopt;
            if (!value || state.answer == 0) return Truth::Maybe;
            return *value == state.answer ? Truth::True : Truth::False;
        }
        if (command == "flags") {
            const auto flags = flagsOf(line);
            if (!flags) return Truth::Maybe;
            Truth truth = Truth::True;
            for (const auto& [flag, wanted] : *flags) {
                const auto known = state.flags.find(flag);
                if (known == state.flags.end())
                    truth = Truth::Maybe;
                else if (known->second != wanted)
                    return Truth::False;
            }
            return truth;
        }
        return Truth::Maybe;
    }

    /// The flags that a test of flags wants set (true) or clear; none where a variable names them.
    static std::optional<std::vector<std::pair<int, bool>>> flagsOf(const Line& line) {
        const Statement& statement = *line.statement;
        if (std::ranges::any_of(statement.words, [](const std::string& word) { return word.ends_with("=var"); }))
            return std::nullopt;
        const auto arguments = argumentsOf(statement);
        if (!arguments) return std::nullopt;
        std::vector<std::pair<int, bool>> flags;
        for (const auto& [field, wanted] : {std::pair{"on", true}, std::pair{"off", false}})
            for (const std::string& word : split(arguments->word(field).value_or(""), ','))
                if (const std::string flag = trimmed(word); !flag.empty()) {
                    const auto number = wholeNumber(flag);
                    if (!number) return std::nullopt;
                    flags.emplace_back(*number, wanted);
                }
        return flags;
    }

    /// What the way learns of the flags from a test of them that passed or failed.
    static void learn(const std::optional<std::vector<std::pair<int, bool>>>& flags, bool passed, State& state) {
        if (!flags) return;
        if (passed)
            for (const auto& [flag, wanted] : *flags) state.flags[flag] = wanted;
        else if (flags->size() == 1)
            state.flags[flags->front().first] = !flags->front().second;
    }

    void test(const Line& line, State state, Trail trail) {
        const Truth truth = truthOf(line, state);
        const std::size_t at = state.at;
        if (line.command == "clicked" && truth != Truth::False) heard_.insert(line.statement);
        const auto flags = line.command == "flags" ? flagsOf(line) : std::nullopt;
        for (const bool passes : {true, false}) {
            if (truth == (passes ? Truth::False : Truth::True)) continue;
            State next = state;
            Trail on = trail;
            if (line.command != "battle-chosen" && line.command != "else") {
                on.fork = line.statement->place;
                on.forkPassed = passes;
            }
            if (passes && line.command == "battle-chosen" && on.sortie.empty()) on.sortie = line.statement->place;
            learn(flags, passes, next);
            next.skipped = !passes;
            next.at = passes ? at + 1 : line.failTo;
            // A failing test that goes to a closing brace arrives there by a skip; elsewhere it simply goes on.
            if (!passes && !line.failToClose) next.skipped = false;
            push(std::move(next), std::move(on));
        }
    }

    void step(State state, Trail trail) {
        if (!state.marching) entered_.insert(state.list);
        for (;;) {
            if (state.at >= story_.lists[std::size_t(state.list)].second) return endList(std::move(state), trail);
            const Line& line = story_.lines[state.at];
            const Statement& statement = *line.statement;
            if (statement.closesBlock && line.command.empty()) {
                ++state.at;
                state.skipped = false;
                continue;
            }
            if (line.command == "else" || isTest(line.command)) {
                if (!statement.closesBlock) state.skipped = false;
                return test(line, std::move(state), std::move(trail));
            }
            state.skipped = false;
            if (!act(line, state, trail)) return;
        }
    }

    /// Runs a statement that is not a test; false where the way ends or forks there.
    bool act(const Line& line, State& state, Trail& trail) {
        const Statement& statement = *line.statement;
        const std::string& command = line.command;
        if (!state.marching) runBeforeTheMarch_.insert(&statement);
        if (command == "ending") {
            end(StoryWay::End::Leaves, state, trail, statement.place);
            return false;
        }
        if (state.walk && !state.marching) {
            const int from = state.standsAt < 0 ? state.list : state.standsAt;
            if (const int to = walkListAfter(command, from, int(story_.lists.size())); to != from) state.standsAt = to;
        }
        if (endsTheList(command, sceneEnd_)) {
            endList(std::move(state), trail);
            return false;
        }
        if (command == "scene" && statement.words[0] == "scene") {
            const auto arguments = argumentsOf(statement);
            const auto target = split(arguments ? arguments->word("to").value_or("") : "", ':');
            const auto scene = target.size() == 2 ? wholeNumber(target[1]) : std::nullopt;
            if (scene && target[0] == "story") {
                end(StoryWay::End::Leaves, state, trail, statement.place);
                return false;
            }
            if (scene && target[0] == "battle") state.battle = *scene;
        } else if (command == "menu") {
            const auto arguments = argumentsOf(statement);
            state.menu = !arguments || !arguments->is("visible", "no");
            state.idle = state.goesOn = false;
            if (state.menu) trail.menu = &statement;
        } else if (command == "free-walk") {
            const auto arguments = argumentsOf(statement);
            const bool off = arguments && arguments->is("general", "none");
            // A walk that the march reaches does not begin.
            if (!off && !state.marching) {
                state.walk = state.menu = true;
                state.goesOn = false;
                trail.walk = &statement;
                trail.ended = nullptr;
                begun_.insert(&statement);
            }
            // The tap that ends a walk is spent, and the story goes on from the next list.
            if (off && state.walk && !state.marching) {
                state.idle = state.tapped = false;
                state.goesOn = true;
                trail.ended = &statement;
            }
            if (off) state.walk = false;
        } else if (command == "set-flag" && statement.words[0] == "set-flag") {
            const auto arguments = argumentsOf(statement);
            const auto flag = arguments ? wholeNumber(arguments->word("flag").value_or("")) : std::nullopt;
            if (!flag ||
                std::ranges::any_of(statement.words, [](const std::string& word) { return word.ends_with("=var"); }))
                state.flags.clear();
            else if (arguments->is("value", "yes"))
                state.flags[*flag] = true;
            else if (arguments->is("value", "no"))
                state.flags[*flag] = false;
            else
                state.flags.erase(*flag);
        } else if (command == "set-flag*" || command == "clear-flags") {
            std::erase_if(state.flags, [&](const auto& known) { return command == "set-flag*" || known.first < 256; });
            // Cleared, the flags of 0 to 255 that the story tests are known to be clear.
            if (command == "clear-flags")
                for (const int flag : testedFlags_)
                    if (flag < 256) state.flags[flag] = false;
        } else if (command == "choice") {
            const std::size_t lines = split(statement.text.value_or(""), '\n').size();
            ++state.at;
            for (std::size_t answer = 1; answer <= std::max<std::size_t>(lines, 1); ++answer) {
                State chosen = state;
                chosen.answer = int(answer);
                push(std::move(chosen), trail);
            }
            return false;
        } else if (command == "goto" && statement.words.size() > 1) {
            const auto label = story_.labels.find({line.list, statement.words[1]});
            // A loop that nothing can leave runs until the game ends the list.
            if (label != story_.labels.end() && loopsWithinATick(statements_, label->second, state.at)) {
                Trail stopped = trail;
                stopped.loop = statement.place;
                endList(std::move(state), stopped);
                return false;
            }
            if (label != story_.labels.end()) {
                state.at = label->second;
                push(std::move(state), std::move(trail));
                return false;
            }
        }
        ++state.at;
        return true;
    }

public:
    /// The tests of a click that some tap reaches, once `run` has followed every way.
    const std::set<const Statement*>& heard() const { return heard_; }
    /// The walks that some way begins, off the march.
    const std::set<const Statement*>& begun() const { return begun_; }
    /// The lists that some way runs off the march.
    const std::set<int>& entered() const { return entered_; }
    /// Each list whose runs a walk's taps begin, and a walk that holds them there.
    const std::map<int, const Statement*>& holding() const { return holding_; }
    /// The statements, not tests, that some way runs before the player marches.
    const std::set<const Statement*>& runBeforeTheMarch() const { return runBeforeTheMarch_; }

private:
    const std::vector<Statement>& statements_;
    std::set<const Statement*> heard_, begun_, runBeforeTheMarch_;
    std::map<int, const Statement*> holding_;
    std::set<int> entered_;
    std::set<int> testedFlags_;
    Story story_;
    /// Its own copy: a walker may be made with none, which would leave a reference to a temporary.
    const std::optional<std::set<int>> mayBeSet_;
    const bool marches_;
    const bool sceneEnd_;
    /// Each state met, by its number; what each leads on to, by a push; and whether it leaves the story itself.
    std::map<State, std::size_t> seen_;
    std::vector<std::vector<std::size_t>> next_;
    std::vector<bool> leaves_;
    std::size_t current_ = std::size_t(-1);  ///< the state being stepped
    /// Each state that ends where the hub stands for the player, with its way.
    std::vector<std::pair<std::size_t, std::size_t>> rests_;
    std::vector<std::pair<State, Trail>> open_;
    std::vector<StoryWay> ways_;
};

}  // namespace

bool endsTheList(std::string_view command, bool sceneEnd) {
    const std::vector<CommandLayout>& layouts = commandLayouts();
    const auto layout = std::ranges::find(layouts, command, &CommandLayout::name);
    return layout != layouts.end() && ScriptHandler::endsAStorysList(layout->code, sceneEnd);
}

std::optional<std::set<const Statement*>> runBeforeTheMarch(const std::vector<Statement>& story,
                                                            const std::optional<std::set<int>>& mayBeSet,
                                                            bool sceneEnd) {
    Walker walker(story, mayBeSet, true, sceneEnd);
    if (!walker.run()) return std::nullopt;
    return walker.runBeforeTheMarch();
}

int walkListAfter(std::string_view command, int list, int lists) {
    const std::vector<CommandLayout>& layouts = commandLayouts();
    const auto layout = std::ranges::find(layouts, command, &CommandLayout::name);
    return layout != layouts.end() ? ScriptHandler::walkListAfter(layout->code, list, lists) : list;
}

std::optional<std::vector<StoryWay>> storyWays(const std::vector<Statement>& story,
                                               const std::optional<std::set<int>>& mayBeSet, bool marches,
                                               bool sceneEnd) {
    return Walker(story, mayBeSet, marches, sceneEnd).run();
}

namespace {

/// The list that each statement of a story stands in, from 0, as the walker counts them.
std::vector<int> listsOf(const std::vector<Statement>& story) {
    std::vector<int> lists;
    int list = -1;
    for (const Statement& statement : story) {
        if (commandOf(statement) == "list" || list < 0) ++list;
        lists.push_back(list);
    }
    return lists;
}

/// The end outside every block of list `list`, after a free-walk that begins a walk there, which moves that walk on to
/// the next list whenever the list runs, as when the walk begins, before any tap; none with `sceneEnd`, where an end
/// ends the list.
const Statement* endMovingTheWalkOn(const std::vector<Statement>& story, const std::vector<int>& lists, int list,
                                    bool sceneEnd) {
    if (sceneEnd) return nullptr;
    bool walks = false;
    int depth = 0;
    for (std::size_t in = 0; in < story.size(); ++in) {
        if (lists[in] != list) continue;
        const Statement& line = story[in];
        const std::string command = commandOf(line);
        if (line.closesBlock) --depth;
        if (command == "free-walk")
            if (const auto arguments = argumentsOf(line); arguments && !arguments->is("general", "none")) walks = true;
        if (walks && depth == 0 && command == "end") return &line;
        if (line.opensBlock) ++depth;
    }
    return nullptr;
}

/// The walk whose taps run a list before `list`, the nearest: the game never leaves that list while the walk is on.
const Statement* walkHoldingBefore(const std::map<int, const Statement*>& holding, int list) {
    const auto after = holding.lower_bound(list);
    return after == holding.begin() ? nullptr : std::prev(after)->second;
}

}  // namespace

std::vector<std::string> unheardClickWarnings(const std::vector<Statement>& story, bool sceneEnd) {
    Walker walker(story, std::nullopt, true, sceneEnd);
    if (!walker.run()) return {};
    const std::vector<int> lists = listsOf(story);
    std::vector<std::string> warnings;
    int told = -1;  // the list last told of: one warning a list
    for (std::size_t at = 0; at < story.size(); ++at) {
        const Statement& statement = story[at];
        if (commandOf(statement) != "clicked" || told == lists[at] || walker.heard().contains(&statement)) continue;
        told = lists[at];
        // An end outside every block of a list that begins a walk moves the walk on whenever the list runs, as when
        // the walk begins, before any tap: the clicks of that list are never heard.
        const Statement* movesOn = endMovingTheWalkOn(story, lists, lists[at], sceneEnd);
        if (movesOn) {
            warnings.push_back(fmt::format(
                "{}: no tap reaches this test of a click, nor the others of its list: the end at {}, outside every "
                "block, moves the free walk on to the next list whenever this list runs, as it does when the walk "
                "begins, before any tap comes; put that end in the block of the click that is to lead on",
                statement.place, fs::path(movesOn->place).filename().string()));
            continue;
        }
        const Statement* walk = walkHoldingBefore(walker.holding(), lists[at]);
        warnings.push_back(
            walk ? fmt::format("{}: no tap reaches this test of a click, nor the others of its list: the free walk "
                               "begun at {} runs its own list again at every tap, and the game never comes to this "
                               "one while the walk is on, so what they do is lost; put the if clicked blocks in the "
                               "walk's list, after the free-walk, or end that walk there with free-walk none under "
                               "a click, and the story goes on to the lists after it",
                               statement.place, fs::path(walk->place).filename().string())
                 : fmt::format("{}: no tap reaches this test of a click, nor the others of its list: the game "
                               "tests a click only in the list that a tap runs, the list after the one that ends "
                               "with menu, or a free walk's own",
                               statement.place));
    }
    return warnings;
}

std::map<std::string, std::string> endsMovingWalksOn(const std::vector<Statement>& story, bool sceneEnd) {
    const std::vector<int> lists = listsOf(story);
    std::map<std::string, std::string> ends;
    for (std::size_t at = 0; at < story.size(); ++at)
        if (commandOf(story[at]) == "free-walk")
            if (const Statement* end = endMovingTheWalkOn(story, lists, lists[at], sceneEnd))
                ends.emplace(story[at].place, end->place);
    return ends;
}

std::vector<std::string> offStageClickWarnings(const std::vector<Statement>& story) {
    const auto byName = [](const std::string& general) {
        return !general.empty() && std::isalpha(static_cast<unsigned char>(general.front()));
    };
    static const std::set<std::string> kNotOne = {"any", "ours", "enemy", "selected"};
    std::set<std::string> onStage;
    std::vector<std::pair<const Statement*, std::string>> clicks;
    // Whom a `disappear` outside every block has taken off the stage, which runs whenever its list does, by its place,
    // until a line puts him back; and the clicks on one of them.
    std::map<std::string, std::pair<std::string, std::size_t>> gone;
    std::vector<std::tuple<const Statement*, std::string, std::string, std::size_t>> clicksOnTheGone;
    // Where each general is put on the stage, by the order of the lines: one put back by a line below the disappear,
    // in a block that an earlier tap ran, stands there when a later tap is heard.
    std::multimap<std::string, std::size_t> putAt;
    std::size_t at = 0;
    bool cleared = false;  // whoever stood on the stage in the story before has gone
    int depth = 0;
    for (const Statement& statement : story) {
        ++at;
        const std::string command = commandOf(statement);
        if (statement.closesBlock && depth > 0) --depth;
        if (command == "list") depth = 0;
        const int inBlocks = depth;
        if (statement.opensBlock) ++depth;
        cleared = cleared || command == "clear-stage";
        const bool puts = command == "appear" || command == "appear*" || command == "face-appear";
        if (!puts && command != "clicked" && (command != "disappear" || inBlocks > 0)) continue;
        const auto arguments = argumentsOf(statement);
        const std::string general = arguments ? arguments->word("general").value_or("") : "";
        if (puts && !byName(general)) return {};
        if (puts) {
            onStage.insert(general);
            gone.erase(general);
            putAt.emplace(general, at);
        } else if (command == "disappear") {
            if (byName(general) && !arguments->is("area", "yes")) gone[general] = {statement.place, at};
        } else if (byName(general) && !kNotOne.contains(general)) {
            if (const auto away = gone.find(general); away != gone.end())
                clicksOnTheGone.emplace_back(&statement, general, away->second.first, away->second.second);
            else if (cleared)
                clicks.emplace_back(&statement, general);
        }
    }
    std::vector<std::string> warnings;
    for (const auto& [click, general] : clicks)
        if (!onStage.contains(general))
            warnings.push_back(fmt::format(
                "{}: this tests a click on {}, whom no line of this story puts on its stage: a tap clicks only a "
                "general who stands there, so it is never heard and what the block does is lost; appear him first, "
                "or test a general of the stage",
                click->place, general));
    for (const auto& [click, general, away, takenAt] : clicksOnTheGone) {
        const auto [first, last] = putAt.equal_range(general);
        if (std::any_of(first, last, [&](const auto& put) { return put.second > takenAt; })) continue;
        warnings.push_back(fmt::format(
            "{}: this tests a click on {}, whom the disappear at {} takes off the stage, and no line puts back "
            "after it: a tap clicks only a general who stands there, so it is never heard and what the block does "
            "is lost, a way on among it with it; appear him again first, or test a general of the stage",
            click->place, general, fs::path(away).filename().string()));
    }
    return warnings;
}

void requireWalksThatBegin(const std::vector<Statement>& story, const std::optional<std::set<int>>& mayBeSet,
                           bool sceneEnd) {
    Walker walker(story, mayBeSet, true, sceneEnd);
    if (!walker.run()) return;
    const std::vector<int> lists = listsOf(story);
    for (std::size_t at = 0; at < story.size(); ++at) {
        const Statement& statement = story[at];
        if (commandOf(statement) != "free-walk" || walker.begun().contains(&statement)) continue;
        const auto arguments = argumentsOf(statement);
        if (!arguments || arguments->is("general", "none") || walker.entered().contains(lists[at])) continue;
        const Statement* walk = walkHoldingBefore(walker.holding(), lists[at]);
        if (!walk) continue;
        throw BakeError(statement.place,
                        fmt::format("this free walk never begins: the free walk begun at {} runs its own list again "
                                    "at every tap and nothing there ends it, so the game comes to this list only on "
                                    "the march, where a walk does not begin; end the first walk in its own list with "
                                    "free-walk none, under the if clicked that is to lead on, and the story goes on "
                                    "to the lists after it",
                                    fs::path(walk->place).filename().string()));
    }
}

std::optional<std::set<int>> flagsThatScenesSet(const std::map<fs::path, std::vector<Statement>>& scenes) {
    std::set<int> flags;
    for (const auto& statements : scenes | std::views::values)
        for (const Statement& statement : statements) {
            const std::string command = commandOf(statement);
            if (command == "set-flag*") return std::nullopt;
            if (command != "set-flag" || statement.words[0] != "set-flag") continue;
            const auto arguments = argumentsOf(statement);
            const auto flag = arguments ? wholeNumber(arguments->word("flag").value_or("")) : std::nullopt;
            if (!flag ||
                std::ranges::any_of(statement.words, [](const std::string& word) { return word.ends_with("=var"); }))
                return std::nullopt;
            flags.insert(*flag);
        }
    return flags;
}

std::string forkWords(const StoryWay& way) {
    if (way.fork.empty()) return "";
    const std::string line = fs::path(way.fork).filename().string();
    return fmt::format(", as it does where the test at {} {}", line, way.forkPassed ? "passes" : "fails");
}

}  // namespace bake
