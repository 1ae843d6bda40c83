#include <fmt/format.h>
#include <gmock/gmock.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "bake/scene/Layouts.h"
#include "bake/scene/Loops.h"
#include "bake/scene/Statements.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "core/DMemoryWriter.h"
#include "platform/engine/system/Log.h"
#include "scenes/RedeScreen.h"
#include "script/CommandRegistry.h"
#include "script/ScriptHandler.h"
#include "script/format/CommandLayouts.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/OnlineWorld.h"
#include "support/Scenes.h"
#include "ui/common/ComformScreenController.h"

namespace {

using support::assemble;
using support::runScript;

class RunnerTest : public support::OnlineWorld {
protected:
    RunnerTest() {
        history->InitHistory();
        history->setSetting(Setting::ShowSpeed, Speed::Slow);
    }

    /// Text that adds a digit to variable 1, which so records the path taken.
    static std::string mark(int digit) { return fmt::format("var 1 10 op=multiply\nvar 1 {} op=add\n", digit); }
    static int path() { return std::exchange(history->var(1), 0); }
};

TEST_F(RunnerTest, NestedTestsPickTheirBranches) {
    const std::string scene = "if var-is 2 5 is=at-least {\n" + mark(1) + "if flags on=7 {\n" + mark(2) + "} else {\n" +
                              mark(3) + "}\n note \"between\"\n" + mark(4) + "} else {\n" + mark(5) + "}\n" + mark(6);
    for (const auto& [level, flag, expected] : {std::tuple{5, true, 1246}, {5, false, 1346}, {4, true, 56}}) {
        history->var(2) = level;
        history->boolVar(7) = flag;
        // Skipped else blocks leak levels; enough runs pass the end of the stack.
        ScriptHandler runner;
        ASSERT_TRUE(runner.DecodeScenes(assemble(scene), true));
        for (int run = 0; run < Script::kTestLevels; ++run) {
            runner.SetScriptList(0);
            ASSERT_FALSE(runner.RunScript());
            ASSERT_EQ(path(), expected);
        }
    }
}

TEST_F(RunnerTest, NestedTestsOnItemsAndLevels) {
    const std::string scene = "if items 1 of=gear {\n" + mark(1) + "if general-is aren-holt level 3 {\n" + mark(2) +
                              "} else {\n" + mark(3) + "}\n} else {\n" + mark(4) + "}\n" + mark(5);
    for (const auto& [armed, level, expected] : {std::tuple{true, 5, 125}, {true, 1, 135}, {false, 5, 45}}) {
        history->goods.clear();
        if (armed) runScript("give iron-sword");
        history->actor(support::sample::kAren)->SetActorLv(level);
        runScript(scene);
        EXPECT_EQ(path(), expected) << armed << " " << level;
    }
}

TEST_F(RunnerTest, JumpsWaitsAndCases) {
    EXPECT_EQ(runScript("label again\nvar 1 1 op=add\nwait 4\nif var-is 1 3 is=below {\ngoto again\n}"), 12);
    EXPECT_EQ(path(), 3);

    Chess::getInstance()->choiceAnswers = {2, 2, 2};
    runScript("case 1 {\n" + mark(1) + "}\ncase 2 {\n" + mark(2) + "}\ncase 3 {\n" + mark(3) + "}\ncase 2 {\n" +
              mark(4) + "}");
    EXPECT_EQ(path(), 2);
}

TEST_F(RunnerTest, SectionModeRunsTheLastSectionFirstAndStartsOverAfterATrigger) {
    const std::string scene =
        "section\n" + mark(1) + "section\nflags off=1\nset-flag 1\n" + mark(2) + "section\nvar-is 0 0\n" + mark(3);
    runScript(scene);
    EXPECT_EQ(path(), 123);

    modConst->EDITION_SECTION_MODE = 1;
    history->boolVar(1) = false;
    runScript(scene);
    EXPECT_EQ(path(), 3231);
}

TEST_F(RunnerTest, AStoryWalksItsListsAndChangesScene) {
    putStory(7, "list\nchapter \"One\"\nlist\nlist\n" + mark(1) + "scene story:8\n" + mark(9));
    putStory(8, mark(2) + "scene story:9\n" + mark(9));
    // Whatever the sample holds there: a chapter of its own may take the number.
    putFile(ScriptHandler::sceneFileName('R', 9), "");
    RedeScreen screen;
    screen.script.LoadRFile(7);

    for (int tick = 0; tick < 100; ++tick) ASSERT_TRUE(screen.script.RunRScript(&screen));
    EXPECT_EQ(screen.chapterName, "One");
    EXPECT_TRUE(screen.script.RunRScript(&screen));
    EXPECT_FALSE(screen.chapterName);
    EXPECT_EQ(history->r_script_index, 1);
    EXPECT_TRUE(screen.script.RunRScript(&screen)) << "an empty list counts as ended";

    EXPECT_FALSE(screen.script.RunRScript(&screen)) << "scene 9 has no story";
    EXPECT_EQ(path(), 12);
    EXPECT_EQ(history->game_scene, 9);
    EXPECT_FALSE(screen.script.RunRScript(&screen));
}

// A list that loops without a command that waits stops within its tick, with a warning that names where, and the
// story or the battle goes on.
TEST_F(RunnerTest, AListThatLoopsWithoutWaitingStopsAndTheGameGoesOn) {
    std::vector<std::string> warnings;
    engine::log::setListener([&](engine::log::Level level, const std::string& line) {
        if (level == engine::log::Level::Warning) warnings.push_back(line);
    });
    const std::string loop = "label again\nvar 700 1 op=add\ngoto again\n";
    putStory(7, "list\n" + mark(1) + "list\n" + loop + mark(9) + "list\n" + mark(2));
    RedeScreen screen;
    screen.script.LoadRFile(7);
    EXPECT_TRUE(screen.script.RunRScript(&screen));
    // The list stops within the tick at its bound of commands, which the count of its additions shows.
    EXPECT_TRUE(screen.script.RunRScript(&screen));
    EXPECT_FALSE(screen.script.RunRScript(&screen));
    EXPECT_EQ(path(), 12);
    EXPECT_EQ(history->var(700), ScriptHandler::kMostCommandsInATick / 2);
    EXPECT_THAT(warnings,
                testing::ElementsAre(testing::AllOf(
                    testing::HasSubstr("Scenes/R_07.eex_new: its list 2 has run 100000 commands in this tick"),
                    testing::HasSubstr("stops at its goto: it loops"))));

    putBattle(12, "list\nwait 1\nlist\n" + mark(3) + loop + mark(9));
    ScriptHandler runner;
    ASSERT_TRUE(runner.LoadSFile(12));
    runner.SetScriptList(ScriptHandler::kEventList);
    EXPECT_FALSE(runner.RunScript());
    EXPECT_EQ(path(), 3);
    EXPECT_THAT(warnings.back(), testing::HasSubstr("Scenes/S_12.eex_new: its list 2 has run"));
    runner.SetScriptList(ScriptHandler::kEventList);
    EXPECT_FALSE(runner.RunScript()) << "the list runs again when it is next due";
    EXPECT_EQ(path(), 3);
    engine::log::setListener({});
}

// A loop that a count lets go runs within its tick as far as the game's bound of commands, and the bake warns of the
// one whose count runs past it: the game stops it there, short of its count, and goes on. Without a var that sets it
// first, the count starts from what the variable holds, 0 in a new game, and stops alike.
TEST_F(RunnerTest, ALoopThatCountsPastTheBoundStopsAsTheBakeWarns) {
    const struct {
        int count;
        bool stops;
    } cases[] = {{1000, false}, {20000, false}, {50000, true}, {1000000, true}};
    for (const auto& [count, stops] : cases)
        for (const char* start : {"var 700 0\n", ""}) {
            SCOPED_TRACE(fmt::format("{} {}", count, start));
            history->var(700) = 0;
            const std::string story =
                fmt::format("list\n{}label again\nvar 700 1 op=add\nif var-is 700 {} is=below {{\ngoto again\n}}\n{}",
                            start, count, mark(1));
            const auto warnings = bake::loopWarnings(bake::readStatements(story, "R_07.scene"));
            EXPECT_EQ(!warnings.empty(), stops);
            if (stops) {
                EXPECT_THAT(warnings, testing::ElementsAre(testing::HasSubstr("as variable 700 counts by 1 from 0")));
            }
            putStory(7, story);
            RedeScreen screen;
            screen.script.LoadRFile(7);
            while (screen.script.RunRScript(&screen)) {
            }
            EXPECT_EQ(history->var(700) < count, stops) << history->var(700);
            EXPECT_EQ(path(), stops ? 0 : 1) << "the list goes on after the loop only where it ended";
        }
}

// What the commands' declarations call instant is done on its first run, in a story and in a battle, so that the bake
// warns of a loop through them alone rightly: none of them holds its list. One instant on a map is done at once on a
// stage that shows a map or a background, as a battle's and a drawn story's do, and waits one tick on a bare stage.
TEST_F(RunnerTest, EveryCommandDeclaredInstantIsDoneAtOnce) {
    int instant = 0;
    for (const int background : {1, -1}) {
        history->bg_id = background;
        const char* stage = background == -1 ? " on a bare stage" : " on a drawn stage";
        params::forEachCommand([&](ScriptCode code, std::string_view name, params::Role, params::Pace pace,
                                   const auto&) {
            if (pace == params::Pace::Holds) return;
            ++instant;
            const bool waitsATick = pace == params::Pace::InstantOnAMap && background == -1;
            for (const bool inStory : {true, false}) {
                const auto command = CommandRegistry::create(code);
                if (!command) continue;  // an unused code, which the game passes over
                RedeScreen screen;
                const auto run = [&] { return inStory ? command->HandleRScript(&screen) : command->HandleScript(); };
                const char* where = inStory ? " in a story" : " in a battle";
                if (waitsATick) {
                    EXPECT_EQ(run(), 1) << name << where << stage;
                }
                EXPECT_LE(run(), Script::kDone) << name << where << stage;
            }
        });
    }
    EXPECT_GT(instant, 0);
}

// A story whose list the game stops at a loop goes on from there, and where that leads it to a battle that the scene
// lacks, the player reads of the loop and where it stands, through the strings table, not that a file is damaged.
TEST_F(RunnerTest, AStoryThatLoopsIntoAMissingBattleIsToldOfTheLoop) {
    constexpr int kPassage = 41;  // a scene with no battle, beyond the sample's
    ASSERT_FALSE(ChessReadFile(ScriptHandler::sceneFileName('S', kPassage)));
    // The place is named as the author's file shows it: the list by its number and title, the goto among those of
    // its list, which the file does not number.
    const std::string camp = checkedFormat(LL("script_list_named"), 2, "Camp");
    const struct {
        std::string story, list, at;
    } loops[] = {
        {"list\nlabel again\nturn aren-holt facing=up\ngoto again\nscene story:1\n",
         checkedFormat(LL("script_list"), 1), LL("script_loop_goto")},
        {"list\nlist \"Camp\"\nlabel again\nvar 700 1 op=add\ngoto again\nscene story:1\n", camp,
         LL("script_loop_goto")},
        {"list\nlist \"Camp\"\ngoto on\nlabel on\nlabel again\nset-flag 300\ngoto again\nscene story:1\n", camp,
         checkedFormat(LL("script_loop_goto_of"), 2, 2)},
    };
    for (const auto& [story, list, at] : loops) {
        putStory(kPassage, story);
        RedeScreen screen;
        screen.script.LoadRFile(kPassage);
        while (screen.script.RunRScript(&screen)) {
        }
        ScriptHandler battle;
        EXPECT_FALSE(battle.LoadSFile(kPassage));
        EXPECT_EQ(ComformScreenController::getInstance()->getMessage(),
                  checkedFormat(LL("script_loops_without_end"), fmt::format("R_{}.scene", kPassage), list, at))
            << story;
    }
    // A battle that is missing after a story that ran as written is a missing file.
    putStory(kPassage, "list\nvar 700 1\n");
    RedeScreen screen;
    screen.script.LoadRFile(kPassage);
    screen.script.RunRScript(&screen);
    ScriptHandler battle;
    EXPECT_FALSE(battle.LoadSFile(kPassage));
    EXPECT_THAT(ComformScreenController::getInstance()->getMessage(), testing::HasSubstr("File PARA error"));
}

// A story with no battle where the hub comes to stand for the player in a walk, with nothing ahead that leads to
// another scene or the ending: the player reads the scene and the list where it stands, at once, where he would
// otherwise stand for good with only Load leading out. A way on ahead, a battle of the scene or the challenges, whose
// menu leads back by its Return, tell nothing. The menu's rest is played in the hub's tests, as the menu needs the bar.
TEST_F(RunnerTest, AWalkWithNowhereToGoTellsWhereItStands) {
    constexpr int kPassage = 41;  // a scene with no battle, beyond the sample's
    ASSERT_FALSE(ChessReadFile(ScriptHandler::sceneFileName('S', kPassage)));
    const std::string walk =
        "list\nappear maeli 70 75\nlist \"Camp\"\nif flags off=1 {\nset-flag 1\nfree-walk aren-holt\n}\n";
    const struct {
        const char* name;
        std::string story;
        int scene = kPassage;
        bool told = false;
        bool inChallenge = false;
    } cases[] = {
        {"a click that ends the walk, and nothing after",
         walk + "if clicked maeli {\nsay maeli \"Rest.\"\nfree-walk none\n}\n", kPassage, true},
        {"no click that leads out", walk + "if clicked maeli {\nsay maeli \"Rest.\"\n}\n", kPassage, true},
        {"a click that leads on", walk + "if clicked maeli {\nfree-walk none\nscene story:1\n}\n"},
        {"a list after it that ends the game", walk + "if clicked maeli {\nfree-walk none\n}\nlist\nending\n"},
        {"a scene with a battle", walk, 0},
        {"the challenges", walk, kPassage, false, true},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.name);
        history->InitHistory();
        history->game_scene = shape.scene;
        history->var(Var::InChallenge) = shape.inChallenge ? 1 : 0;
        putStory(shape.scene, shape.story);
        ComformScreenController* dialog = ComformScreenController::getInstance();
        dialog->show(false);
        RedeScreen screen;
        screen.script.LoadRFile(shape.scene);
        for (int run = 0; run < 10 && screen.script.RunRScript(&screen); ++run) {
        }
        ASSERT_EQ(screen.state, RedeScreen::State::Free) << "the walk is on";
        EXPECT_EQ(dialog->isShown(), shape.told);
        if (shape.told) {
            EXPECT_EQ(dialog->getMessage(),
                      checkedFormat(LL("script_nowhere_to_go"), fmt::format("R_{}.scene", kPassage),
                                    checkedFormat(LL("script_list_named"), 2, "Camp")));
        }
    }
    ComformScreenController::getInstance()->show(false);
    history->InitHistory();
}

TEST_F(RunnerTest, ACutOrGarbledFileIsRefusedWhole) {
    const std::string file = assemble("list\nnote \"text\"\nif flags on=1,2 {\nwait 3\n}\nlist\nbattle-chosen");
    ScriptHandler runner;
    for (std::size_t length = 0; length < file.size(); ++length) {
        const std::vector<char> cut(file.begin(), file.begin() + length);
        EXPECT_FALSE(runner.DecodeScenes({cut.data(), cut.size()}, true)) << length;
    }
    EXPECT_TRUE(runner.lists.empty());
    EXPECT_EQ(history->r_script_index, -1);
    ASSERT_TRUE(runner.DecodeScenes(file, true));
    EXPECT_EQ(history->r_script_index, 1);

    for (std::size_t at = 0; at < file.size(); ++at) {
        std::string garbled = file;
        garbled[at] = '\xff';
        runner.DecodeScenes(garbled, true);
    }
}

TEST_F(RunnerTest, ACutStoryIsRefusedWithAMessage) {
    const std::string file = assemble("info \"text\"");
    putFile(ScriptHandler::sceneFileName('R', 6), file.substr(0, file.size() - 3));
    RedeScreen screen;
    screen.script.LoadRFile(6);
    EXPECT_FALSE(screen.script.RunRScript(&screen));
    EXPECT_TRUE(ComformScreenController::getInstance()->isShown());
    EXPECT_THAT(ComformScreenController::getInstance()->getMessage(), testing::HasSubstr("File PARA error"));
}

TEST_F(RunnerTest, AMissingBattleHaltsPlay) {
    ScriptHandler runner;
    Chess::getInstance()->isDataValid = true;
    putBattle(12, "wait 1");
    EXPECT_TRUE(runner.LoadSFile(12));
    EXPECT_TRUE(Chess::getInstance()->isDataValid);
    EXPECT_FALSE(runner.LoadSFile(77));
    EXPECT_FALSE(Chess::getInstance()->isDataValid);
}

TEST_F(RunnerTest, EveryCommandDecodesAndItsRecordReadsBack) {
    for (const bake::CommandLayout& layout : bake::commandLayouts()) {
        std::string text(layout.name);
        if (!ScriptHandler::getScriptByCmd(static_cast<int16_t>(layout.code))) {
            // Only the codes that the scene language keeps unused have no class.
            EXPECT_TRUE(text.starts_with("unused-")) << text << " has a layout but no registered class";
            continue;
        }
        int value = 0;
        if (layout.entries > 0) text += " {\nunit";
        for (const auto& field : layout.fields)
            text +=
                field.form == bake::FieldLayout::Form::Text ? " \"text\"" : fmt::format(" {}=@{}", field.name, ++value);
        if (layout.entries > 0) text += "\n}";
        SCOPED_TRACE(text);

        ScriptHandler runner;
        ASSERT_TRUE(runner.DecodeScenes(assemble(text + "\nwait 1"), true));
        Script& command = *runner.lists[0]->at(1);
        EXPECT_EQ(command.code, layout.code);
        EXPECT_EQ(runner.lists[0]->at(2)->code, ScriptCode::DelaySet);

        const auto rebuilt = support::replayed(command);
        ASSERT_TRUE(rebuilt);
        DMemoryWriter first, second;
        command.saveScript(&first);
        rebuilt->saveScript(&second);
        EXPECT_EQ(first.bytes(), second.bytes());
    }

    DMemoryWriter record;
    support::command("set-flag* flag=3 flagMode=var value=7")->saveScript(&record);
    EXPECT_EQ(record.bytes(), std::string("\x83\0\4\0\3\0\0\0\7\0", 10));
}

}  // namespace
