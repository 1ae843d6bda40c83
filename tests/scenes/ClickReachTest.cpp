// Which tests of a click or of the march a tap reaches, as the game hears them and as the bake tells the author: one
// table of list shapes played by taps in the running game and read by the bake's story walker, which must agree on
// every row.
#include "StoryGame.h"
#include "bake/scene/Statements.h"
#include "bake/scene/StoryWays.h"
#include "core/ChessFile.h"
#include "core/Compression.h"
#include "core/DMemoryReader.h"
#include "core/DMemoryWriter.h"
#include "core/SecretFile.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/save/DHistoryParser.h"
#include "state/save/SaveVersion.h"
#include "ui/account/saves/SlotActions.h"

namespace {

using State = RedeScreen::State;

/// Where a chapter of two walks is saved to a slot and loaded from it, as the save screen does, before the tap or the
/// march: at the menu between the walks, while the line between them waits; in the second walk; or in it once its
/// click has been heard.
enum class SavedAt { Nowhere, BetweenTheWalks, InTheSecondWalk, AfterTheSecondWalksClick };

/// Corwen stands at (70, 75), Aren Holt walks or the menu is offered, and a click on Corwen pays 5 where it is heard;
/// on a march, the test of `battle-chosen` pays 7 where the march comes to it. With `secondWalk`, a click on Corwen
/// first ends the walk of the first list, the talks that follow are read, and the tap or the march is the second
/// walk's.
struct Shape {
    const char* name;
    std::string scene;
    bool heard;
    bool march = false;
    bool secondWalk = false;
    SavedAt savedAt = SavedAt::Nowhere;
    /// The load comes into a game started anew, as a player's next run does, rather than the one that saved.
    bool freshGame = false;
};

/// Aren Holt's walk round the fire, begun once a game, with Corwen beside it.
const std::string kCamp = campWalkWith("corwen");

/// Aren Holt and Corwen brought to the fire, with no walk.
constexpr const char* kArrival = R"(list "Arrival"
    background floor=42
    appear aren-holt 45 64
    appear corwen 70 75
)";

/// The march pays 7, and ends the walk and the menu.
constexpr const char* kTheMarchPays7 = R"(    if battle-chosen {
        purse value=7
        free-walk none
        menu no
    })";

/// The first walk, which a click on Corwen ends, and the list that follows it in a chapter of two walks.
const std::string kFirstWalkEndedByAClick = kCamp + R"(    if clicked corwen {
        say corwen "Sleep. We ride at dawn."
        free-walk none
    }
)";
constexpr const char* kBetweenTheWalks = R"(list "Night"
    place-name "The ford at night"
    say aren-holt "The fire is low."
)";
constexpr const char* kSecondWalk = R"(list "Second camp"
    if flags off=2 {
        set-flag 2
        appear aren-holt 45 64
        free-walk aren-holt
    }
)";

const std::string kTwoWalksWithTheSecondsClick =
    kFirstWalkEndedByAClick + kBetweenTheWalks + kSecondWalk + kCorwenPays5;
const std::string kTwoWalksWithTheSecondsMarch =
    kFirstWalkEndedByAClick + kBetweenTheWalks + kSecondWalk + kTheMarchPays7;

const Shape kShapes[] = {
    // The walk alone in its list, as "a list of its own" led authors to write it, with its clicks in the next.
    {"TheWalkAloneAndItsClicksInTheNextList", kCamp + "list \"Talks\"\n" + kCorwenPays5, false},
    {"TheClicksInTheWalksOwnList", kCamp + kCorwenPays5, true},
    // An older chapter rearranged: its story first, then the walk begun in a list of its own with its clicks after it.
    {"AnOlderChapterWithTheWalkInAListOfItsOwn", std::string(kArrival) + R"(list "Camp"
    if flags off=1 {
        set-flag 1
        free-walk aren-holt
    }
)" + kCorwenPays5,
     true},
    {"TheClicksBeforeTheMenusList", std::string(kArrival) + kCorwenPays5 + R"(
list "The menu"
    menu
list "Hub"
    if battle-chosen {
        menu no
    })",
     false},
    {"TheClicksAfterTheMenusList", std::string(kArrival) + "    menu\nlist \"Hub\"\n" + kCorwenPays5 + R"(
    if battle-chosen {
        menu no
    })",
     true},
    // A click that withdraws the menu: the story goes on to the next list, which the spent tap no longer reaches.
    {"TheClicksInTheListAfterAClickThatEndsTheMenu", std::string(kArrival) + R"(    menu
list "Hub"
    if clicked corwen {
        menu no
    }
list "After"
)" + kCorwenPays5,
     false},
    // A tap on the walker himself clicks him, as it sets him walking to where it lands.
    {"TheClicksOfTheWalkerHimself", std::string(R"(list "Camp"
    if flags off=1 {
        set-flag 1
        background floor=42
        appear corwen 70 75
        free-walk corwen
    }
)") + kCorwenPays5,
     true},
    // The march: during a walk the game goes on from the story's first test of it, in whichever list it stands.
    {"TheMarchInTheWalksOwnList", kCamp + kTheMarchPays7, true, true},
    {"TheMarchInTheListAfterTheWalks", kCamp + "list \"March\"\n" + kTheMarchPays7, true, true},
    {"TheMarchBeforeTheMenusList", std::string(kArrival) + R"(    if battle-chosen {
        purse value=7
        menu no
    }
list "The menu"
    menu
list "Hub"
)" + kCorwenPays5,
     false, true},
    {"TheMarchAfterTheMenusList", std::string(kArrival) + R"(    menu
list "Hub"
    if battle-chosen {
        purse value=7
        menu no
    })",
     true, true},
    // The menu offered again in the walk's own list, at every tap: the click after it still talks.
    {"TheMenuAfterTheFreeWalkInTheWalksOwnList", kCamp + "    menu\n" + kCorwenPays5, true},
    // Two walks: the first ends under a click, and the second's clicks and march stand in its own list.
    {"TheSecondWalksClicksInItsOwnList", kTwoWalksWithTheSecondsClick, true, false, true},
    {"TheSecondWalkStraightAfterTheFirst", kFirstWalkEndedByAClick + kSecondWalk + kCorwenPays5, true, false, true},
    {"TheMarchInTheSecondWalksOwnList", kTwoWalksWithTheSecondsMarch, true, true, true},
    // A save loaded resumes the walk that was on, or the story between the walks, as the game stood.
    {"TheSecondWalksClickSavedBetweenTheWalks", kTwoWalksWithTheSecondsClick, true, false, true,
     SavedAt::BetweenTheWalks},
    {"TheSecondWalksClickSavedBetweenTheWalksInANewRun", kTwoWalksWithTheSecondsClick, true, false, true,
     SavedAt::BetweenTheWalks, true},
    {"TheSecondWalksClickSavedInIt", kTwoWalksWithTheSecondsClick, true, false, true, SavedAt::InTheSecondWalk},
    {"TheSecondWalksClickSavedInItInANewRun", kTwoWalksWithTheSecondsClick, true, false, true, SavedAt::InTheSecondWalk,
     true},
    {"TheSecondWalksClickSavedOnceHeard", kTwoWalksWithTheSecondsClick, true, false, true,
     SavedAt::AfterTheSecondWalksClick},
    {"TheSecondWalksClickSavedOnceHeardInANewRun", kTwoWalksWithTheSecondsClick, true, false, true,
     SavedAt::AfterTheSecondWalksClick, true},
    {"TheSecondWalksMarchSavedBetweenTheWalksInANewRun", kTwoWalksWithTheSecondsMarch, true, true, true,
     SavedAt::BetweenTheWalks, true},
    {"TheSecondWalksMarchSavedInIt", kTwoWalksWithTheSecondsMarch, true, true, true, SavedAt::InTheSecondWalk},
    // An end during a walk moves the walk on to the next list, whose clicks the taps then run.
    {"TheClicksInTheListThatAnEndMovedTheWalkOnTo", std::string(R"(list "Camp"
    if flags off=1 {
        set-flag 1
        background floor=42
        appear aren-holt 45 64
        appear corwen 70 75
        free-walk aren-holt
        end
    }
list "Talks"
)") + kCorwenPays5,
     true},
    // Once the second walk is on, a list after its own is never come to.
    {"TheSecondWalksClicksInTheNextList", kFirstWalkEndedByAClick + R"(list "Second camp"
    free-walk aren-holt
list "Talks"
)" + kCorwenPays5,
     false, false, true},
};

/// A game in the chapters above, where Corwen stands at (70, 75).
class WalksGame : public StoryGame {
protected:
    using StoryGame::StoryGame;

    /// Reads the talks on the middle of the screen, clear of Corwen, until `done`.
    void readTalksUntil(auto done) {
        for (int most = 8; most > 0 && !done(); --most) {
            play("if \"awaits talk\" tap 675 300");
            step(60);
        }
    }
};

class ClickReach : public WalksGame, public testing::WithParamInterface<std::tuple<const char*, Shape>> {
protected:
    ClickReach() : WalksGame(std::get<0>(GetParam())) {}

    /// Whether a tap on Corwen, or the march, once the hub stands free, runs its test.
    bool gameHearsTheTap(const Shape& shape) {
        RedeScreen* hub = &openStory(shape.scene);
        EXPECT_TRUE(stepUntil([&] { return hub->state == State::Free; })) << shape.name;
        step(40);
        if (shape.secondWalk) {
            tapCorwen();
            const auto secondWalkHolds = [&] {
                return hub->script.listIndex > 0 && hub->state == State::Free && history->free_move != 0;
            };
            if (shape.savedAt == SavedAt::BetweenTheWalks) {
                // The first walk is over and the line between the walks waits, under the menu's bar.
                readTalksUntil([&] { return hub->script.listIndex > 0 && history->free_move == 0; });
                play("wait-for awaits talk");
                hub = &saveAndLoad(shape);
            }
            readTalksUntil(secondWalkHolds);
            EXPECT_TRUE(secondWalkHolds()) << shape.name;
            if (shape.savedAt == SavedAt::AfterTheSecondWalksClick) {
                const int before = history->GetMoney();
                tapCorwen();
                EXPECT_EQ(history->GetMoney(), before + 5) << shape.name << ": before the save";
                // Aren, who went up to Corwen, walks back to the fire, clear of him.
                const DPoint fire = RedeScreen::cellMiddle(45, 64);
                tapAt(fire.x, fire.y);
                EXPECT_TRUE(stepUntil([&] { return hub->freeMovingActors.empty(); })) << shape.name;
            }
            if ((shape.savedAt == SavedAt::InTheSecondWalk || shape.savedAt == SavedAt::AfterTheSecondWalksClick)) {
                hub = &saveAndLoad(shape);
                EXPECT_TRUE(stepUntil([&] { return hub->state == State::Free; })) << shape.name;
                step(40);
            }
        }
        const int money = history->GetMoney();
        if (shape.march) {
            modConst->EDITION_DIRECT_SORTIE = 1;
            Message sortie(RedeScreen::kSortie, nullptr);
            hub->onMessage(&sortie);
            step(60);
            return history->GetMoney() == money + 7;
        }
        tapCorwen();
        return history->GetMoney() == money + 5;
    }

    /// Saves to a slot and loads it back as the save screen does, into this run or into a game started anew.
    RedeScreen& saveAndLoad(const Shape& shape) {
        constexpr int kSlot = 3;
        EXPECT_TRUE(saves::saveToSlot(kSlot)) << shape.name;
        if (shape.freshGame) {
            chess().removeAllScreen();
            history->FreeHisData();
        }
        EXPECT_TRUE(saves::loadFromSlot(kSlot, {})) << shape.name;
        RedeScreen* hub = RedeScreen::find();
        EXPECT_NE(hub, nullptr) << shape.name;
        step(20);
        return *hub;
    }

    /// Whether the bake follows the tap to its test: no warning of the click, or a way of the march past its test.
    static bool bakeHearsTheTap(const Shape& shape) {
        const auto story = bake::readStatements(shape.scene, "R_00.scene");
        if (!shape.march) return bake::unheardClickWarnings(story).empty();
        const auto ways = bake::storyWays(story);
        return ways && std::ranges::any_of(*ways, [](const bake::StoryWay& way) { return !way.sortie.empty(); });
    }
};

TEST_P(ClickReach, TheGameAndTheBakeAgreeWhereATapIsHeard) {
    const Shape& shape = std::get<1>(GetParam());
    EXPECT_EQ(bakeHearsTheTap(shape), shape.heard) << shape.name << ": the bake";
    EXPECT_EQ(gameHearsTheTap(shape), shape.heard) << shape.name << ": the game";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClickReach,
                         testing::Combine(testing::Values("classic", "modern", "newest"), testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

/// A click on Corwen at the menu of a chapter with no walk on ends the menu, says a line and leads on, to another story
/// or to the next list of its own, whose walk tests a click on Corwen again.
struct LeadOn {
    const char* name;
    bool anotherStory;
};

const std::string kMenuThatLeadsOn = std::string(kArrival) + R"(    menu
list "Hub"
    if clicked corwen {
        menu no
        free-walk none
        say corwen "Come, the others wait."
)";
const std::string kWalkThatTestsCorwen = kCamp + kCorwenPays5 + "\n";

constexpr LeadOn kLeadOns[] = {{"IntoAnotherStory", true}, {"IntoTheNextList", false}};

class TheTapThatLeadsOn : public WalksGame, public testing::WithParamInterface<std::tuple<const char*, LeadOn>> {
protected:
    TheTapThatLeadsOn() : WalksGame(std::get<0>(GetParam())) {}
};

// The tap that ended the menu's list is spent: the walk that the story comes to stands free, and runs its block only
// once the player taps Corwen there.
TEST_P(TheTapThatLeadsOn, IsNotHeardByTheWalkThatFollows) {
    const LeadOn& road = std::get<1>(GetParam());
    if (road.anotherStory) putScene('R', kWalkThatTestsCorwen, 1);
    RedeScreen* hub =
        &openStory(kMenuThatLeadsOn + (road.anotherStory ? "        scene story:1\n    }\n"
                                                         : std::string("    }\n") + kWalkThatTestsCorwen));
    ASSERT_TRUE(stepUntil([&] { return hub->state == State::Free; }));
    step(40);
    const int money = history->GetMoney();
    tapCorwen();
    const auto walkHolds = [&] { return hub->state == State::Free && history->free_move != 0; };
    readTalksUntil(walkHolds);
    ASSERT_TRUE(walkHolds());
    step(60);
    EXPECT_EQ(history->GetMoney(), money) << "the walk heard the tap that led to it";
    tapCorwen();
    EXPECT_EQ(history->GetMoney(), money + 5) << "the walk did not hear a tap of its own";
}

INSTANTIATE_TEST_SUITE_P(Roads, TheTapThatLeadsOn,
                         testing::Combine(testing::Values("classic", "modern"), testing::ValuesIn(kLeadOns)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

using SaveOfAShortenedStory = WalksGame;

// A save made in a walk of a story that its author has since cut to fewer lists resumes at the story's last list, whose
// walk hears the next tap, where the hub stood at a list that was no longer there, with nothing to tap and no word.
TEST_F(SaveOfAShortenedStory, ResumesAtItsLastList) {
    constexpr int kSlot = 3;
    RedeScreen* hub = &openStory(std::string(kArrival) + kBetweenTheWalks + kCamp + kCorwenPays5);
    readTalksUntil([&] { return hub->state == State::Free && history->free_move != 0; });
    ASSERT_EQ(hub->script.listIndex, 2);
    ASSERT_TRUE(saves::saveToSlot(kSlot));
    putScene('R', kCamp + kCorwenPays5);
    ASSERT_TRUE(saves::loadFromSlot(kSlot, {}));
    hub = RedeScreen::find();
    ASSERT_NE(hub, nullptr);
    step(40);
    EXPECT_EQ(hub->script.listIndex, 0);
    const int money = history->GetMoney();
    tapCorwen();
    EXPECT_EQ(history->GetMoney(), money + 5);
}

using SaveOfTheDeafSecondWalk = WalksGame;

/// The save of the version before that word, as the build of then wrote it: its word of version, and no byte for
/// the word at the end of the record.
void writeAsTheVersionBefore(int slot) {
    std::string name;
    std::optional<std::string> container;
    for (const bool newStore : {true, false}) {
        name = DHistoryParser::slotFileName(slot, newStore);
        if ((container = ChessDirectReadFile(name, true))) break;
    }
    ASSERT_TRUE(container);
    const std::optional<std::string> file = SecretFile().decryptData(*container);
    ASSERT_TRUE(file && file->size() > 8);
    const auto body = z7DecompressData(file->substr(8), bytesToInt(*file, 4), name);
    ASSERT_TRUE(body && !body->empty());
    const auto packed = z7CompressData(std::string_view(*body).substr(0, body->size() - 1));
    ASSERT_TRUE(packed);
    DMemoryWriter older;
    older.writeInt(SaveVersion::StoryGoesOn - 1);
    older.writeInt(static_cast<int>(body->size() - 1));
    older.writeBytes(*packed);
    const std::optional<std::string> sealed = SecretFile().encryptData(older.bytes());
    ASSERT_TRUE(sealed && ChessDirectWriteFile(name, *sealed));
}

// The build before the save kept whether the story ran on let the hub rest at the first walk's list once the click on
// Corwen had ended that walk, and every tap ran that list again, replaying the click's line: the second walk never
// began. Its save made so loads to go on from the next list, through the line between the walks to the second walk,
// whose click is heard.
TEST_F(SaveOfTheDeafSecondWalk, LoadsToGoOnToTheSecondWalk) {
    constexpr int kSlot = 3;
    RedeScreen* hub = &openStory(kTwoWalksWithTheSecondsClick);
    ASSERT_TRUE(stepUntil([&] { return hub->state == State::Free; }));
    step(40);
    // As that build stood once the click was heard: the walk over, and the hub resting at its list.
    history->free_move = 0;
    ASSERT_EQ(history->r_script_index, 0);
    ASSERT_TRUE(saves::saveToSlot(kSlot));
    ASSERT_NO_FATAL_FAILURE(writeAsTheVersionBefore(kSlot));
    chess().removeAllScreen();
    history->FreeHisData();

    ASSERT_TRUE(saves::loadFromSlot(kSlot, {}));
    hub = RedeScreen::find();
    ASSERT_NE(hub, nullptr);
    step(20);
    const auto secondWalkHolds = [&] {
        return hub->script.listIndex == 2 && hub->state == State::Free && history->free_move != 0;
    };
    readTalksUntil(secondWalkHolds);
    ASSERT_TRUE(secondWalkHolds());
    const int money = history->GetMoney();
    tapCorwen();
    EXPECT_EQ(history->GetMoney(), money + 5);
}

}  // namespace
