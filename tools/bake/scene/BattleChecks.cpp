// What a battle's scene text can hold that the game takes but cannot fight: an event that fires again after every
// pass of the events, and a general who stands on two sides.
#include "BattleChecks.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <ranges>
#include <set>

#include "Arguments.h"
#include "ChapterOrder.h"
#include "Layouts.h"

namespace bake {
namespace {

std::set<std::string> flagsOf(const std::optional<std::string>& list) {
    std::set<std::string> flags;
    if (list)
        for (const std::string& flag : split(*list, ',')) flags.insert(trimmed(flag));
    return flags;
}

/// What a section shows that makes the events' pass wait: a talk, a unit brought on, a duel.
constexpr std::string_view kShows[] = {"say", "talk", "info", "notice", "timed-info", "reveal", "reveal-area", "duel"};

/// Whether an "army" line joins, or leaves, as `mode` says.
bool armyMode(const Statement& statement, std::string_view mode) {
    // A line whose values are refused counts as neither mode; one without a mode counts as the
    // default.
    const auto arguments = argumentsOf(statement);
    return arguments && arguments->is("mode", mode);
}

// The pointers lead into the caller's statements, which have to outlive the section.
struct Section {
    std::string place;
    std::vector<const Statement*> triggers, body;
};

/// Whether the section changes what its triggers test, ends the battle, or works with values that the text cannot
/// tell: then it may well fire only once.
bool mayStopItself(const Section& section) {
    // The flags that the triggers want off and on, and the variables they test. Several "flags"
    // triggers add up, and a change to one of the collected flags is enough.
    std::set<std::string> off, on, variables;
    for (const Statement* trigger : section.triggers) {
        const std::string command = commandOf(*trigger);
        if (command.ends_with('*')) return true;
        const auto arguments = argumentsOf(*trigger);
        if (!arguments) continue;
        if (command == "flags") {
            std::ranges::copy(flagsOf(arguments->word("off")), std::inserter(off, off.end()));
            std::ranges::copy(flagsOf(arguments->word("on")), std::inserter(on, on.end()));
        } else if (command == "var-is") {
            if (const auto variable = arguments->word("var")) variables.insert(*variable);
        }
    }
    // Statements inside nested blocks count too, even if they may not run, so doubt leads to
    // silence rather than to a false warning.
    for (const Statement* statement : section.body) {
        const std::string command = commandOf(*statement);
        if (command == "end" || command == "lose" || command == "clear-flags" || command.ends_with('*')) return true;
        const auto arguments = argumentsOf(*statement);
        if (!arguments) continue;
        if (command == "set-flag") {
            const std::string flag = arguments->word("flag").value_or("");
            // The change has to go against the test: after flags off=5, set-flag 5 stops the
            // section, but set-flag 5 value=no leaves the trigger passing.
            if (arguments->is("value", "no") ? on.contains(flag) : off.contains(flag)) return true;
        } else if (command == "var") {
            if (variables.contains(arguments->word("var").value_or(""))) return true;
        }
    }
    return false;
}

// Collects the sections of the second list, which holds the events. In each, the leading run of
// tests becomes the triggers and the rest becomes the body.
std::vector<Section> eventSections(const std::vector<Statement>& statements) {
    std::vector<Section> sections;
    int list = -1;
    bool inTriggers = false;
    for (const Statement& statement : statements) {
        const std::string command = commandOf(statement);
        // Lists count from 0. A text that starts without a "list" line is in list 0 from its first
        // statement, so the next "list" line opens list 1 either way.
        if (command == "list" || list < 0) {
            ++list;
            if (command == "list") continue;
        }
        if (list != 1) continue;
        // Statements ahead of the first "section" line get a section of their own, so that
        // sections.back() below exists.
        if (command == "section" || sections.empty()) {
            sections.push_back({statement.place});
            inTriggers = true;
            if (command == "section") continue;
        }
        if (command.empty() || command == "label") continue;
        // Once false, this stays false until the next section: a test after the first action, or
        // one that opens a block, belongs to the body. Labels and lines without a command were
        // skipped above and do not end the run.
        inTriggers = inTriggers && isTest(command) && !statement.opensBlock && !statement.closesBlock;
        (inTriggers ? sections.back().triggers : sections.back().body).push_back(&statement);
    }
    return sections;
}

}  // namespace

std::vector<std::string> eventSectionWarnings(const std::vector<Statement>& statements) {
    std::vector<std::string> warnings;
    for (const Section& section : eventSections(statements)) {
        const auto shows = std::ranges::find_if(section.body, [](const Statement* statement) {
            return std::ranges::count(kShows, commandOf(*statement)) > 0;
        });
        // Both have to hold for a warning: the body shows something, and nothing in the section
        // could end the repetition.
        if (shows == section.body.end() || mayStopItself(section)) continue;
        warnings.push_back(fmt::format(
            "{}: this section of the events shows \"{}\" ({}) whenever its trigger passes, and nothing in it stops the "
            "trigger passing again: the events run again after every action, and again after each pass that showed "
            "something, so the battle would stand still; test a flag that the section sets, as in flags off=N with "
            "set-flag N",
            section.place, commandOf(**shows), fs::path((*shows)->place).filename().string()));
    }
    return warnings;
}

// One pass gathers the units, the hidden ones and the reveals; only then are they compared,
// because a reveal may come before the table it refers to. Generals are compared as the text
// writes them. A reveal that cannot be pinned to one general ends the check with no warnings at
// all.
std::vector<std::string> hiddenUnitWarnings(const std::vector<Statement>& statements) {
    std::vector<std::pair<const Statement*, std::string>> hidden;  // each hidden unit, and its general
    std::set<std::string> revealed, units;
    std::vector<std::pair<const Statement*, std::string>> reveals;
    // Where a general is named otherwise than by his name, or the player's side has a hidden place, a reveal of one
    // whom no unit names may still bring somebody on; a battle with no table of units is told of otherwise.
    bool unitsKnown = true;
    // The cast matters because std::isalpha is undefined for negative char values.
    const auto byName = [](const std::string& general) {
        return !general.empty() && std::isalpha(static_cast<unsigned char>(general.front()));
    };
    std::string table;
    for (const Statement& statement : statements) {
        const std::string command = commandOf(statement);
        if (command == "friends" || command == "enemies") table = command;
        if (statement.closesBlock) table.clear();
        const auto arguments = argumentsOf(statement, table);
        if (!table.empty() && command == "unit" && arguments) {
            const std::string general = arguments->word("general").value_or("");
            // One general not given by name turns off the first warning below for the whole
            // battle: a unit written as 12 may be the very one that a reveal calls by name.
            unitsKnown = unitsKnown && byName(general);
            units.insert(general);
            if (arguments->is("hidden", "yes")) hidden.emplace_back(&statement, general);
        }
        if (command == "place" && arguments && arguments->is("hidden", "yes")) unitsKnown = false;
        // Such a reveal may bring on anybody, so what was gathered so far is dropped too.
        if (command == "reveal-area" || command.starts_with("reveal*")) return {};
        if (command == "reveal") {
            const auto general = arguments ? arguments->word("general") : std::nullopt;
            // The same goes for a reveal that is refused, that picks its unit otherwise than by
            // general, or that takes him from a $ or @ value.
            if (!general || !arguments->is("select", "general") || general->starts_with('$') ||
                general->starts_with('@'))
                return {};
            revealed.insert(*general);
            reveals.emplace_back(&statement, *general);
        }
    }
    std::vector<std::string> warnings;
    for (const auto& [reveal, general] : reveals)
        if (unitsKnown && !units.empty() && byName(general) && !units.contains(general))
            warnings.push_back(fmt::format(
                "{}: this reveals {}, who is no unit of this battle's friends or enemies, so it brings nobody on{}",
                reveal->place, general,
                hidden.empty()
                    ? ""
                    : fmt::format("; the hidden units are {}", fmt::join(hidden | std::views::values, ", "))));
    for (const auto& [unit, general] : hidden)
        if (!general.empty() && !revealed.contains(general))
            warnings.push_back(
                fmt::format("{}: {} stands hidden, and no reveal of this battle names him, so he "
                            "would never come on: reveal him where he is to appear, or leave out "
                            "hidden=yes",
                            unit->place, general));
    return warnings;
}

// All files are read before the comparison, so a flag may be set in a later scene than the one
// that tests it. Only the on lists matter here: a test for off does not wait for anybody to set
// the flag.
std::vector<std::string> unsetFlagWarnings(const std::vector<fs::path>& sceneFiles) {
    std::set<std::string> set;
    std::map<std::string, std::string> tested;  // each flag, and the first test that needs it
    for (const fs::path& file : sceneFiles)
        for (const Statement& statement : readStatements(readLinedText(file), file.string())) {
            const std::string command = commandOf(statement);
            // The starred form may set a flag that the text cannot tell, which could be any of
            // those tested.
            if (command == "set-flag*") return {};
            const auto arguments = argumentsOf(statement);
            if (!arguments) continue;
            if (command == "set-flag" && !arguments->is("value", "no"))
                if (const auto flag = arguments->word("flag")) set.insert(*flag);
            if (command == "flags")
                for (const std::string& flag : flagsOf(arguments->word("on")))
                    tested.try_emplace(flag, statement.place);
        }
    std::vector<std::string> warnings;
    for (const auto& [flag, place] : tested)
        if (!set.contains(flag) && !flag.starts_with('$') && !flag.starts_with('@'))
            warnings.push_back(
                fmt::format("{}: this test needs flag {}, which no scene sets with set-flag {}, so it "
                            "never passes: is the number misspelt?",
                            place, flag, flag));
    return warnings;
}

// The steps depend on each other: index the scenes, collect who leaves or joins anywhere, then
// walk the main line. The second has to be complete before the third, because a leave in a late
// scene also keeps the general out of the sure army of the earlier ones. The maps of stories and
// battles hold pointers into scenes, which has to outlive this object.
Armies::Armies(const ReadScenes& scenes, const SceneNames& names) {
    std::vector<fs::path> files;
    for (const auto& [file, statements] : scenes) {
        files.push_back(file);
        const std::string stem = file.stem().string();
        // A stem such as R_12 is story 12 and S_12 is battle 12; other files still count for
        // joining and leaving.
        if (stem.size() > 2 && stem[1] == '_' && (stem[0] == 'R' || stem[0] == 'S'))
            (stem[0] == 'R' ? stories_ : battles)[sceneNumber(stem.substr(2), file.string())] = &statements;
    }

    // The generals that may leave the army somewhere are never sure to be in it; those that join it somewhere may be.
    for (const auto& [file, statements] : scenes)
        for (const Statement& statement : statements)
            if (commandOf(statement) == "army")
                if (const auto general = generalOf(statement, names)) {
                    // Everything but a leave counts as joining, and a general met twice keeps the
                    // first place.
                    if (armyMode(statement, "leave"))
                        leaving.try_emplace(*general, statement.place);
                    else
                        joining.try_emplace(*general, statement.place);
                }

    // The army of each scene of the main line: whoever its stories so far have joined outside every block and test.
    std::map<int, std::string> army;
    for (const int scene : storyRoad(files)) {
        int depth = 0;
        bool tested = false;
        for (const Statement& statement : *stories_.at(scene)) {
            const std::string command = commandOf(statement);
            // Closing comes before opening, so a line that does both goes from 1 to 0 and back to
            // 1, and the depth stays as it was.
            if (statement.closesBlock) --depth;
            if (statement.opensBlock) ++depth;
            if (command == "list" || command == "section") tested = false;
            // A test outside the blocks makes the rest of its section conditional, until the next
            // "section" or "list".
            if (depth == 0 && isTest(command)) tested = true;
            if (depth != 0 || tested || command != "army" || !armyMode(statement, "join")) continue;
            if (const auto general = generalOf(statement, names); general && !leaving.contains(*general))
                army.try_emplace(*general, statement.place);
        }
        // A copy, taken after this story's own joins: if A joins in story 0 and B in the next
        // story, 1, scene 0 holds A and scene 1 holds both.
        sure_[scene] = army;
    }
}

// The static empty map keeps the returned reference valid when neither this scene nor scene 0 is
// known.
const std::map<int, std::string>& Armies::sureAt(int scene) const {
    static const std::map<int, std::string> none;
    // A challenge is fought with the army of the first story at least.
    const auto found = sure_.find(scene);
    if (found != sure_.end()) return found->second;
    return sure_.contains(0) ? sure_.at(0) : none;
}

// Nothing comes back for a general who is left out, is "none", or comes from a $ or @ value, so
// callers compare only those the text names. The command has to have a "general" field, or word()
// throws.
std::optional<int> Armies::generalOf(const Statement& statement, const SceneNames& names, std::string_view table) {
    const auto arguments = argumentsOf(statement, table);
    const auto word = arguments ? arguments->word("general") : std::nullopt;
    if (!word || word->starts_with('@') || word->starts_with('$') || *word == "none") return std::nullopt;
    std::vector<Reference> ignored;
    return names.valueOf(*word, params::As::General, statement.place, ignored);
}

// Throws at the first general found on two sides. Each unit is compared with the army that is sure
// to be there and, outside every block, with the tables already read.
void requireOneSide(const Armies& armies, const SceneNames& names) {
    for (const auto& [scene, statements] : armies.battles) {
        const std::map<int, std::string>& own = armies.sureAt(scene);
        // The friends and the enemies of tables outside every block, which the battle surely places, by general.
        std::map<int, std::pair<std::string, std::string>> placed;
        std::string table;  // the side of the table being read
        int depth = 0;      // of the blocks around the table
        for (const Statement& statement : *statements) {
            const std::string command = commandOf(statement);
            if (statement.closesBlock) {
                // The line that opens a table is not counted in depth, so its end must not lower
                // it either. With a table inside an if block, depth goes to 1, stays there through
                // the table, and returns to 0 when the block closes.
                if (!table.empty())
                    table.clear();
                else
                    --depth;
            }
            if (command == "friends" || command == "enemies") {
                table = command;
                continue;
            }
            if (table.empty()) {
                if (statement.opensBlock) ++depth;
                continue;
            }
            const auto general = command == "unit" ? Armies::generalOf(statement, names, table) : std::nullopt;
            if (!general) continue;
            const std::string& side = table;
            // This comes before the check on depth, so a table inside a block is compared too: the
            // army is there whichever branch runs.
            if (const auto joined = own.find(*general); joined != own.end())
                throw BakeError(statement.place,
                                fmt::format("this general is in the player's army by this battle ({} has him join), "
                                            "and cannot stand among the {} too: he would be on both sides",
                                            fs::path(joined->second).filename().string(), side));
            // Two tables in different blocks may exclude each other, so a general on both sides
            // there proves nothing.
            if (depth > 0) continue;
            if (const auto other = placed.find(*general); other != placed.end() && other->second.first != side)
                throw BakeError(statement.place,
                                fmt::format("this general stands among the {} of this battle already ({}): he "
                                            "would be on both sides",
                                            other->second.first, fs::path(other->second.second).filename().string()));
            placed.try_emplace(*general, side, statement.place);
        }
    }
}

// More lenient than requireOneSide(): a fighter passes if a table of the battle places him, even
// inside a block, or if some scene has him join the army. Leaving the army again does not count
// against him.
void requireDuellersInTheBattle(const Armies& armies, const SceneNames& names) {
    for (const auto& [scene, statements] : armies.battles) {
        const std::map<int, std::string>& own = armies.sureAt(scene);
        std::set<int> anywhere;  // who stands in a table of this battle, under any test
        std::string table;
        // The tables are read to the end first, because a duel may stand above the table that
        // places its fighter.
        for (const Statement& statement : *statements) {
            const std::string command = commandOf(statement);
            if (statement.closesBlock) table.clear();
            if (command == "friends" || command == "enemies") table = command;
            if (!table.empty() && command == "unit")
                if (const auto general = Armies::generalOf(statement, names, table)) anywhere.insert(*general);
        }
        // A duel shows its fighters riding in even when neither side has them on the field.
        for (const Statement& duel : *statements) {
            const auto arguments = commandOf(duel) == "duel" ? argumentsOf(duel) : std::nullopt;
            if (!arguments) continue;
            for (const char* fighter : {"first", "second"}) {
                const auto word = arguments->word(fighter);
                // A fighter left out, or taken from a $ or @ value, cannot be checked against the
                // tables.
                if (!word || word->starts_with('@') || word->starts_with('$')) continue;
                std::vector<Reference> ignored;
                const int general = names.valueOf(*word, params::As::General, duel.place, ignored);
                if (!anywhere.contains(general) && !armies.joining.contains(general) && !own.contains(general))
                    throw BakeError(duel.place,
                                    fmt::format("{} is not in this battle: no table of it places him and no scene "
                                                "has him join the army, so the duel would show him riding in from "
                                                "nowhere",
                                                *word));
            }
        }
    }
}

}  // namespace bake
