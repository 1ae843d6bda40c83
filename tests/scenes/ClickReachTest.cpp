// Which tests of a click or of the march a tap reaches, as the game hears them and as the bake tells the author: one
// table of list shapes played by taps in the running game and read by the bake's story walker, which must agree on
// every row.
#include "StoryGame.h"
#include "bake/scene/Statements.h"
#include "bake/scene/StoryWays.h"
#include "screens/classic/menu/MenuBarController_yv.h"

namespace {

using State = RedeScreen::State;

/// Corwen stands at (70, 75), Aren Holt walks or the menu is offered, and a click on Corwen pays 5 where it is heard;
/// on a march, the test of `battle-chosen` pays 7 where the march comes to it.
struct Shape {
    const char* name;
    const char* scene;
    bool heard;
    bool march = false;
};

const Shape kShapes[] = {
    // The walk alone in its list, as "a list of its own" led authors to write it, with its clicks in the next.
    {"TheWalkAloneAndItsClicksInTheNextList", R"(list "Camp"
    if flags off=1 {
        set-flag 1
        background floor=42
        appear aren-holt 45 64
        appear corwen 70 75
        free-walk aren-holt
    }
list "Talks"
    if clicked corwen {
        purse value=5
    })",
     false},
    {"TheClicksInTheWalksOwnList", R"(list "Camp"
    if flags off=1 {
        set-flag 1
        background floor=42
        appear aren-holt 45 64
        appear corwen 70 75
        free-walk aren-holt
    }
    if clicked corwen {
        purse value=5
    })",
     true},
    // An older chapter rearranged: its story first, then the walk begun in a list of its own with its clicks after it.
    {"AnOlderChapterWithTheWalkInAListOfItsOwn", R"(list "Arrival"
    background floor=42
    appear aren-holt 45 64
    appear corwen 70 75
list "Camp"
    if flags off=1 {
        set-flag 1
        free-walk aren-holt
    }
    if clicked corwen {
        purse value=5
    })",
     true},
    {"TheClicksBeforeTheMenusList", R"(list "Arrival"
    background floor=42
    appear aren-holt 45 64
    appear corwen 70 75
    if clicked corwen {
        purse value=5
    }
list "The menu"
    menu
list "Hub"
    if battle-chosen {
        menu no
    })",
     false},
    {"TheClicksAfterTheMenusList", R"(list "Arrival"
    background floor=42
    appear aren-holt 45 64
    appear corwen 70 75
    menu
list "Hub"
    if clicked corwen {
        purse value=5
    }
    if battle-chosen {
        menu no
    })",
     true},
    // The march: during a walk the game goes on from the story's first test of it, in whichever list it stands.
    {"TheMarchInTheWalksOwnList", R"(list "Camp"
    if flags off=1 {
        set-flag 1
        background floor=42
        appear aren-holt 45 64
        appear corwen 70 75
        free-walk aren-holt
    }
    if battle-chosen {
        purse value=7
        free-walk none
        menu no
    })",
     true, true},
    {"TheMarchInTheListAfterTheWalks", R"(list "Camp"
    if flags off=1 {
        set-flag 1
        background floor=42
        appear aren-holt 45 64
        appear corwen 70 75
        free-walk aren-holt
    }
list "March"
    if battle-chosen {
        purse value=7
        free-walk none
        menu no
    })",
     true, true},
    {"TheMarchBeforeTheMenusList", R"(list "Arrival"
    background floor=42
    appear aren-holt 45 64
    appear corwen 70 75
    if battle-chosen {
        purse value=7
        menu no
    }
list "The menu"
    menu
list "Hub"
    if clicked corwen {
        purse value=5
    })",
     false, true},
    {"TheMarchAfterTheMenusList", R"(list "Arrival"
    background floor=42
    appear aren-holt 45 64
    appear corwen 70 75
    menu
list "Hub"
    if battle-chosen {
        purse value=7
        menu no
    })",
     true, true},
};

class ClickReach : public StoryGame, public testing::WithParamInterface<std::tuple<const char*, Shape>> {
protected:
    ClickReach() : StoryGame(std::get<0>(GetParam())) {}

    /// Whether a tap on Corwen, or the march, once the hub stands free, runs its test.
    bool gameHearsTheTap(const Shape& shape) {
        RedeScreen& hub = openStory(shape.scene);
        EXPECT_TRUE(stepUntil([&] { return hub.state == State::Free; })) << shape.name;
        step(40);
        const int money = history->GetMoney();
        if (shape.march) {
            modConst->EDITION_DIRECT_SORTIE = 1;
            Message sortie(RedeScreen::kSortie, nullptr);
            hub.onMessage(&sortie);
            step(60);
            return history->GetMoney() == money + 7;
        }
        const DPoint corwen = RedeScreen::spritePoint(70, 75);
        MenuBarController_yv::getInstance()->setViewVisible(false);  // He stands behind it.
        tapAt(corwen.x + 20, corwen.y + 30);
        step(60);
        return history->GetMoney() == money + 5;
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

}  // namespace
