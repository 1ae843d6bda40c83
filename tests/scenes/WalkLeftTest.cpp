// A free walk ends where the story that began it is left for another: the next story's opening plays once, what it
// gives is given once however often the player taps, and its own walk hears his clicks, in the running game and in the
// game started anew as its own program on a save made in the walk, which the player loads and leaves by his taps. A
// walk that an end moved on rests for a click in a save as it does live.
#include <fmt/format.h>

#include <filesystem>

#include "StoryGame.h"
#include "bake/scene/Statements.h"
#include "bake/scene/StoryWays.h"
#include "support/GameProcess.h"
#include "ui/account/saves/SlotActions.h"

namespace {

namespace fs = std::filesystem;

using State = RedeScreen::State;

/// How the camp's walk, a click on Corwen, leads into the keep's story.
struct Road {
    const char* name;
    std::string camp;
    /// Clicks on Corwen in the camp before the keep's story begins.
    int clicksToLeave;
};

/// Where Corwen stands, in the camp and in the keep: clear of every variant's menu bar, which a game that the test
/// cannot reach into shows.
constexpr DPoint kCorwen{80, 58};

/// The keep: its opening gives Dawnbrand (item 11) and says a line, and its own walk pays 5 for a click on Corwen and
/// sets variable 4001 to 1 where the bag then holds `dawnbrands` of them, to 0 where it holds another count, for a game
/// that the test cannot reach into.
std::string keepWith(int dawnbrands) {
    return fmt::format(R"(list "Cinder Keep"
    clear-stage
    background floor=42
    give dawnbrand
    say aren-holt "The keep's blade."
list "The keep's camp"
    if flags off=2 {{
        set-flag 2
        appear aren-holt 45 64
        appear corwen {} {}
        free-walk aren-holt
    }}
    if clicked corwen {{
        purse value=5
        var 4001 0
        if items 11 value={} of=gear is=equal {{
            var 4001 1
        }}
    }}
)",
                       kCorwen.x, kCorwen.y, dawnbrands);
}

/// The camp's opening, a walk of Aren alone with Corwen standing by, whose clicks follow it.
const std::string kCamp = fmt::format(R"(list "Camp"
    if flags off=1 {{
        set-flag 1
        background floor=42
        appear aren-holt 45 64
        appear corwen {} {}
        free-walk aren-holt
    }}
)",
                                      kCorwen.x, kCorwen.y);

const Road kRoads[] = {
    // The click says a line and ends, which moves the walk on to the next list; a click there leads on.
    {"AnEndMovesTheWalkOnToAListThatLeadsOn", kCamp + R"(    if clicked corwen {
        say corwen "Tomorrow, the keep."
        end
    }
list "Onward"
    say aren-holt "To Cinder Keep."
    scene story:1
)",
     2},
    // The click leads on with no free-walk none before its scene line.
    {"AClickLeadsOnWithTheWalkStillOn", kCamp + R"(    if clicked corwen {
        say corwen "To Cinder Keep."
        scene story:1
    }
)",
     1},
    // The once-only idiom in a walk's click, whose end moves the walk on to a second walk that leads on.
    {"AOnceOnlyEndBeforeASecondWalkThatLeadsOn", kCamp + R"(    if clicked corwen {
        if flags off=381 {
            set-flag 381
            say corwen "Deep."
            end
        }
    }
list "Second camp"
    if flags off=3 {
        set-flag 3
        free-walk aren-holt
    }
    if clicked corwen {
        free-walk none
        scene story:1
    }
)",
     3},
};

void PrintTo(const Road& road, std::ostream* out) {
    *out << road.name;
}

class WalkLeft : public StoryGame, public testing::WithParamInterface<std::tuple<const char*, Road>> {
protected:
    WalkLeft() : StoryGame(std::get<0>(GetParam())) {}

    /// Taps Corwen where he stands, and lets the tap's list run.
    void tapCorwen() {
        const DPoint corwen = RedeScreen::spritePoint(kCorwen.x, kCorwen.y);
        tapAt(corwen.x + 20, corwen.y + 30);
        step(60);
    }

    /// Reads the talks and captions on the middle of the screen, clear of Corwen, until `done`.
    void readTalksUntil(auto done) {
        for (int most = 12; most > 0 && !done(); --most) {
            play("if \"awaits talk\" tap 675 300");
            step(60);
        }
    }

    bool awaitsTalk() {
        try {
            play("expect awaits talk");
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    bool keepWalkHolds() const {
        const RedeScreen* hub = RedeScreen::find();
        return hub && history->game_scene == 1 && hub->script.listIndex == 1 && hub->state == State::Free &&
               history->free_move != 0;
    }

    static int dawnbrands() {
        return static_cast<int>(
            std::ranges::count_if(history->goods, [](const auto& good) { return good->GetGoodID() == kDawnbrand; }));
    }

    /// The keep's walk hears each of many clicks on Corwen, and its opening gave one Dawnbrand however many.
    void clicksAreHeardAndGiveOnce(int dawnbrandsBefore) {
        for (int click = 0; click < 5; ++click) {
            const int money = history->GetMoney();
            tapCorwen();
            readTalksUntil([&] { return keepWalkHolds(); });
            EXPECT_EQ(history->GetMoney(), money + 5) << "click " << click + 1 << " was not heard by the keep's walk";
        }
        EXPECT_EQ(dawnbrands(), dawnbrandsBefore + 1) << "the keep's opening gave Dawnbrand more than once";
        EXPECT_TRUE(keepWalkHolds());
    }

    /// The variant's baked resources with the scenes that the test has written, baked as the bake makes them, laid
    /// over its own, in a folder of the test's: every other file is a link to the variant's, which nothing writes.
    fs::path resourcesWithTheScenes() {
        const fs::path tree = support::ownPath("content");
        fs::remove_all(tree);
        fs::copy(support::contentDir(std::get<0>(GetParam())), tree,
                 fs::copy_options::recursive | fs::copy_options::create_hard_links);
        for (const auto& entry : fs::recursive_directory_iterator(scenes.path())) {
            if (!entry.is_regular_file()) continue;
            const fs::path target = tree / "GameResources" / entry.path().lexically_relative(scenes.path());
            EXPECT_TRUE(fs::exists(target)) << target << " is none of the variant's files";
            // The link goes, and the variant's file keeps its bytes.
            fs::remove(target);
            fs::copy_file(entry.path(), target);
        }
        return tree;
    }

    static constexpr int kDawnbrand = 10;  // Counted from 0, as the bag keeps it.
};

TEST_P(WalkLeft, EndsWithTheStoryThatBeganIt) {
    const Road& road = std::get<1>(GetParam());
    // The bake reads each story as the game now plays it: the keep's clicks heard by its own walk, and a way out of
    // the camp by a click.
    const int before = dawnbrands();
    const std::string keep = keepWith(before + 1);
    EXPECT_THAT(bake::unheardClickWarnings(bake::readStatements(keep, "R_01.scene")), testing::IsEmpty());
    const auto ways = bake::storyWays(bake::readStatements(road.camp, "R_00.scene"));
    ASSERT_TRUE(ways);
    EXPECT_TRUE(std::ranges::any_of(*ways, [](const bake::StoryWay& way) {
        return way.end == bake::StoryWay::End::Leaves && way.clicked && !way.stranded;
    }));
    putScene('R', keep, 1);
    RedeScreen* hub = &openStory(road.camp);
    ASSERT_TRUE(stepUntil([&] { return hub->state == State::Free; }));
    step(40);
    // Saved in the camp's walk, by the slot's own save, for a game started anew that leaves it by the same road.
    constexpr int kSlot = 3;
    ASSERT_TRUE(saves::saveToSlot(kSlot));
    const int money = history->GetMoney();
    for (int click = 0; click < road.clicksToLeave && history->game_scene == 0; ++click) {
        tapCorwen();
        readTalksUntil([&] { return history->game_scene == 1 || (hub->state == State::Free && !awaitsTalk()); });
    }
    readTalksUntil([&] { return keepWalkHolds(); });
    ASSERT_TRUE(keepWalkHolds()) << "the keep's own walk never began: scene " << history->game_scene << ", list "
                                 << hub->script.listIndex << ", walk " << history->free_move << ", state "
                                 << static_cast<int>(hub->state);
    clicksAreHeardAndGiveOnce(before);

    // Loaded by the player's taps at the title of the game started anew as its own program, the camp's walk leads
    // on by his taps on Corwen as it did: the keep's opening plays once, and its walk hears each click on Corwen, the
    // bag holding one Dawnbrand more however many.
    service().stop();
    const support::TempDir next;
    fs::copy(data.path(), next.path(), fs::copy_options::recursive);
    // A tap, and the talks that it brings read.
    const std::string tapAndRead = "tap-general corwen\nwait 60\n" + [] {
        std::string read;
        for (int page = 0; page < 6; ++page) read += "if \"awaits talk\" tap 675 300\nwait 30\n";
        return read;
    }();
    std::string steps = fmt::format(R"(patience 900
if "not screen LogoScreen" wait-for bglayer
wait 60
if "login_notice" tap n18
wait 10
if "screen LogoScreen" tap-control 10
if "Button_dqjd" tap Button_dqjd
if "btn_loadFile" tap btn_loadFile
wait 60
if "list_items" tap list_items text NO.{0}
if "not list_items" tap text No.{0}
wait 40
if "view_erJi" tap view_erJi/btn_queDing
if "text OK" tap text OK
wait-for screen RedeScreen
expect scene 0
wait 60
)",
                                    kSlot);
    for (int click = 0; click < road.clicksToLeave; ++click) steps += "if \"scene 0\" " + tapAndRead;
    steps += "expect scene 1\nexpect not awaits talk\n";
    for (int click = 1; click <= 6; ++click)
        steps +=
            tapAndRead + fmt::format("expect not awaits talk\nexpect money {}\nexpect var 4001 1\n", money + 5 * click);
    steps += "expect scene 1\n";
    const support::GameRun run =
        support::runGame(std::get<0>(GetParam()), next.path(), steps, {}, resourcesWithTheScenes());
    EXPECT_TRUE(run.passed) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Roads, WalkLeft,
                         testing::Combine(testing::Values("classic", "oldest", "modern", "newest"),
                                          testing::ValuesIn(kRoads)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

class WalkMovedOnByAnEnd : public WalkLeft {};

// The click's end moved the walk on to the list that leads to the keep: the game rests there until a click on a
// general runs it, a tap on the ground only walks, and a save made there and loaded into a game started anew rests
// so too, where it ran that list at once.
TEST_P(WalkMovedOnByAnEnd, RestsForAClickLiveAndLoaded) {
    putScene('R', keepWith(dawnbrands() + 1), 1);
    RedeScreen* hub = &openStory(std::get<1>(GetParam()).camp);
    ASSERT_TRUE(stepUntil([&] { return hub->state == State::Free; }));
    step(40);
    tapCorwen();
    readTalksUntil([&] { return hub->state == State::Free && hub->script.listIndex == 1; });
    ASSERT_EQ(hub->script.listIndex, 1);
    // Each tap lands on ground where nobody stands, Aren having walked to the one before.
    const auto restsAtOnward = [&](const char* where, DPoint cell) {
        step(200);
        const DPoint ground = RedeScreen::cellMiddle(cell.x, cell.y);
        tapAt(ground.x, ground.y);
        step(200);
        EXPECT_EQ(history->game_scene, 0) << where << ": the list after the walk ran with no click";
        EXPECT_NO_THROW(play("expect not awaits talk"))
            << where << ": the list after the walk showed its line with no click";
    };
    restsAtOnward("live", {50, 80});

    constexpr int kSlot = 3;
    ASSERT_TRUE(saves::saveToSlot(kSlot));
    chess().removeAllScreen();
    history->FreeHisData();
    ASSERT_TRUE(saves::loadFromSlot(kSlot, {}));
    hub = RedeScreen::find();
    ASSERT_NE(hub, nullptr);
    restsAtOnward("loaded", {25, 85});
    EXPECT_EQ(hub->script.listIndex, 1);

    tapCorwen();
    readTalksUntil([&] { return keepWalkHolds(); });
    EXPECT_TRUE(keepWalkHolds()) << "a click after the load did not lead on to the keep";
}

INSTANTIATE_TEST_SUITE_P(Roads, WalkMovedOnByAnEnd,
                         testing::Combine(testing::Values("classic", "oldest", "modern", "newest"),
                                          testing::Values(kRoads[0])),
                         [](const auto& info) { return std::string(std::get<0>(info.param)); });

}  // namespace
