// A free walk ends where the story that began it is left for another: the next story's opening plays once, what it
// gives is given once however often the player taps, and its own walk hears his clicks, in the running game and in a
// save of it loaded into a game started anew. A walk that an end moved on rests for a click in a save as it does live.
#include "StoryGame.h"
#include "bake/scene/Statements.h"
#include "bake/scene/StoryWays.h"
#include "ui/account/saves/SlotActions.h"

namespace {

using State = RedeScreen::State;

/// How the camp's walk, a click on Corwen, leads into the keep's story.
struct Road {
    const char* name;
    std::string camp;
    /// Clicks on Corwen in the camp before the keep's story begins.
    int clicksToLeave;
};

/// The keep: its opening gives Dawnbrand and says a line, and its own walk pays 5 for a click on Corwen.
constexpr const char* kKeep = R"(list "Cinder Keep"
    clear-stage
    background floor=42
    give dawnbrand
    say aren-holt "The keep's blade."
list "The keep's camp"
    if flags off=2 {
        set-flag 2
        appear aren-holt 45 64
        appear corwen 70 75
        free-walk aren-holt
    }
    if clicked corwen {
        purse value=5
    }
)";

const std::string kCamp = campWalkWith("corwen");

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

    static constexpr int kDawnbrand = 10;  // Counted from 0, as the bag keeps it.
};

TEST_P(WalkLeft, EndsWithTheStoryThatBeganIt) {
    const Road& road = std::get<1>(GetParam());
    // The bake reads each story as the game now plays it: the keep's clicks heard by its own walk, and a way out of
    // the camp by a click.
    EXPECT_THAT(bake::unheardClickWarnings(bake::readStatements(kKeep, "R_01.scene")), testing::IsEmpty());
    const auto ways = bake::storyWays(bake::readStatements(road.camp, "R_00.scene"));
    ASSERT_TRUE(ways);
    EXPECT_TRUE(std::ranges::any_of(*ways, [](const bake::StoryWay& way) {
        return way.end == bake::StoryWay::End::Leaves && way.clicked && !way.stranded;
    }));
    putScene('R', kKeep, 1);
    RedeScreen* hub = &openStory(road.camp);
    ASSERT_TRUE(stepUntil([&] { return hub->state == State::Free; }));
    step(40);
    const int before = dawnbrands();
    for (int click = 0; click < road.clicksToLeave && history->game_scene == 0; ++click) {
        tapCorwen();
        readTalksUntil([&] { return history->game_scene == 1 || (hub->state == State::Free && !awaitsTalk()); });
    }
    readTalksUntil([&] { return keepWalkHolds(); });
    ASSERT_TRUE(keepWalkHolds()) << "the keep's own walk never began: scene " << history->game_scene << ", list "
                                 << hub->script.listIndex << ", walk " << history->free_move << ", state "
                                 << static_cast<int>(hub->state);
    clicksAreHeardAndGiveOnce(before);

    // Saved there and loaded into a game started anew, the keep's walk plays as it did.
    constexpr int kSlot = 3;
    ASSERT_TRUE(saves::saveToSlot(kSlot));
    chess().removeAllScreen();
    history->FreeHisData();
    ASSERT_TRUE(saves::loadFromSlot(kSlot, {}));
    ASSERT_NE(RedeScreen::find(), nullptr);
    ASSERT_TRUE(stepUntil([&] { return keepWalkHolds(); }));
    step(40);
    EXPECT_EQ(dawnbrands(), before + 1) << "the save";
    clicksAreHeardAndGiveOnce(before);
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
    putScene('R', kKeep, 1);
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
