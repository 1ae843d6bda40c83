// What scene text can hold that the game takes and then cannot get out of: a free walk left on at the march, a battle
// that nothing ends won or lost, a round limit that the battle has passed as it is set, and a story's answer that the
// battle has cleared before it asks.
#include "Traps.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ranges>
#include <set>

#include "../Variant.h"
#include "Arguments.h"
#include "StoryWays.h"
#include "data/records/GoodAttr.h"
#include "state/Var.h"

namespace bake {
namespace {

/// The flags below this number are the battle's own: its `battle` command clears them.
constexpr int kBattleFlags = 256;

/// A battle's lists: the opening, the events, and what follows the victory.
constexpr int kEventsList = 1;

// Takes the word as a number only if all of it reads as one: "12" gives 12 and "-3" gives -3,
// while a missing or empty word, "12a", "+3" and a number too large for an int give nothing.
// Callers take nothing as "not known here", which also covers a value that a variable gives.
std::optional<int> wholeNumber(const std::optional<std::string>& word) {
    int value = 0;
    if (!word || word->empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(word->data(), word->data() + word->size(), value);
    if (error != std::errc{} || end != word->data() + word->size()) return std::nullopt;
    return value;
}

// Works because the line number is part of the path's last component: "scenes/R_10.scene:14"
// becomes "R_10.scene:14".
std::string fileAndLine(const std::string& place) {
    return fs::path(place).filename().string();
}

/// The name of the file of a place, without its line.
std::string fileOf(const std::string& place) {
    // Cuts at the last colon, so that an earlier colon in the path stays: "scenes/S_3.scene:20"
    // becomes "S_3.scene".
    return fs::path(place.substr(0, place.rfind(':'))).filename().string();
}

/// Where a battle's lists begin, and the depth of the blocks around each statement.
struct Reading {
    // The list is -1 until the first statement is read, so that the first list is number 0 and the
    // events come out as `kEventsList`.
    int list = -1, depth = 0;

    /// Moves on to the statement; true when it begins a list.
    bool read(const Statement& statement) {
        // The close is counted before the open, so a statement that does both, ending one block
        // and beginning the next, leaves the depth as it was. After the call the depth includes
        // the block that the statement itself opens.
        if (statement.closesBlock) --depth;
        const std::string command = commandOf(statement);
        // The first statement begins list 0 whether or not it is a `list`, so a file that opens
        // with `list` and one that goes straight to its commands number their lists alike.
        const bool begins = command == "list" || list < 0;
        if (begins) ++list;
        if (statement.opensBlock) ++depth;
        return begins;
    }
};

}  // namespace

// Goes through the story once, holding the walk that is on and the `battle-chosen` whose block is
// being read. The verdict comes in `leaveSortie`, when that block is over, because a `free-walk
// none` anywhere in the block withdraws the warning.
std::vector<std::string> freeWalkWarnings(const std::vector<Statement>& story) {
    std::vector<std::string> warnings;
    std::string walk;     // the place of the free walk that is on, or empty
    std::string menuOff;  // the place of the sortie's menu no
    int depth = 0, sortieDepth = -1;
    bool ended = false;  // by a free-walk none under the sortie's test
    // Judges the sortie just read and then clears its state, so calling it again, or with no
    // sortie open, does nothing. It is called wherever a sortie can end: at the close of its
    // block, at a new list or section, at the next `battle-chosen` and at the end of the story.
    // The walk's place is kept, as a later sortie may meet the same walk.
    const auto leaveSortie = [&] {
        if (sortieDepth >= 0 && !walk.empty() && !menuOff.empty() && !ended)
            warnings.push_back(fmt::format(
                "{}: the free walk begun at {} is still on when the sortie that withdraws the menu here ends its "
                "list, so the player would have no menu, no battle and no button, and every tap would walk him "
                "about; the game ends the walk itself and marches, but write free-walk none before menu no",
                menuOff, fileAndLine(walk)));
        sortieDepth = -1;
        menuOff.clear();
        ended = false;
    };
    for (const Statement& statement : story) {
        const std::string command = commandOf(statement);
        // With a `battle-chosen` that opens a block at depth 0, `sortieDepth` is 1 and the
        // statements inside stand at depth 1; the closing statement brings the depth to 0, below
        // 1, and the sortie is judged. Inner blocks that close stay at 1 or above and do not end
        // it. The close comes before the command is looked at, so an `else` is no longer under the
        // sortie.
        if (statement.closesBlock && --depth < sortieDepth) leaveSortie();
        if (command == "list" || command == "section") leaveSortie();
        const bool underSortie = sortieDepth >= 0;
        if (command == "battle-chosen") {
            leaveSortie();
            // The depth is raised for this statement only at the end of the loop, so the block
            // that it opens is added here. Without a block of its own, the sortie reaches as far
            // as the block around it, or to the next list or section.
            sortieDepth = depth + (statement.opensBlock ? 1 : 0);
        } else if (command == "free-walk") {
            // Inside the sortie a `free-walk none` marks the walk as ended there; outside, the
            // last `free-walk` read decides whether a walk is on. One whose arguments cannot be
            // read counts as beginning a walk.
            const auto arguments = argumentsOf(statement);
            const bool off = arguments && arguments->is("general", "none");
            if (underSortie)
                ended = ended || off;
            else
                walk = off ? "" : statement.place;
        } else if (const auto menu = command == "menu" ? argumentsOf(statement) : std::nullopt;
                   menu && underSortie && menu->is("visible", "no")) {
            // A later `menu no` of the same sortie replaces an earlier one, so the warning stands
            // at the last.
            menuOff = statement.place;
        }
        if (statement.opensBlock) ++depth;
    }
    // A sortie that runs to the end of the file has met nothing that would have judged it.
    leaveSortie();
    return warnings;
}

// Leaves the following of tests, jumps and lists to `storyWays` and looks in its answer for one
// way that ends as `Stands` after passing a `battle-chosen`. One such way is enough to stop the
// bake, and the first one found gives the message its place.
void requireAMarchThatLeavesTheMenu(const std::vector<Statement>& story, const std::optional<std::set<int>>& mayBeSet,
                                    bool sceneEnd) {
    // Marches must be followed here, since `Stands` is an end of the march. Where the ways are too
    // many to follow there is no answer, and the story passes without a verdict.
    const auto ways = storyWays(story, mayBeSet, true, sceneEnd);
    if (!ways) return;
    const auto stands = std::ranges::find_if(
        *ways, [](const StoryWay& way) { return way.end == StoryWay::End::Stands && !way.sortie.empty(); });
    if (stands == ways->end()) return;
    // Where a loop cut the list short, the lines after the `goto` did not run, a `menu no` among
    // them perhaps. The error therefore points at the loop rather than at the sortie, which may be
    // written well.
    if (!stands->loop.empty())
        throw BakeError(stands->loop,
                        fmt::format("this goto loops back with nothing on the way that waits, and the game stops its "
                                    "list here on the march that {} lets through: the lists run out with the menu "
                                    "still offered, so the game goes back to the menu and never begins the battle; "
                                    "put a wait, a talk or a test that ends the loop on its way",
                                    fs::path(stands->sortie).filename().string()));
    throw BakeError(stands->sortie,
                    "the march that this lets through runs to the end of the story's lists with the menu still "
                    "offered, so the game goes back to the menu and never begins the battle: every March would end "
                    "so, and only Load would lead out; write menu no in this block, before what the march does");
}

// Gathers, list by list, what shows outside every block and whether a free walk begins there, and
// gives at most one warning for a list, at its first walk, naming the first command that shows.
std::vector<std::string> walkReplayWarnings(const std::vector<Statement>& story) {
    // What shows and waits for the player whenever it runs.
    static const std::set<std::string> kShows = {"say",        "talk",   "info",    "notice",
                                                 "timed-info", "choice", "chapter", "ask"};
    std::vector<std::string> warnings;
    // Holds what stands before the walk and what stands after it alike, since a tap runs the whole
    // list from its top.
    std::vector<const Statement*> shown;  // outside every block of the list being read
    const Statement* walk = nullptr;
    int depth = 0;
    // Judges the list that has just ended and starts the next with nothing held and at depth 0, so
    // that neither a walk nor a block is carried from one list into another. It runs at each
    // `list` and once more after the last statement.
    const auto endList = [&] {
        if (walk && !shown.empty())
            warnings.push_back(fmt::format(
                "{}: this free walk runs its list again from the top at every tap, and {} at {} stands outside every "
                "block there, so it shows again at each tap{}; begin the walk in a list of its own, after this one, "
                "with "
                "the if clicked blocks and the march's battle-chosen in that list, which the taps run, or guard what "
                "shows once with a flag, as if flags off=N {{ … set-flag N }}",
                walk->place, commandOf(*shown.front()), fileAndLine(shown.front()->place),
                std::ranges::any_of(shown, [](const Statement* one) { return commandOf(*one) == "choice"; })
                    ? ", and the choice is answered anew"
                    : ""));
        shown.clear();
        walk = nullptr;
        depth = 0;
    };
    for (const Statement& statement : story) {
        const std::string command = commandOf(statement);
        if (command == "list") endList();
        if (statement.closesBlock) --depth;
        // The depth has been lowered for a close but not yet raised for an open, so a command with
        // a block of its own, such as a `choice` with its cases, is judged by where it stands and
        // not by what it holds.
        if (depth == 0 && kShows.contains(command)) shown.push_back(&statement);
        // The first walk of the list is kept, also when it stands in a block; a `free-walk none`
        // does not count as one.
        if (command == "free-walk" && !walk)
            if (const auto arguments = argumentsOf(statement); arguments && !arguments->is("general", "none"))
                walk = &statement;
        if (statement.opensBlock) ++depth;
    }
    endList();
    return warnings;
}

namespace {

/// Where a statement stands: its list, and the blocks around it, each by a number of its own.
struct Standing {
    // Numbers here are only compared with each other, so it does not matter that a story beginning
    // with `list` has its first list as 1, unlike in `Reading`.
    int list = 0;
    // From the outermost block inwards. As no number is given twice, two blocks side by side at
    // the same depth are told apart.
    std::vector<int> blocks;

    /// Whether this statement runs whenever the other one does: every block around it holds the other too, and it
    /// stands in the other's list, or outside every block of an earlier one.
    bool runsWith(const Standing& other) const {
        // A statement in block 1 runs with one in blocks 1 and 3, since [1] begins [1, 3]. One in
        // block 2 does not run with one in block 1, though both are one block deep. From an
        // earlier list only a statement outside every block will do, as a block there may have
        // been passed over. Within one list, which of the two comes first is not compared.
        if (list > other.list || (list < other.list && !blocks.empty())) return false;
        return blocks.size() <= other.blocks.size() && std::equal(blocks.begin(), blocks.end(), other.blocks.begin());
    }
};

/// What brings up the story's menu: `menu`, or a free walk, which offers it at every tap.
bool offersTheMenu(const std::string& command, const Statement& statement) {
    // A `menu` that does not say `visible=no` offers the menu, and so does a walk that is not
    // `none`. A line whose arguments cannot be read is taken to offer nothing.
    if (command != "menu" && command != "free-walk") return false;
    const auto arguments = argumentsOf(statement);
    return arguments && (command == "menu" ? !arguments->is("visible", "no") : !arguments->is("general", "none"));
}

}  // namespace

// Notes where the first offer of the menu stands and where every `sortie-limit` stands, and
// compares them after the whole story is read. It throws where March is sure to have no seat,
// warns where that depends on the way taken, and is silent where some limit runs whenever the
// offer does. A story that goes to no battle needs no seats.
std::vector<std::string> seatWarnings(const std::vector<Statement>& story, bool goesToABattle) {
    if (!goesToABattle) return {};
    Standing here;
    int blocks = 0;
    std::optional<std::pair<const Statement*, Standing>> menu;
    std::vector<std::pair<const Statement*, Standing>> limits;
    for (const Statement& statement : story) {
        const std::string command = commandOf(statement);
        // An `else` closes one block and opens another, so it drops the old number here and gets a
        // new one at the end of the loop. A limit in the `if` and a menu in its `else` thus stand
        // in blocks 1 and 2 and do not count as running together.
        if (statement.closesBlock && !here.blocks.empty()) here.blocks.pop_back();
        // A new list begins outside every block, whatever the list before it left open.
        if (command == "list") here = {here.list + 1, {}};
        if (command == "sortie-limit") {
            const auto arguments = argumentsOf(statement);
            const auto most = arguments ? wholeNumber(arguments->word("most")) : std::nullopt;
            // A limit with no readable `most`, as one that a variable gives, passes here and still
            // counts below as a line that gives seats.
            if (most && *most < 1 && !arguments->is("limited", "no"))
                throw BakeError(statement.place,
                                fmt::format("most={} gives the sortie no seat: March would stand greyed, and only "
                                            "Load would lead out of the menu; give most=1 or more, or limited=no for "
                                            "as many as the army has",
                                            *most));
            limits.emplace_back(&statement, here);
        }
        // Only the first offer is judged. It is noted before its own block, if it opens one, is
        // added.
        if (!menu && offersTheMenu(command, statement)) menu.emplace(&statement, here);
        if (statement.opensBlock) here.blocks.push_back(++blocks);
    }
    if (!menu) return {};
    const auto& [offer, offered] = *menu;
    const std::string what = commandOf(*offer) == "menu" ? "this menu" : "the menu that this free walk brings up";
    if (limits.empty())
        throw BakeError(offer->place,
                        fmt::format("nothing in this story gives the sortie its seats, so March in {} would open with "
                                    "no seat and stand greyed: only Load would lead out, and a Save beside it would "
                                    "keep the player there; give it sortie-limit most=N before, as a chapter's story "
                                    "does",
                                    what));
    // One limit that is sure to have run when the menu is offered is enough, however many others
    // stand in blocks.
    if (std::ranges::any_of(limits, [&](const auto& limit) { return limit.second.runsWith(offered); })) return {};
    // A free walk runs its own list again at every tap, and the lists after it run only on the march.
    if (commandOf(*offer) == "free-walk" &&
        std::ranges::all_of(limits, [&](const auto& limit) { return limit.second.list > offered.list; }))
        throw BakeError(offer->place,
                        fmt::format("the sortie's seats are set only at {}, in a list after this free walk's, and the "
                                    "walk runs its own list again at every tap, so March in the menu that it brings "
                                    "up would open with no seat and stand greyed: only Load would lead out; give it "
                                    "sortie-limit most=N before the walk, in its list",
                                    fileAndLine(limits.front().first->place)));
    // What is left are limits that some ways through the story run and others may not, as one
    // inside a test before a menu that stands outside it. That cannot be settled from their
    // places, so the bake goes on with a warning.
    return {
        fmt::format("{}: the sortie's seats are set only at {}, in a block or a list that may not have run when "
                    "the player opens {}, whose March would then have no seat and stand greyed; give the "
                    "sortie-limit a place where it runs before, outside the blocks that this does not stand in",
                    offer->place, fileAndLine(limits.front().first->place), what)};
}

// Compares the largest number of seats that any line gives with the places that the battle's
// `place` lines name. It gives nothing as soon as either cannot be known: a place from a variable,
// or a sortie without a limit. `story` may be null, and then the battle's `own-force` alone gives
// the seats.
std::vector<std::string> unplacedSeatWarnings(const std::vector<Statement>& battle,
                                              const std::vector<Statement>* story) {
    // The most seats that a line gives, and the line.
    std::optional<std::pair<int, std::string>> seats;
    // Keeps the largest number, and at equal numbers the line read first: 5, 8 and 8 leave 8 with
    // the place of the second line.
    const auto give = [&](const Statement& statement) {
        const auto arguments = argumentsOf(statement);
        const auto most = arguments ? wholeNumber(arguments->word("most")) : std::nullopt;
        if (most && (!seats || *most > seats->first)) seats.emplace(*most, statement.place);
        return arguments.has_value();
    };
    std::set<int> placed;
    for (const Statement& statement : battle) {
        const std::string command = commandOf(statement);
        if (command == "own-force") give(statement);
        if (command != "place") continue;
        const auto arguments = argumentsOf(statement);
        const auto place = arguments ? wholeNumber(arguments->word("place")) : std::nullopt;
        // A place that a variable gives may be any.
        if (!place || std::ranges::any_of(statement.words, [](const std::string& word) {
                return word.starts_with('$') || word.ends_with("=var");
            }))
            return {};
        placed.insert(*place);
    }
    if (story)
        for (const Statement& statement : *story)
            if (commandOf(statement) == "sortie-limit") {
                // A sortie of as many as the army has gives no number of seats.
                if (const auto arguments = argumentsOf(statement); arguments && arguments->is("limited", "no"))
                    return {};
                give(statement);
            }
    // A battle with no `place` line at all is left alone, as is one with no number of seats. Past
    // this point at least one `place` has been read, so `battle.front()` in the message exists.
    if (!seats || placed.empty()) return {};
    std::vector<std::string> missing;
    // Places count from 0, so 5 seats need places 0 to 4: with lines for 0, 1 and 3, places 2 and
    // 4 are missing. A line for a place beyond the seats does no harm.
    for (int seat = 0; seat < seats->first; ++seat)
        if (!placed.contains(seat)) missing.push_back(std::to_string(seat));
    if (missing.empty()) return {};
    return {fmt::format(
        "{}: this gives the battle's side {} seats, and {} has no place line for place {} (counting from 0), so the "
        "general in it would stand on the field wherever his last battle left him, among the enemy as likely as "
        "not; give each seat a line, as place {} X Y, or fewer seats",
        seats->second, seats->first, fileOf(battle.front().place), fmt::join(missing, ", "), missing.front())};
}

// Looks for one `end` that no `lose` covers and returns at the first; coming to the end of the
// loop means that there is none. The list after the victory is not read, since it runs only once
// the battle is won.
void requireAWayToWin(const std::vector<Statement>& battle, const std::string& file) {
    Reading reading;
    // Serves as the error's place when the battle has no second list, and so no statement to point
    // at.
    std::string events = file + ":1";
    int losing = -1;  // the depth of the blocks around the section's `lose`, while it holds
    for (const Statement& statement : battle) {
        if (reading.read(statement) && reading.list == kEventsList) events = statement.place;
        if (reading.list > kEventsList) break;
        const std::string command = commandOf(statement);
        // With a `lose` at depth 2, an `end` at depth 2 or deeper ends the battle lost. Once the
        // depth falls to 1 the `lose` no longer holds, and an `end` there counts as a way to win.
        // This must come before the two tests below, which rely on `losing` being current.
        if (reading.depth < losing || command == "section" || command == "list") losing = -1;
        // The first `lose` is kept: a second one further in must not raise the depth, or the first
        // would stop holding when the inner block closes.
        if (command == "lose" && losing < 0) losing = reading.depth;
        if (command == "end" && losing < 0) return;
    }
    throw BakeError(events,
                    "no section of this battle can end it won: once every enemy has fallen it would go on for ever; "
                    "give its events a section that tests victory and ends it, as section \"Won\" with victory and "
                    "end");
}

// One pass gathers what two checks need: whether the battle can be lost or ends at its defeat, and
// whether the enemy leader can be reached from where the player's side starts. The second needs
// the map, the leader and at least one start as plain values and is left out without them.
std::vector<std::string> battleEndWarnings(const std::vector<Statement>& battle, const SceneNames& names) {
    std::vector<std::string> warnings;
    Reading reading;
    // `table` is `friends` or `enemies` while the lines of that block are read. The arguments of a
    // `unit` are read by it, and so is the side that the unit stands on.
    std::string events, table, rounds, leader, leaderPlace;
    std::optional<int> map;
    bool loses = false;
    // A section that tests defeat and ends the battle ends it at its last round and at the leader's fall, lost with
    // lose before its end, or won, where the story goes on from there.
    bool endsAtDefeat = false, testsDefeat = false;
    std::vector<std::pair<int, int>> starts;
    std::vector<const Statement*> enemies;
    for (const Statement& statement : battle) {
        if (reading.read(statement) && reading.list == kEventsList) events = statement.place;
        if (reading.list > kEventsList) break;
        const std::string command = commandOf(statement);
        // Cleared before the command is looked at, so that a `friends` or `enemies` that follows
        // sets it afresh and a `unit` outside both belongs to neither.
        if (statement.closesBlock) table.clear();
        if (command == "friends" || command == "enemies") {
            table = command;
            continue;
        }
        loses = loses || command == "lose";
        // A `defeat` speaks for its own section. Were it carried on, the `end` of a following
        // section that tests victory would pass for an end at defeat.
        if (command == "section" || command == "list") testsDefeat = false;
        testsDefeat = testsDefeat || (command == "defeat" && reading.list == kEventsList);
        endsAtDefeat = endsAtDefeat || (command == "end" && testsDefeat);
        const auto arguments = argumentsOf(statement, table);
        if (!arguments) continue;
        if (command == "background") {
            if (const auto number = wholeNumber(arguments->word("map"))) map = number;
        } else if (command == "battle") {
            rounds = arguments->word("rounds").value_or("");
            leader = arguments->word("enemyLeader").value_or("");
            leaderPlace = statement.place;
        } else if (command == "place" || (command == "unit" && table == "friends")) {
            // The player's side starts from the `place` lines and from the units of `friends`; a
            // start with a coordinate that is not a plain number is left out.
            const auto x = wholeNumber(arguments->word("x")), y = wholeNumber(arguments->word("y"));
            if (x && y) starts.emplace_back(*x, *y);
        } else if (command == "unit" && table == "enemies") {
            enemies.push_back(&statement);
        }
    }
    // Either one is enough: a `lose` anywhere in the opening or the events, or an `end` that
    // follows a `defeat` in its section.
    if (!loses && !endsAtDefeat)
        warnings.push_back(fmt::format(
            "{}: no section of this battle loses it or ends it at its defeat, so it goes on past its last round{} "
            "and after the player's leader falls, and the player can never lose it; give its events a section that "
            "tests defeat and ends it lost, as section \"Lost\" with defeat, lose and end, or with defeat and end "
            "alone where the story is to go on from there as from a victory",
            events.empty() ? battle.front().place : events, rounds.empty() ? "" : " (rounds=" + rounds + ")"));

    if (!map || leader.empty() || leader.starts_with('$') || starts.empty()) return warnings;
    std::vector<Reference> ignored;
    const auto generalOf = [&](const std::string& word, const std::string& place) {
        return names.valueOf(word, params::As::General, place, ignored);
    };
    // The leader and the units are compared by the value that `names` gives for them, not by
    // spelling, so the two lines may write the same general differently.
    const int wanted = generalOf(leader, leaderPlace);
    for (const Statement* unit : enemies) {
        // Read with the same table as in the pass above, where only units whose arguments could be
        // read were put among the enemies, so there is a value here to use.
        const auto arguments = argumentsOf(*unit, "enemies");
        const auto general = arguments->word("general");
        if (!general || general->starts_with('$') || generalOf(*general, unit->place) != wanted) continue;
        const auto x = wholeNumber(arguments->word("x")), y = wholeNumber(arguments->word("y"));
        // Where `reaches` gives no answer, the leader is taken as within reach, so a warning needs
        // a definite no.
        if (!x || !y || names.reaches(*map, starts, *x, *y).value_or(true)) continue;
        warnings.push_back(fmt::format(
            "{}: {}, the enemy leader whose fall wins this battle, stands at {} {} of map {}, where no unit of the "
            "player's side can walk up to him from where they stand, over the terrain that dic_jobWalk lets any "
            "class enter: the battle could not be won; open a way to him, or choose another cell",
            unit->place, *general, *x, *y, *map));
    }
    return warnings;
}

// Takes from the tests at the head of each section the earliest round at which it can run, and
// compares each `round-limit` in it with that round. Sections that test no round are not judged.
std::vector<std::string> roundLimitWarnings(const std::vector<Statement>& battle) {
    std::vector<std::string> warnings;
    Reading reading;
    std::optional<int> rounds;  // the battle's own limit
    int from = 0;               // the least round at which the section runs, or 0 where its trigger sets none
    bool triggers = false;      // while the section's first tests stand
    for (const Statement& statement : battle) {
        reading.read(statement);
        if (reading.list > kEventsList) break;
        const std::string command = commandOf(statement);
        // Each section starts with no round known; a round tested in the section before says
        // nothing about this one.
        if (command == "section" || command == "list") {
            from = 0;
            triggers = true;
            continue;
        }
        const auto arguments = argumentsOf(statement);
        if (!arguments) continue;
        if (command == "battle") rounds = wholeNumber(arguments->word("rounds"));
        // Of several tests the strictest counts, as all must pass: at-least 10 gives 10, above 10
        // gives 11, and both together give 11. A test of the other relations sets no least round
        // and changes nothing.
        if (command == "round" && triggers) {
            const auto round = wholeNumber(arguments->word("round"));
            if (round && (arguments->is("is", "at-least") || arguments->is("is", "equal")))
                from = std::max(from, *round);
            if (round && arguments->is("is", "above")) from = std::max(from, *round + 1);
            continue;
        }
        // The head of a section lasts while its commands are `flags`, `round` or `phase`. After
        // any other command a `round` test no longer moves `from`, but the value found so far
        // still holds for the limits that follow.
        triggers = triggers && (command == "flags" || command == "round" || command == "phase");
        if (command != "round-limit" || from == 0) continue;
        const auto given = wholeNumber(arguments->word("rounds"));
        if (!given) continue;
        // What the limit becomes: a set one counts from 1, one taken off counts from the battle's own.
        std::optional<int> limit;
        if (arguments->is("op", "set")) limit = *given;
        // With a battle of 20 rounds, taking off 8 leaves 12; in a section that runs from round 15
        // on, 12 has passed and the line is warned of. Without a known limit of the battle there
        // is nothing to count from.
        if (arguments->is("op", "subtract") && rounds) limit = *rounds - *given;
        // A limit equal to `from` is still allowed, since that round itself is not past it. A
        // result below 1 is not judged.
        if (!limit || *limit < 1 || *limit >= from) continue;
        warnings.push_back(fmt::format(
            "{}: this sets the battle's round limit to {} in a section that runs from round {} on, when the battle "
            "is past that limit already: its next test of defeat loses it, whatever the player has done; give a "
            "limit of {} or more, or add rounds with op=add",
            statement.place, *limit, from, from));
    }
    return warnings;
}

// Reads every file before it compares, since a battle may come in the list before the story whose
// flag it tests. A file whose name begins with `S_` is read as a battle, and any other as a story.
std::vector<std::string> clearedFlagWarnings(const std::vector<fs::path>& sceneFiles) {
    std::map<int, std::string> storySets;  // each flag below 256 that a story sets, and where
    struct Battle {
        std::set<int> sets;
        std::map<int, std::string> tests;  // each flag below 256, and the first test of it
        bool setsByVariable = false;
    };
    std::vector<Battle> battles;
    for (const fs::path& file : sceneFiles) {
        const bool isBattle = file.stem().string().starts_with("S_");
        Battle battle;
        for (const Statement& statement : readStatements(readLinedText(file), file.string())) {
            const std::string command = commandOf(statement);
            // A flag that a variable names may be any, so the battle may set what it tests. Such a
            // battle is left out once its file is read.
            battle.setsByVariable = battle.setsByVariable || command == "set-flag*";
            const auto arguments = command == "set-flag" || command == "flags" ? argumentsOf(statement) : std::nullopt;
            if (!arguments) continue;
            // Clearing a flag does not count as setting it, so `value=no` passes by. The first
            // story line that sets a flag is kept for the message.
            if (command == "set-flag" && !arguments->is("value", "no")) {
                const auto flag = wholeNumber(arguments->word("flag"));
                if (!flag || *flag < 0 || *flag >= kBattleFlags) continue;
                if (isBattle)
                    battle.sets.insert(*flag);
                else
                    storySets.try_emplace(*flag, statement.place);
            }
            if (command != "flags" || !isBattle) continue;
            // Tests for a set flag and for a clear one both count, since the clearing settles
            // either: after it, `on=40` fails and `off=40` passes whatever the story did. A word
            // such as "12, 40" is taken apart at its commas.
            for (const char* field : {"on", "off"})
                for (const std::string& word : split(arguments->word(field).value_or(""), ','))
                    if (const auto flag = wholeNumber(trimmed(word)); flag && *flag >= 0 && *flag < kBattleFlags)
                        battle.tests.try_emplace(*flag, statement.place);
        }
        if (isBattle && !battle.setsByVariable) battles.push_back(std::move(battle));
    }
    std::vector<std::string> warnings;
    // A flag that the battle also sets may be one of its own, reusing the number, so it is not
    // warned of. Each other flag is told once for a battle, at its first test there.
    for (const Battle& battle : battles)
        for (const auto& [flag, place] : battle.tests)
            if (const auto story = storySets.find(flag); story != storySets.end() && !battle.sets.contains(flag))
                warnings.push_back(fmt::format(
                    "{}: this tests flag {}, which only a story sets ({}), and the battle command clears flags 0 to "
                    "255, so the battle never sees what the story chose; keep a story's choice in a flag of 256 or "
                    "above",
                    place, flag, fileAndLine(story->second)));
    return warnings;
}

}  // namespace bake

namespace bake {
namespace {

/// The game writes integer variables of its own from here on (src/state/Var.h), and the service those that it keeps:
/// below it, only the scenes count them.
constexpr int kFirstVariableOfTheGames = 4000;

/// Whether `left` stands in the relation of a test's `is` to `right`.
bool holds(const Arguments& test, int left, int right) {
    // Any relation other than these four is taken as equality.
    if (test.is("is", "at-least")) return left >= right;
    if (test.is("is", "below")) return left < right;
    if (test.is("is", "at-most")) return left <= right;
    if (test.is("is", "above")) return left > right;
    return left == right;
}

}  // namespace

// Sorts the variables into those that some line may move from 0 and those that lines touch without
// effect. One line that could write to a variable not known here makes the whole answer nothing,
// since no variable could then be said to stay at 0.
std::optional<VariableCounts> variablesThatScenesCount(const std::map<fs::path, std::vector<Statement>>& scenes) {
    VariableCounts counts;
    for (const auto& statements : scenes | std::views::values)
        for (const Statement& statement : statements) {
            const std::string command = commandOf(statement);
            if (command == "var*" || command == "property*") return std::nullopt;
            if ((command != "var" && command != "property") || statement.words[0] != command) continue;
            const auto arguments = argumentsOf(statement);
            if (!arguments) continue;
            const auto variable = wholeNumber(arguments->word("var"));
            if (!variable || (command == "var" && !arguments->is("kind", "var"))) return std::nullopt;
            if (command == "property") {
                // Of the `property` lines only those that read a property into the variable write
                // to it.
                if (arguments->is("direction", "read")) counts.counted.insert(*variable);
                continue;
            }
            // From 0, only a value set, added or taken away moves it; a product or a quotient of 0 stays 0.
            if (!arguments->is("op", "set") && !arguments->is("op", "add") && !arguments->is("op", "subtract"))
                continue;
            const std::optional<std::string> value = arguments->word("value");
            // Adding, taking away or setting 0 leaves a variable that holds 0 as it was, and a
            // missing value counts as 0. With a `valueKind`, or a value that is not a plain
            // number, the amount is not known, and the variable passes as counted.
            if (!arguments->given("valueKind") && (!value || wholeNumber(value) == 0)) {
                counts.countedByNothing.try_emplace(*variable, statement.place);
                continue;
            }
            counts.counted.insert(*variable);
        }
    // Done after all scenes are read: a variable that one line counts by nothing and another
    // counts by 1 is counted, whichever comes first.
    for (const int variable : counts.counted) counts.countedByNothing.erase(variable);
    return counts;
}

// Warns of a test that fails at 0 on a variable that nothing moves from 0. Tests against a value
// of another kind are passed over, as the value is not known here, and without `counts` nothing is
// judged.
std::vector<std::string> uncountedVariableWarnings(const std::vector<Statement>& story,
                                                   const std::optional<VariableCounts>& counts, bool away) {
    if (!counts) return {};
    std::vector<std::string> warnings;
    for (const Statement& statement : story) {
        if (commandOf(statement) != "var-is") continue;
        const auto arguments = argumentsOf(statement);
        if (!arguments || !arguments->is("kind", "var") || arguments->given("valueKind")) continue;
        const auto variable = wholeNumber(arguments->word("var"));
        // A missing value is compared as 0, while one that is written but is not a plain number
        // gives nothing and ends the judging of this test. At 0, at-least 1 fails and is warned
        // of, but at-most 0 passes and is not.
        const auto value = arguments->word("value") ? wholeNumber(arguments->word("value")) : std::optional(0);
        if (!variable || !value || *variable < 0 || counts->counted.contains(*variable) || holds(*arguments, 0, *value))
            continue;
        const UnseenGameVariable* unseen = unseenGameVariable(*variable);
        // A variable that `unseenGameVariable` knows is judged unless `away` is set. For the rest
        // the number decides: 3999 is the scenes' own and is judged, while 4000 and above may be
        // written by the game.
        if (unseen ? away : *variable >= kFirstVariableOfTheGames) continue;
        const auto idle = counts->countedByNothing.find(*variable);
        const std::string writer =
            idle == counts->countedByNothing.end()
                ? std::string("no line of a scene counts")
                : fmt::format("only the var at {} counts, by nothing, as it gives no value", fileAndLine(idle->second));
        if (unseen) {
            warnings.push_back(fmt::format(
                "{}: this tests variable {}, which {}, and which {}: on the road from the first scene it holds 0, "
                "which this test never passes, so what its block does is lost, and a way on among it with it; keep "
                "what the story is to test in a variable below {} of its own, set with var N VALUE where it happens",
                statement.place, *variable, unseen->why, writer, kFirstVariableOfTheGames));
            continue;
        }
        warnings.push_back(fmt::format(
            "{}: this tests variable {}, which {}: it holds 0 in every game, which this test never passes, so what "
            "its block does is lost, and a way on among it with it; count the variable with var {} N where it "
            "should count, or test what the story sets",
            statement.place, *variable, writer, *variable));
    }
    return warnings;
}

// Judges only a percent written as a plain number: 0 and below are warned of, 1 and above pass,
// and a missing or variable one is left alone.
std::vector<std::string> neverPassingChanceWarnings(const std::vector<Statement>& story) {
    std::vector<std::string> warnings;
    for (const Statement& statement : story) {
        if (commandOf(statement) != "chance") continue;
        const auto arguments = argumentsOf(statement);
        const auto percent = arguments ? wholeNumber(arguments->word("percent")) : std::nullopt;
        if (!percent || *percent > 0) continue;
        warnings.push_back(fmt::format(
            "{}: this chance passes {} times in 100, which is never, so what its block does is lost, and a way on "
            "among it with it; give it a percent above 0, or take the test away",
            statement.place, *percent));
    }
    return warnings;
}

namespace {

/// The items of dic_item that the game holds as a count (`counted`), or else as pieces, by good_id.
std::map<int, std::string> itemsHeld(const fs::path& dicItem, bool counted) {
    // With no file, or one whose top level is not a list, the map stays empty, and the checks that
    // use it then find no item to warn of.
    std::map<int, std::string> items;
    if (!fs::exists(dicItem)) return items;
    const nlohmann::json rows = parseJson(dicItem);
    if (!rows.is_array()) return items;
    // A row needs a whole number as its `good_id`; without an `itid` it is judged as type 0, and
    // without a name it gets an empty one. If two fitting rows share an id, the first is kept.
    for (const nlohmann::json& row : rows)
        if (row.is_object() && row.value("good_id", nlohmann::json()).is_number_integer() &&
            GoodAttr::countedByType(row.value("itid", 0)) == counted)
            items.emplace(row["good_id"].get<int>(), row.value("name", std::string()));
    return items;
}

}  // namespace

std::map<int, std::string> itemsHeldAsACount(const fs::path& dicItem) {
    return itemsHeld(dicItem, true);
}

std::map<int, std::string> itemsHeldAsPieces(const fs::path& dicItem) {
    return itemsHeld(dicItem, false);
}

namespace {

/// The warnings of each `items` test of the kind `of` that counts an item of `held`, which the game keeps the other
/// way, so that the test never passes; `words` says what the item is held as and what to write instead.
std::vector<std::string> countOfTheOtherKindWarnings(const std::vector<Statement>& story, std::string_view of,
                                                     const std::map<int, std::string>& held, std::string_view words) {
    // The game keeps these items the other way, so the count that the test sees is 0. A test is
    // therefore warned of if it fails at 0, by the same `holds` as for variables.
    std::vector<std::string> warnings;
    for (const Statement& statement : story) {
        if (commandOf(statement) != "items") continue;
        const auto arguments = argumentsOf(statement);
        if (!arguments || !arguments->is("of", of) || arguments->given("valueKind")) continue;
        const auto item = wholeNumber(arguments->word("item"));
        // A missing value is 1 here, not 0 as for `var-is`: a bare at-least asks for one piece and
        // fails at 0, so it is warned of, while below 1 passes at 0 and is left alone.
        const auto value = arguments->word("value") ? wholeNumber(arguments->word("value")) : std::optional(1);
        const auto found = item ? held.find(*item) : held.end();
        if (found == held.end() || !value || holds(*arguments, 0, *value)) continue;
        warnings.push_back(
            fmt::format("{}: this counts item {} ({}) {}", statement.place, *item, found->second, words));
    }
    return warnings;
}

}  // namespace

std::vector<std::string> consumableCountOfGearWarnings(const std::vector<Statement>& story,
                                                       const std::map<int, std::string>& heldAsPieces) {
    // The consumables are the counts, and a piece of gear goes to the bag, never to a count.
    return countOfTheOtherKindWarnings(
        story, "consumable", heldAsPieces,
        "among the consumables, but dic_item gives it a type that the game holds as pieces of gear in the bag, never "
        "as a count, so the test never passes and what its block does is lost, and a way on among it with it; count "
        "it with of=gear, or test an item that is held as a count");
}

std::vector<std::string> gearCountOfAConsumableWarnings(const std::vector<Statement>& story,
                                                        const std::map<int, std::string>& heldAsACount) {
    // The gear is the bag's pieces, and an item of a counted type reaches its count, never the bag.
    return countOfTheOtherKindWarnings(
        story, "gear", heldAsACount,
        "among the gear, but dic_item gives it a type that the game holds as a count, never as a piece of gear, so "
        "the test never passes and what its block does is lost, and a way on among it with it; count it with "
        "of=consumable, or test an item of gear");
}

}  // namespace bake
