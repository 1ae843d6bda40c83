#include "SceneAssembler.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "../Steps.h"
#include "../Variant.h"
#include "Arguments.h"
#include "BattleChecks.h"
#include "Challenges.h"
#include "ChapterOrder.h"
#include "FlagRoads.h"
#include "Loops.h"
#include "Rewards.h"
#include "StoryWays.h"
#include "Traps.h"
#include "core/DMemoryWriter.h"
#include "script/format/SceneFile.h"

namespace bake {
namespace {

/// The "type" of a stage row that heads a chapter of the story, rather than a challenge.
constexpr int kChapterStage = 1;

/// The round limit of a battle whose `battle` gives none.
constexpr int kDefaultRounds = 20;

/// The tests that leave no outcome for an `else` to read.
constexpr std::string_view kTestsWithoutOutcome[] = {"ask", "battle-chosen", "clicked", "phase", "differ"};

const CommandLayout& layoutOf(const Statement& statement) {
    const auto& layouts = commandLayouts();
    const std::string& name = statement.words[0];
    const auto found = std::ranges::find(layouts, name, &CommandLayout::name);
    if (found != layouts.end()) return *found;
    std::vector<std::string_view> names;
    for (const CommandLayout& layout : layouts) names.push_back(layout.name);
    throw BakeError(statement.place, fmt::format("there is no command \"{}\"{}", name, didYouMean(name, names)));
}

class Assembler {
public:
    Assembler(const SceneNames& names, const TextFit* fit) : names_(names), fit_(fit) {}

    Scene assemble(const std::vector<Statement>& statements) {
        for (const Statement& statement : statements) read(statement);
        endList();

        DMemoryWriter file;
        file.writeBytes(std::string(scene_file::kHeaderBytes, '\0'));
        int offset = scene_file::kHeaderBytes + scene_file::kOffsetBytes * static_cast<int>(lists_.size());
        if (lists_.empty()) file.writeInt(offset);
        for (const Bytes& list : lists_) file.writeInt(std::exchange(offset, offset + static_cast<int>(list.size())));
        for (const Bytes& list : lists_) file.writeBytes(list);
        return {file.bytes(), std::move(references_), std::move(warnings_)};
    }

private:
    struct Jump {
        std::string label, place;
        int offset;
    };

    /// The list being written.
    struct List {
        DMemoryWriter out;
        int16_t sections = 0;
        bool inSection = false;
        std::map<std::string, int> labels;
        std::vector<Jump> jumps;
        /// The list's own title, which the note that opens its first section keeps, so that the game names the list
        /// as the author's file does.
        std::string title;
    };

    void read(Statement statement) {
        if (statement.closesBlock) closeBlock(statement.place);
        const bool guarded = !statement.words.empty() && statement.words[0] == "if";
        if (guarded) statement.words.erase(statement.words.begin());
        if (statement.words.empty()) {
            if (guarded || statement.text || statement.opensBlock)
                throw BakeError(statement.place, "expected a command");
            return;
        }
        if (guarded && !statement.opensBlock) throw BakeError(statement.place, "\"if\" needs a block");

        const std::string& name = statement.words[0];
        if (table_) return readEntry(statement);
        if (name == "list" || name == "section" || name == "label") return readMark(statement);
        if (!list_ || !list_->inSection) beginSection(statement.place, "");
        if (name == "block" && statement.opensBlock) return openBlock(statement.place, "");
        readCommand(statement);
    }

    void readMark(const Statement& statement) {
        const std::string& name = statement.words[0];
        const bool isLabel = name == "label";
        if (statement.opensBlock || statement.words.size() != (isLabel ? 2u : 1u))
            throw BakeError(statement.place, isLabel ? "expected: label NAME" : "expected: " + name + " [\"title\"]");

        if (name == "list") {
            endList();
            beginList();
            list_->title = statement.text.value_or("");
        } else if (name == "section") {
            beginSection(statement.place, statement.text.value_or(""));
        } else {
            if (!list_ || !list_->inSection) beginSection(statement.place, "");
            if (!list_->labels.try_emplace(statement.words[1], serial_ + 1).second)
                throw BakeError(statement.place, "this list already has that label");
        }
    }

    void readCommand(const Statement& statement) {
        const CommandLayout& layout = layoutOf(statement);
        if (layout.entries > 0) {
            if (!statement.opensBlock || statement.words.size() > 1)
                throw BakeError(statement.place, "expected a block of \"unit\" lines");
            openBlocks_.push_back({statement.place, ""});
            writeCode(layout.code);
            table_ = &layout;
            entriesLeft_ = layout.entries;
            return;
        }
        if (layout.code == ScriptCode::Else) requireOutcome(statement.place);
        if (statement.opensBlock) {
            if (!layout.isTest) throw BakeError(statement.place, "only a test can guard a block");
            openBlock(statement.place, statement.words[0]);
        }

        const bool claimsEnd = layout.code == ScriptCode::ChildInfo && !afterBegin_;
        writeCode(layout.code);
        writeFields(layout, statement);
        endCommand();
        if (claimsEnd) {
            writeCode(ScriptCode::BlockEnd);
            writeFiller();
        }
    }

    void readEntry(const Statement& statement) {
        if (statement.words[0] != "unit" || statement.opensBlock)
            throw BakeError(statement.place, "expected \"unit\" or \"}\"");
        if (entriesLeft_-- == 0)
            throw BakeError(statement.place,
                            fmt::format("there is room for {}", counted(table_->entries, "unit", "units")));
        writeFields(*table_, statement);
    }

    void writeFields(const CommandLayout& layout, const Statement& statement) {
        if (layout.code == ScriptCode::ActorTalk) names_.checkSpeakers(statement.text.value_or(""), statement.place);
        if (fit_ && statement.text)
            std::ranges::move(fit_->warnings(layout.code, *statement.text, statement.place),
                              std::back_inserter(warnings_));
        const Arguments arguments(layout, statement);
        checkPlacement(layout.code, arguments, statement.place);
        checkChoice(layout.code, arguments, statement);
        requireSeatsForTheForced(layout.code, arguments, statement.place);
        requireRanges(layout.code, arguments, statement.place);
        arguments.write(list_->out, [&](const std::string& word, params::As meaning) {
            if (meaning != params::As::Label || word.starts_with('@'))
                return names_.valueOf(word, meaning, statement.place, references_);
            list_->jumps.push_back({word, statement.place, list_->out.getDataLength() + int{sizeof(int16_t)}});
            return 0;
        });
    }

    /// A general put on a cell outside the battle's map would stand where nobody sees or reaches him, and a test of a
    /// rectangle that holds no cell of it would never pass.
    void checkPlacement(ScriptCode code, const Arguments& arguments, const std::string& place) {
        if (code == ScriptCode::BGSet) {
            if (const auto map = plainNumber(arguments.given("map"))) battleMap_ = *map;
            return;
        }
        using enum ScriptCode;
        if (code == TestActorArea) {
            const auto x1 = plainNumber(arguments.given("x1")), y1 = plainNumber(arguments.given("y1")),
                       x2 = plainNumber(arguments.given("x2")), y2 = plainNumber(arguments.given("y2"));
            if (x1 && y1 && x2 && y2) names_.checkRectangle(battleMap_.value_or(-1), *x1, *y1, *x2, *y2, place);
            return;
        }
        const bool stands = code == DispatchFriend || code == DispatchEnemy || code == DispatchOwn;
        // A fire, a gate, a fallen general brought back or a skill's show on a cell off the map is never seen.
        const bool onCell =
            code == AddMapElem || code == SetBattleBarrier || code == BattleActorRelive || code == CallMagic;
        if (!stands && !onCell) return;
        const auto x = plainNumber(arguments.given("x")), y = plainNumber(arguments.given("y"));
        if (stands) requireOneToACell(code, arguments, x, y, place);
        if (!battleMap_ || !x || !y) return;
        auto warning = names_.checkCell(*battleMap_, *x, *y, place);
        if (warning && stands) warnings_.push_back(std::move(*warning));
    }

    /// Of the units and places that a battle surely sets out, outside every test, a general stands once and a cell
    /// holds one: the game would put the second over the first. One that stands hidden may wait where another stood.
    void requireOneToACell(ScriptCode code, const Arguments& arguments, std::optional<int> x, std::optional<int> y,
                           const std::string& place) {
        if (openBlocks_.size() > (table_ ? 1u : 0u)) return;
        if (const std::string* hidden = arguments.given("hidden"); hidden && *hidden == "yes") return;
        const auto shortPlace = [](const std::string& where) { return fs::path(where).filename().string(); };
        if (const std::string* general = arguments.given("general"); general && code != ScriptCode::DispatchOwn) {
            const auto [other, isNew] = standing_.try_emplace({code, *general}, place);
            if (!isNew)
                throw BakeError(place, fmt::format("{} stands among the {} of this battle already ({}), and the "
                                                   "game would set out only one of him",
                                                   *general, code == ScriptCode::DispatchFriend ? "friends" : "enemies",
                                                   shortPlace(other->second)));
        }
        if (!x || !y) return;
        const auto [other, isNew] = cells_.try_emplace({*x, *y}, place);
        if (!isNew)
            throw BakeError(place, fmt::format("the cell {} {} holds a unit already ({}), and the game would stand "
                                               "this one on it too: give it a cell of its own",
                                               *x, *y, shortPlace(other->second)));
    }

    /// A `case` for a line that the choice before it does not have would never pass.
    void checkChoice(ScriptCode code, const Arguments& arguments, const Statement& statement) {
        if (code == ScriptCode::ShowChoice) {
            if (!statement.text)
                throw BakeError(statement.place,
                                "this choice has no line to choose: write its lines after it, each "
                                "in quotes, as in choice \"Go on.\" \"Turn back.\"");
            endChoice();
            choice_ = {statement.place, split(*statement.text, '\n')};
            return;
        }
        if (code != ScriptCode::Case || !choice_) return;
        const auto line = plainNumber(arguments.given("line"));
        const auto lines = static_cast<int>(choice_->lines.size());
        if (line && (*line < 1 || *line > lines))
            throw BakeError(statement.place,
                            fmt::format("the choice before has lines 1 to {}, and no line {}", lines, *line));
        choice_->cases.insert(line.value_or(-1));
    }

    /// A line of a choice that has no case of its own does nothing when the player picks it.
    void endChoice() {
        if (choice_ && choice_->cases.empty())
            warnings_.push_back(
                fmt::format("{}: no line of this choice has a case, and whichever the player picks "
                            "would do nothing: give each line its case N {{ … }} after the choice",
                            choice_->place));
        if (!choice_ || choice_->cases.empty() || choice_->cases.contains(-1)) return choice_.reset();
        for (std::size_t line = 1; line <= choice_->lines.size(); ++line)
            if (!choice_->cases.contains(static_cast<int>(line)))
                warnings_.push_back(
                    fmt::format("{}: line {} of this choice, \"{}\", has no case, and choosing it "
                                "would do nothing: give it case {} {{ … }}",
                                choice_->place, line, choice_->lines[line - 1], line));
        choice_.reset();
    }

    /// `else` passes when the test of the block before it failed, as the game keeps it; a question, a click or a phase
    /// keeps nothing, so the game would run the block after `else` whatever the answer.
    void requireOutcome(const std::string& place) const {
        if (!std::ranges::count(kTestsWithoutOutcome, closedTest_)) return;
        throw BakeError(place, fmt::format("else cannot follow {}, which leaves no outcome behind, and the game would "
                                           "run this block whatever the block before did: set a flag in that block "
                                           "and test it here instead",
                                           closedTest_));
    }

    /// The generals whom a sortie or a side must take cannot be more than its seats.
    static void requireSeatsForTheForced(ScriptCode code, const Arguments& arguments, const std::string& place) {
        if (code != ScriptCode::ForceLimit && code != ScriptCode::ConfigOwnForce) return;
        const std::string* forced = arguments.given("forced");
        const auto most = plainNumber(arguments.given("most"));
        if (!forced || !most) return;
        const auto count = static_cast<int>(split(*forced, ',').size());
        if (count > *most)
            throw BakeError(place, fmt::format("{} forced, and most={} leaves fewer seats than that: "
                                               "give most={} or force fewer",
                                               counted(count, "general is", "generals are"), *most, count));
    }

    /// A level, an ability or an item's level that a command gives keeps to the range that the tables keep it to.
    void requireRanges(ScriptCode code, const Arguments& arguments, const std::string& place) const {
        requireItemLevels(code, arguments, place);
        if (code != ScriptCode::ActorLevelUp && code != ScriptCode::SetActorAbility) return;
        const std::string* general = arguments.given("general");
        if (!general || general->starts_with('$') || general->starts_with('@')) return;
        std::vector<Reference> ignored;
        if (code == ScriptCode::ActorLevelUp) {
            if (const auto levels = plainNumber(arguments.given("levels")))
                names_.ranges().requireLevelUp(names_.valueOf(*general, params::As::General, place, ignored), *general,
                                               *levels, place);
            return;
        }
        const std::string* what = arguments.given("what");
        const auto value = plainNumber(arguments.given("value"));
        const auto quantity = what ? ContentRanges::ofAbility(*what) : std::nullopt;
        // What adds or subtracts is a difference, whose range depends on what the general has by then.
        if (!quantity || !value || !arguments.is("op", "set")) return;
        names_.ranges().require(*quantity, *value, place,
                                fmt::format("this sets the {} of {} to {}", *what, *general, *value));
    }

    void requireItemLevels(ScriptCode code, const Arguments& arguments, const std::string& place) const {
        for (const ItemLevelField& field : ContentRanges::itemLevelFields()) {
            if (field.code != code) continue;
            const std::string* item = arguments.given(field.item);
            const auto level = plainNumber(arguments.given(field.level));
            // "default" and "none" name no item, and a stored or a variable's item is known only as the game runs.
            if (!item || !level || item->starts_with('$') || item->starts_with('@') ||
                namedValue(*item, params::As::Weapon))
                continue;
            std::vector<Reference> ignored;
            names_.ranges().requireItemLevel(names_.valueOf(*item, params::As::Item, place, ignored) + 1, *item, *level,
                                             field.level, place);
        }
    }

    /// A number written out; a stored "@n" or a variable's "$n" is taken as it stands.
    static std::optional<int> plainNumber(const std::string* word) {
        int value = 0;
        if (!word || word->empty()) return std::nullopt;
        const auto [end, error] = std::from_chars(word->data(), word->data() + word->size(), value);
        if (error != std::errc{} || end != word->data() + word->size()) return std::nullopt;
        return value;
    }

    void openBlock(const std::string& place, const std::string& test) {
        openBlocks_.push_back({place, test});
        writeCode(ScriptCode::BlockBegin);
        afterBegin_ = true;
    }

    void closeBlock(const std::string& place) {
        if (openBlocks_.empty()) throw BakeError(place, "there is no block to close");
        closedTest_ = openBlocks_.back().test;
        openBlocks_.pop_back();
        if (table_) {
            for (; entriesLeft_ > 0; --entriesLeft_) writeFields(*table_, {place});
            table_ = nullptr;
        } else {
            writeCode(ScriptCode::BlockEnd);
        }
        endCommand();
    }

    void beginList() {
        list_.emplace();
        ++serial_;
    }

    /// A section opens with a note, because a restarted or newly selected list passes over its first command.
    void beginSection(const std::string& place, const std::string& title) {
        if (!list_) beginList();
        endSection();
        ++serial_;
        const bool first = list_->sections++ == 0;
        list_->inSection = true;
        writeFiller();
        readCommand({.place = place, .words = {"note"}, .text = first && title.empty() ? list_->title : title});
    }

    void endSection() {
        if (!openBlocks_.empty()) throw BakeError(openBlocks_.back().place, "this block is never closed");
        if (std::exchange(list_->inSection, false)) writeCode(ScriptCode::BlockEnd);
    }

    void endList() {
        endChoice();
        if (!list_) return;
        endSection();
        Bytes body = list_->out.bytes();
        for (const Jump& jump : list_->jumps) {
            if (!list_->labels.contains(jump.label))
                throw BakeError(jump.place, fmt::format("this list has no label \"{}\"", jump.label));
            DMemoryWriter serial;
            serial.writeInt(list_->labels.at(jump.label));
            body.replace(jump.offset, serial.bytes().size(), serial.bytes());
        }
        DMemoryWriter list;
        list.writeShort(list_->sections);
        lists_.push_back(list.bytes() + body);
    }

    void writeCode(ScriptCode code) {
        list_->out.writeShort(static_cast<int16_t>(code));
        ++serial_;
    }
    void writeFiller() { list_->out.writeBytes(std::string(scene_file::kFillerBytes, '\0')); }
    void endCommand() {
        if (std::exchange(afterBegin_, false)) writeFiller();
    }

    const SceneNames& names_;
    const TextFit* fit_;
    std::vector<Reference> references_;
    std::vector<std::string> warnings_;
    std::vector<Bytes> lists_;
    std::optional<List> list_;
    /// Where each open block began, and the test that guards it.
    struct OpenBlock {
        std::string place, test;
    };
    std::vector<OpenBlock> openBlocks_;
    std::string closedTest_;                ///< the test of the block that closed last
    const CommandLayout* table_ = nullptr;  ///< the command whose entries are being read
    int entriesLeft_ = 0;
    std::optional<int> battleMap_;  ///< the number of the map that "background" chose
    /// The last `choice` of the list, with the lines that its cases answer (-1 for one that a variable gives).
    struct Choice {
        std::string place;
        std::vector<std::string> lines;
        std::set<int> cases{};
    };
    std::optional<Choice> choice_;
    std::map<std::pair<ScriptCode, std::string>, std::string> standing_;  ///< each general of a side, and his line
    std::map<std::pair<int, int>, std::string> cells_;                    ///< each cell taken, and the line
    int serial_ = -1;
    bool afterBegin_ = false;
};

/// The game reads the story of scene N from R_NN and its battle from S_NN, with two digits or more: a file named
/// otherwise would be baked for nothing, and the game would go on as if the scene had no story or no battle.
void requireTheGamesName(const fs::path& file) {
    const std::string stem = file.stem().string(), place = file.string() + ":1";
    if (stem.size() < 3 || (stem[0] != 'R' && stem[0] != 'S') || stem[1] != '_')
        throw BakeError(place,
                        "the game reads only R_NN.scene, the story of scene NN, and S_NN.scene, its battle, "
                        "NN in two digits or more");
    int number = -1;
    const std::string digits = stem.substr(2);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    const bool whole = error == std::errc{} && end == digits.data() + digits.size() && number >= 0;
    const std::string wanted = whole ? fmt::format("{}_{:02}", stem[0], number) : "";
    if (wanted.empty())
        throw BakeError(place, fmt::format("\"{}\" is not the number of a scene: name the file R_NN.scene or "
                                           "S_NN.scene, NN in two digits or more",
                                           digits));
    if (stem != wanted)
        throw BakeError(place, fmt::format("the game reads the {} of scene {} from {}.scene, and never from {}.scene: "
                                           "rename the file",
                                           stem[0] == 'R' ? "story" : "battle", number, wanted, stem));
}

/// The "type" of each scene's stage row: the row with "gkid" N + 1 heads the battle of scene N.
std::map<int, int> stageTypes(const fs::path& table) {
    std::map<int, int> types;
    if (!fs::exists(table)) return types;
    for (const auto& row : parseJson(table))
        if (row.is_object()) types[row.value("gkid", 0) - 1] = row.value("type", 0);
    return types;
}

/// The game shows a byte that is not UTF-8 as "\uFFFD", so a scene saved in another encoding shows its letters so.
void requireUtf8(std::string_view text, const fs::path& file) {
    int line = 1;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const int length = byte < 0x80                   ? 1
                           : byte >= 0xC2 && byte < 0xE0 ? 2
                           : byte >= 0xE0 && byte < 0xF0 ? 3
                           : byte >= 0xF0 && byte < 0xF5 ? 4
                                                         : 0;
        bool whole = length > 0 && at + length <= text.size();
        for (int next = 1; whole && next < length; ++next) whole = (text[at + next] & 0xC0) == 0x80;
        if (!whole)
            throw BakeError(fmt::format("{}:{}", file.string(), line),
                            fmt::format("the byte 0x{:02X} is not UTF-8, and the game would show it as \"\uFFFD\": "
                                        "save the file as UTF-8",
                                        byte));
        line += text[at] == '\n';
        at += static_cast<std::size_t>(length);
    }
}

/// A story of a chapter whose battle follows it shows the menu, or a free walk that offers it, where the player shops,
/// saves and chooses who marches; without one the game goes from its last list straight into the battle. A challenge
/// may mean to.
std::vector<std::string> missingMenuWarnings(const ReadScenes& scenes, const std::map<int, int>& stageTypes) {
    std::vector<std::string> warnings;
    for (const auto& [file, statements] : scenes) {
        const std::string stem = file.stem().string();
        if (!stem.starts_with("R_")) continue;
        const int scene = sceneNumber(stem.substr(2), file.string());
        const auto type = stageTypes.find(scene);
        if (type == stageTypes.end() || type->second != kChapterStage ||
            !scenes.contains(file.parent_path() / fmt::format("S_{}.scene", stem.substr(2))))
            continue;
        // A free walk offers the menu too.
        const bool offersMenu = std::ranges::any_of(statements, [](const Statement& statement) {
            const std::string command = commandOf(statement);
            if (command != "menu" && command != "free-walk") return false;
            const auto arguments = argumentsOf(statement);
            return arguments &&
                   (command == "menu" ? !arguments->is("visible", "no") : !arguments->is("general", "none"));
        });
        if (!offersMenu)
            warnings.push_back(fmt::format(
                "{}: this story shows no menu, so the game would go from its last list straight into the battle of "
                "scene {}, without the shop, the saves or the sortie: end it with a list that has menu, as a "
                "chapter's story does",
                statements.front().place, scene));
    }
    return warnings;
}

/// A story goes on to the battle of its own number, or to one that its `scene battle:N` names.
bool goesToABattle(const std::vector<Statement>& story, const fs::path& file, const std::vector<fs::path>& files) {
    if (std::ranges::count(files, file.parent_path() / ("S_" + file.stem().string().substr(2) + ".scene"))) return true;
    return std::ranges::any_of(story, [](const Statement& statement) {
        const auto scene = commandOf(statement) == "scene" ? argumentsOf(statement) : std::nullopt;
        return scene && scene->word("to").value_or("").starts_with("battle:");
    });
}

/// The game's constant "CHALLENGE_GQ_START", the scene whose story the challenges begin with.
std::optional<int> challengeStart(const fs::path& tables) {
    const fs::path constants = tables / "const.json";
    if (!fs::exists(constants)) return std::nullopt;
    const nlohmann::json table = parseJson(constants);
    if (!table.is_array() || table.empty() || !table[0].is_object()) return std::nullopt;
    const nlohmann::json& start = table[0].value("CHALLENGE_GQ_START", nlohmann::json());
    return start.is_number_integer() ? std::optional<int>(start.get<int>()) : std::nullopt;
}

/// The scenes that the game enters away from the story's road: the challenges' hall, and the scene of each decisive
/// battle (its "gk_id" of juezhan_main, from 1), which the decisive battles' screen plays as a story of its own.
std::vector<int> scenesAwayFromTheRoad(const fs::path& tables) {
    std::vector<int> scenes;
    if (const auto hall = challengeStart(tables)) scenes.push_back(*hall);
    const fs::path decisive = tables / "juezhan_main.json";
    if (!fs::exists(decisive)) return scenes;
    const nlohmann::json rows = parseJson(decisive);
    if (!rows.is_array()) return scenes;
    for (const nlohmann::json& row : rows)
        if (row.is_object() && row.value("gk_id", nlohmann::json()).is_number_integer())
            scenes.push_back(row["gk_id"].get<int>() - 1);
    return scenes;
}

/// The game's constant "BATTLE_INFO_STYLE", which widens the plate's counter.
int battleInfoStyle(const fs::path& tables) {
    const fs::path constants = tables / "const.json";
    if (!fs::exists(constants)) return 0;
    const nlohmann::json table = parseJson(constants);
    return table.is_array() && !table.empty() && table[0].is_object() ? table[0].value("BATTLE_INFO_STYLE", 0) : 0;
}

/// A stage's name heads its battle on a plate of fixed width, with the round counter after it.
std::vector<std::string> stageTitleWarnings(const ReadScenes& scenes, const fs::path& tables, const TextFit& fit) {
    const fs::path stages = tables / "dic_gk.json";
    if (!fs::exists(stages)) return {};
    const nlohmann::json rows = parseJson(stages);
    const Bytes text = readText(stages);
    const int style = battleInfoStyle(tables);
    std::vector<std::string> warnings;
    for (const auto& [file, statements] : scenes) {
        const std::string stem = file.stem().string();
        if (!stem.starts_with("S_")) continue;
        const auto row = static_cast<std::size_t>(sceneNumber(stem.substr(2), file.string()));
        if (!rows.is_array() || row >= rows.size() || !rows[row].is_object() ||
            !rows[row].value("gkname", nlohmann::json()).is_string())
            continue;
        const std::string name = rows[row]["gkname"].get<std::string>();
        int rounds = kDefaultRounds;
        for (const Statement& statement : statements)
            if (const auto battle = commandOf(statement) == "battle" ? argumentsOf(statement) : std::nullopt)
                if (const auto given = battle->word("rounds")) rounds = std::atoi(given->c_str());
        const std::size_t at = text.find(nlohmann::json(name).dump());
        if (auto warning = fit.titleWarning(
                name, rounds, style,
                fmt::format("{}: row {}, \"gkname\"", placeAt(stages, text, std::ptrdiff_t(at)), row + 1)))
            warnings.push_back(std::move(*warning));
    }
    return warnings;
}

}  // namespace

Scene assembleScene(std::string_view source, const std::string& file, const SceneNames& names, const TextFit* fit) {
    return assembleStatements(readStatements(source, file), file, names, fit);
}

Scene assembleStatements(const std::vector<Statement>& statements, const std::string& file, const SceneNames& names,
                         const TextFit* fit) {
    Scene scene = Assembler(names, fit).assemble(statements);
    std::ranges::move(loopWarnings(statements), std::back_inserter(scene.warnings));
    if (fs::path(file).stem().string().starts_with("S_")) {
        std::ranges::move(eventSectionWarnings(statements), std::back_inserter(scene.warnings));
        std::ranges::move(hiddenUnitWarnings(statements), std::back_inserter(scene.warnings));
    }
    return scene;
}

void planScenes(Plan& plan) {
    const auto files = filesUnder(plan.sample.source / "scenes", ".scene");
    if (files.empty()) return;
    const SceneNames names(plan.sample.source / "json");
    const TextFit fit(plan.shared.source / "layouts");
    // The stories bake once for every variant, and are walked as the game of each variant runs them.
    std::set<bool> sceneEnds;
    std::map<bool, std::vector<std::string>> variantsByEnd;
    for (const Variant& variant : loadVariants(plan)) {
        sceneEnds.insert(variant.sceneEnd);
        variantsByEnd[variant.sceneEnd].push_back(variant.name);
    }
    // A stop that holds only where the story's end ends its list, or only where it does not, names the variants that
    // it holds in: the author of another variant's game plays it through.
    const auto underEachEnd = [&](const auto& check) {
        std::map<bool, std::pair<std::string, std::exception_ptr>> stops;
        for (const bool sceneEnd : sceneEnds) try {
                check(sceneEnd);
            } catch (const BakeError& error) {
                stops.try_emplace(sceneEnd, error.what(), std::current_exception());
            }
        if (stops.empty()) return;
        if (stops.size() == sceneEnds.size()) std::rethrow_exception(stops.begin()->second.second);
        const bool sceneEnd = stops.begin()->first;
        const std::string& stop = stops.begin()->second.first;
        throw BakeError(stop, fmt::format("so it stands only in the variants whose const.json {} D_SCENE_END, where a "
                                          "story's end {}: {}",
                                          sceneEnd ? "sets" : "leaves unset",
                                          sceneEnd ? "ends its list" : "lets the list run on past it",
                                          fmt::join(variantsByEnd[sceneEnd], ", ")));
    };
    const auto warnOnce = [&](std::vector<std::string> warnings) {
        for (std::string& warning : warnings)
            if (std::ranges::find(plan.warnings, warning) == plan.warnings.end())
                plan.warnings.push_back(std::move(warning));
    };
    ReadScenes scenes;
    for (const fs::path& file : files) {
        requireTheGamesName(file);
        // S_07.scene is the battle of scene 7; its row of the stage table gives the name that heads it.
        const std::string stem = file.stem().string();
        if (stem.starts_with("S_") && !names.hasStage(sceneNumber(stem.substr(2), file.string())))
            throw BakeError(file.string() + ":1",
                            fmt::format("this battle has no stage row: json/dic_gk.json needs a row with \"gkid\": {}",
                                        sceneNumber(stem.substr(2), file.string()) + 1));
        const Bytes text = readLinedText(file);
        requireUtf8(text, file);
        std::vector<Statement> statements = readStatements(text, file.string());
        if (statements.empty())
            throw BakeError(file.string() + ":1",
                            stem.starts_with("R_")
                                ? "this story holds no command, and the game would go from the scene before straight "
                                  "into its battle, without story, shop or sortie: write the story"
                                : "this battle holds no command, and the game would have no battle to fight: write "
                                  "its opening, with background map=N and its units");
        Scene scene = assembleStatements(statements, file.string(), names, &fit);
        std::ranges::move(scene.references, std::back_inserter(plan.references));
        std::ranges::move(scene.warnings, std::back_inserter(plan.warnings));
        if (stem.starts_with("S_")) {
            std::ranges::move(battleEndWarnings(statements, names), std::back_inserter(plan.warnings));
            std::ranges::move(roundLimitWarnings(statements), std::back_inserter(plan.warnings));
        } else {
            std::ranges::move(freeWalkWarnings(statements), std::back_inserter(plan.warnings));
            std::ranges::move(walkReplayWarnings(statements), std::back_inserter(plan.warnings));
            for (const bool sceneEnd : sceneEnds) warnOnce(unheardClickWarnings(statements, sceneEnd));
            std::ranges::move(offStageClickWarnings(statements), std::back_inserter(plan.warnings));
            std::ranges::move(seatWarnings(statements, goesToABattle(statements, file, files)),
                              std::back_inserter(plan.warnings));
        }
        scenes.emplace(file, std::move(statements));
        plan.addBytes(file.string(), plan.sample.output("Scenes/" + file.stem().string() + ".eex_new"), scene.bytes);
    }
    for (const auto& [file, statements] : scenes) {
        const std::string stem = file.stem().string();
        if (!stem.starts_with("S_")) continue;
        const auto story = scenes.find(file.parent_path() / ("R_" + stem.substr(2) + ".scene"));
        std::ranges::move(unplacedSeatWarnings(statements, story == scenes.end() ? nullptr : &story->second),
                          std::back_inserter(plan.warnings));
    }
    const auto flagsSet = flagsThatScenesSet(scenes);
    const auto counts = variablesThatScenesCount(scenes);
    const auto heldAsACount = itemsHeldAsACount(plan.sample.source / "json/dic_item.json");
    const auto heldAsPieces = itemsHeldAsPieces(plan.sample.source / "json/dic_item.json");
    const std::map<int, int> types = stageTypes(plan.sample.source / "json/dic_gk.json");
    // The stories where the game's own variables may stand set; scenes whose roads cannot be read are told of below,
    // by the check of the roads.
    std::set<int> away;
    try {
        away = storiesReachedFrom(files, types, scenesAwayFromTheRoad(plan.sample.source / "json"));
    } catch (const BakeError&) {
    }
    for (const auto& [file, statements] : scenes)
        if (file.stem().string().starts_with("R_")) {
            underEachEnd([&](bool sceneEnd) {
                requireWalksThatBegin(statements, flagsSet, sceneEnd);
                requireAMarchThatLeavesTheMenu(statements, flagsSet, sceneEnd);
            });
            const bool awayFromTheRoad = away.contains(sceneNumber(file.stem().string().substr(2), file.string()));
            std::ranges::move(uncountedVariableWarnings(statements, counts, awayFromTheRoad),
                              std::back_inserter(plan.warnings));
            std::ranges::move(neverPassingChanceWarnings(statements), std::back_inserter(plan.warnings));
            std::ranges::move(gearCountOfAConsumableWarnings(statements, heldAsACount),
                              std::back_inserter(plan.warnings));
            std::ranges::move(consumableCountOfGearWarnings(statements, heldAsPieces),
                              std::back_inserter(plan.warnings));
        }
    underEachEnd([&](bool sceneEnd) { requireRoads(files, types, sceneEnd); });
    requireStageKinds(files, plan.sample.source / "json/dic_gk.json", challengeStart(plan.sample.source / "json"));
    const Armies armies(scenes, names);
    requireOneSide(armies, names);
    requireDuellersInTheBattle(armies, names);
    std::ranges::move(challengeWarnings(plan.sample.source / "json", types, armies), std::back_inserter(plan.warnings));
    requireBattleRewards(plan.sample.source / "json", types, files);
    // After the roads, as a battle that the story cannot reach is told of as such first.
    for (const auto& [file, statements] : scenes)
        if (file.stem().string().starts_with("S_")) requireAWayToWin(statements, file.string());
    std::ranges::move(unsetFlagWarnings(files), std::back_inserter(plan.warnings));
    std::ranges::move(clearedFlagWarnings(files), std::back_inserter(plan.warnings));
    for (const bool sceneEnd : sceneEnds) warnOnce(chapterOrderWarnings(files, types, sceneEnd));
    std::ranges::move(flagRoundWarnings(scenes, types), std::back_inserter(plan.warnings));
    std::ranges::move(flagAcrossABattleWarnings(scenes, types), std::back_inserter(plan.warnings));
    std::ranges::move(missingMenuWarnings(scenes, types), std::back_inserter(plan.warnings));
    std::ranges::move(stageTitleWarnings(scenes, plan.sample.source / "json", fit), std::back_inserter(plan.warnings));
}

}  // namespace bake
