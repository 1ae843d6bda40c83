#include "StoryGame.h"
#include "app/Localization.h"
#include "battle/BattleScreen.h"
#include "core/CheckedFormat.h"
#include "core/SecretFile.h"
#include "graphics/ChessViewTool.h"
#include "graphics/controls/ChoiceBox.h"
#include "platform/engine/backend/WindowPointer.h"
#include "platform/engine/input/LongPress.h"
#include "platform/engine/text/Utf8.h"
#include "scenes/EndingScreen.h"
#include "scenes/SceneSkipperController.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/shop/BuyScreen.h"
#include "support/WindowEvents.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/WaitingView.h"

namespace {

using namespace support::sample;
using State = RedeScreen::State;

DPoint cellOf(const HistoryActor& general) {
    return {general.x, general.y};
}

TEST_F(StoryGame, WalksStartTogetherThenTheMenuThenTheBattle) {
    RedeScreen& hub = openStory(R"(list "Story"
        background floor=41
        army aren-holt join
        appear aren-holt 57 70
        appear corwen 62 70
        walk aren-holt 55 60 facing=down
        walk corwen 64 70
    list "Out"
        if flags off=1 {
            set-flag 1
            info "Ready."
        })");
    ASSERT_TRUE(stepUntil([&] { return hub.state == State::Walking; }));
    EXPECT_EQ(cellOf(general(kAren)), DPoint(57, 69));
    EXPECT_EQ(cellOf(general(kCorwen)), DPoint(63, 70));
    ASSERT_TRUE(stepUntil([&] { return hub.state != State::Walking; }));
    EXPECT_EQ(cellOf(general(kAren)), DPoint(55, 60));
    EXPECT_EQ(general(kAren).direction, 2);

    ASSERT_TRUE(stepUntil([&] { return hub.dialogueBox->isShow(); }));
    hub.dialogueBox->hide();
    hub.offerMenu();
    step(29);
    EXPECT_EQ(hub.state, State::MenuCountdown);
    step(10);
    EXPECT_EQ(hub.state, State::Free);
    modConst->EDITION_DIRECT_SORTIE = 1;
    Message sortie(RedeScreen::kSortie, nullptr);
    hub.onMessage(&sortie);
    EXPECT_EQ(history->battle_own.size(), 1);
    EXPECT_EQ(hub.state, State::BattleRequested);
    hub.withdrawMenu();
    EXPECT_TRUE(stepUntil([&] { return chess().getScreenByID(ScreenId::Battle) != nullptr; }));
    EXPECT_EQ(RedeScreen::find(), nullptr);
}

// A story's end ends its list only where const.json sets D_SCENE_END, as the sample's does not: there the list runs on
// past it. Either way the story goes on with the next list.
TEST_F(StoryGame, AStorysEndEndsItsListOnlyUnderItsSwitch) {
    for (const int sceneEnd : {0, 1}) {
        modConst->D_SCENE_END = sceneEnd;
        history->var(700) = history->var(701) = 0;
        RedeScreen& hub = openStory(R"(list "Story"
            background floor=41
            var 700 1
            end
            var 700 2
        list "Next"
            var 701 1
            menu)");
        ASSERT_TRUE(stepUntil([&] { return history->var(701) == 1; })) << "D_SCENE_END " << sceneEnd;
        EXPECT_EQ(history->var(700), sceneEnd ? 1 : 2) << "D_SCENE_END " << sceneEnd;
        chess().removeScreen(&hub, false);
        step();
    }
}

TEST_F(StoryGame, SkipRunsToTheNextChoice) {
    RedeScreen& hub = openStory(R"(list "Story"
        background floor=41
        appear aren-holt 57 70
        say aren-holt "A long speech."
        walk aren-holt 57 50
        say aren-holt "And another."
        choice face=aren-holt "Herbs." "Coin."
        case 1 {
            purse value=1
        }
        case 2 {
            purse value=77
        }
        info "Done.")");
    SceneSkipperController::getInstance()->showSkipSceneButton(true);
    step(30);
    shot("story-skip");
    const int money = history->GetMoney();
    play("tap skipScene");
    ASSERT_TRUE(stepUntil([&] { return hub.choiceBox != nullptr; }, 15));
    EXPECT_FALSE(history->getSceneSkipping());
    EXPECT_EQ(general(kAren).y, 50);
    step(120);
    tapAt(hub.choiceBox->getRowRect(1));
    step(10);
    EXPECT_EQ(history->GetMoney(), money + 77);
}

TEST_F(StoryGame, FreeWalkGoesRoundTheFireAndAClickRunsTheListOnce) {
    RedeScreen& hub = openStory(campWalkWith("corwen") + kCorwenPays5);
    // The walk offers the menu, and its bar shows with no tap; what it asks for as it is first made goes without the
    // spinner, so no request holds the tap.
    const auto barShows = [] { return MenuBarController_yv::getInstance()->viewIsVisible(); };
    ASSERT_TRUE(stepUntil([&] { return hub.state == State::Free && hub.countdown != 0 && barShows(); }));
    EXPECT_EQ(WaitingView::getInstance()->isWaiting(), 0);
    const DPoint goal = RedeScreen::cellAt(560, 240);
    tapAt(560, 240);
    ASSERT_TRUE(stepUntil([&] {
        EXPECT_EQ(history->rmap.get(general(kAren).x, general(kAren).y), History::kRMapFloor);
        return hub.freeMovingActors.empty();
    }));
    EXPECT_EQ(cellOf(general(kAren)), goal);
    EXPECT_NEAR(RedeScreen::spritePoint(goal.x, goal.y).x + 24, 560, 32);

    const int money = history->GetMoney();
    tapCorwen();
    shot("story-free");
    EXPECT_EQ(history->GetMoney(), money + 5);
}

// A free walk's camp saved from its menu and loaded from the title, where the bar was away, shows the menu again.
TEST_F(StoryGame, ALoadedFreeWalkCampShowsItsMenu) {
    RedeScreen* hub = &openStory(kCampWalk);
    ASSERT_TRUE(stepUntil([&] { return hub->state == State::Free && hub->countdown != 0; }));
    ASSERT_TRUE(history->SaveHistory(1));

    MenuBarController_yv* bar = MenuBarController_yv::getInstance();
    chess().removeAllScreen();
    bar->setViewVisible(false);
    ASSERT_TRUE(history->LoadHistory(1));
    chess().battleMode = true;
    hub = chess().open<RedeScreen>();
    step(60);
    EXPECT_EQ(hub->state, State::Free);
    EXPECT_TRUE(bar->viewIsVisible());
}

// A tap on the middle of a cell, and a little beside it, walks to that cell.
TEST(StoryMap, TheMiddleOfACellLiesWellInsideIt) {
    for (const DPoint cell : {DPoint(44, 70), DPoint(54, 69), DPoint(60, 66), DPoint(76, 50), DPoint(3, 40)}) {
        const DPoint middle = RedeScreen::cellMiddle(cell.x, cell.y);
        for (const DPoint off : {DPoint(0, 0), DPoint(7, 0), DPoint(-7, 0), DPoint(0, 3), DPoint(0, -3)})
            EXPECT_EQ(RedeScreen::cellAt(middle.x + off.x, middle.y + off.y), cell)
                << cell.x << " " << cell.y << " off by " << off.x << " " << off.y;
    }
}

TEST_F(StoryGame, ChartFacesAndNarration) {
    RedeScreen& hub = openStory(R"(list "Chart"
        background mode=chart
        face-appear aren-holt 200 100
        face-move aren-holt 301 120
        map-text "The company rides east."
        face-leave aren-holt
        info "Done.")");
    ASSERT_TRUE(stepUntil([&] { return hub.state == State::Narration; }));
    EXPECT_EQ(cellOf(general(kAren)), DPoint(301, 120));
    step(60);
    shot("story-chart");
    tapAt(100, 100);
    EXPECT_NE(hub.state, State::Narration);
}

/// One line of narration on the chart, long enough to be hurried.
constexpr const char* kLongNarration = R"(list "Chart"
    background mode=chart
    map-text "The company rides east along the river, and the ford lies a long day ahead of it still.")";

/// A story whose narration the player may hurry by holding, as his settings let him.
class HeldNarration : public StoryGame {
protected:
    void SetUp() override {
        StoryGame::SetUp();
        history->setSetting(Setting::HoldToFastForward, 1);
    }

    /// Opens the story and steps until its narration shows.
    testing::AssertionResult narrate(std::string_view story) {
        hub = &openStory(story);
        if (stepUntil([&] { return hub->state == State::Narration; })) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "no narration";
    }

    /// Lays a finger on the window, through its pointer, until it counts as a hold.
    testing::AssertionResult holdDown(engine::WindowPointer& pointer) {
        pointer.deliver(support::window::down(pixelAt(100, 100)), runtime());
        step(engine::LongPress::kTicks + 1);
        if (chess().rightPressed) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "no hold";
    }

    /// Once its first line is typed out, the narration stays its time.
    void expectTheTypedLineStays() {
        ASSERT_TRUE(stepUntil([&] { return hub->tellTypedBytes == std::ssize(hub->tellLines[0]); }));
        step(10);
        EXPECT_EQ(hub->state, State::Narration);
    }

    RedeScreen* hub = nullptr;
};

// Holding a narration hurries it only while the finger is down: once it lifts, the typed line stays its time, though no
// click followed the hold.
TEST_F(HeldNarration, AHoldHurriesTheNarrationOnlyWhileItLasts) {
    ASSERT_TRUE(narrate(kLongNarration));
    play("hold 100 100");
    expectTheTypedLineStays();
}

// A hold that the window takes back, as another window takes the focus and the release goes there, hurries no more.
TEST_F(HeldNarration, AHoldTakenBackHurriesNoMore) {
    ASSERT_TRUE(narrate(kLongNarration));
    engine::WindowPointer pointer;
    ASSERT_TRUE(holdDown(pointer));
    pointer.deliver(support::window::changed(SDL_WINDOWEVENT_FOCUS_LOST), runtime());
    EXPECT_FALSE(chess().rightPressed);
    expectTheTypedLineStays();
}

// A held narration types ten characters at each of its steps whatever the script of its line, a character being all
// the bytes of its sequence, so the label never shows part of one.
TEST_F(HeldNarration, AHoldHurriesANarrationOfAnyScript) {
    const std::vector<std::string> lines = {
        "The company rides east along the river, and the ford lies a long day ahead of it still.",
        "Les cavaliers passent le gué à l'aube ; l'été s'achève déjà sur la rive.",
        "Отряд идёт на восток вдоль реки, и до брода ещё целый день пути.",
        "队伍沿着河向东行进，渡口还在一整天的路程之外，天色渐暗。",
    };
    std::string story = "list \"Chart\"\n background mode=chart\n map-text \"Dawn.\"";
    for (const std::string& line : lines) story += "\n map-text \"" + line + "\" time=1";
    ASSERT_TRUE(narrate(story));
    engine::WindowPointer pointer;
    ASSERT_TRUE(holdDown(pointer));

    for (const std::string& line : lines) {
        const auto typing = [&] { return hub->tellLines.at(std::max(hub->tellLineCount, 1) - 1) == line; };
        ASSERT_TRUE(stepUntil([&] { return hub->state == State::Narration && typing(); })) << line;
        const auto typed = [&] { return line.substr(0, hub->tellTypedBytes); };
        const size_t characters = engine::utf8::length(line);
        while (hub->tellTypedBytes < std::ssize(line)) {
            const size_t before = engine::utf8::length(typed());
            step(2);
            ASSERT_EQ(engine::utf8::length(typed()), std::min(before + 10, characters)) << line;
            ASSERT_EQ(engine::utf8::encode(engine::utf8::decode(typed())), typed()) << line;
        }
    }
}

TEST_F(StoryGame, EndingShowsEveryGeneralThenLeaves) {
    history->army.clear();
    for (const int id : {kAren, kMaeli}) {
        history->ArmyCome(id, 0, false);
        history->LoadBattleActorImage(id);
    }
    openStory("list \"Story\"\n    menu").gameEnding();
    step(100);
    shot("ending-title");
    step(250);
    shot("ending-record");
    EXPECT_NE(chess().getScreenByID(ScreenId::Ending), nullptr);
    step(51);
    EXPECT_EQ(chess().getScreenByID(ScreenId::Ending), nullptr);
}

TEST_F(StoryGame, AClosingBattleTakesItsTitleAlongBeforeTheCampPaints) {
    history->ArmyCome(kAren, 0, false);
    BattleScreen& battle = openQuietBattle();
    play("expect text 1/15");
    // The screen is deleted only in the next tick, after whatever follows it has painted once.
    chess().removeScreen(&battle, true);
    play("expect not text 1/15\n expect not text Turn");
}

TEST_F(StoryGame, ADialogOverTheBattleTitleHidesItsTextsUntilItCloses) {
    history->ArmyCome(kAren, 0, false);
    openQuietBattle();
    play("expect text 1/15");
    // The texts float above the frame buffer, so without this they would stand on the shop's frame.
    BuyScreen* shop = chess().open<BuyScreen>();
    play("wait 2\n expect not text 1/15\n expect not text Turn");
    shot("battle-title-under-shop");
    chess().removeScreen(shop, true);
    play("wait 2\n expect text 1/15");
}

TEST_F(StoryGame, TheWheelMovesTheBattleMapAsADragDoes) {
    history->ArmyCome(kAren, 0, false);
    openQuietBattle();
    const auto wheel = [&](engine::Vec2 notches) {
        runtime().mouse(engine::MouseEvent::Kind::Scroll, engine::MouseButton::None, pixelAt(450, 200), notches);
        step(2);
        return std::pair(history->view_x, history->view_y);
    };
    history->view_x = history->view_y = 0;
    // Towards the player shows what lies below, and a wheel that turns sideways what lies to the right.
    const auto [x, y] = wheel({2, -2});
    EXPECT_GT(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_EQ(history->view_y > 0,
              history->map_height * kCellSize - 1 > ChessViewTool::getInstance()->getScreenHeight());
    EXPECT_EQ(wheel({-9, 9}), std::pair(0, 0));
    play("expect awaits orders");
}

}  // namespace

namespace {

/// A new game whose first story is there and cut: to no bytes, or, where the variant keeps its scenes in encrypted
/// containers, to half of its container, which then opens to nothing.
class CutFirstStory : public StoryGame, public testing::WithParamInterface<std::tuple<const char*, bool>> {
protected:
    CutFirstStory() : StoryGame(std::get<0>(GetParam())) {}
};

TEST_P(CutFirstStory, IsToldAsADamagedSceneAndLeadsIntoNoBattle) {
    const bool toNothing = std::get<1>(GetParam());
    std::string bytes = support::assemble("list\n    background floor=41\n    say aren-holt \"To the ford.\"\n");
    if (ChessFile::resourcesAreEncrypted()) bytes = SecretFile().encryptData(bytes);
    scenes.write(funConst->GamePath + "/" + ScriptHandler::sceneFileName('R', 0),
                 toNothing ? std::string() : bytes.substr(0, bytes.size() / 2));
    engine::FileUtils::addSearchPath(scenes.path().string(), true);
    engine::FileUtils::purgeCachedEntries();
    chess().open<RedeScreen>();
    step(60);
    EXPECT_TRUE(ComformScreenController::getInstance()->isShown());
    EXPECT_THAT(ComformScreenController::getInstance()->getMessage(), testing::HasSubstr("File PARA error"));
    play("expect not screen BattleScreen");
    // Its one button leads to the title.
    play("tap Button_qd\n wait 30\n expect not screen RedeScreen\n expect not screen BattleScreen");
    EXPECT_TRUE(chess().isDataValid);
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutFirstStory,
                         testing::Values(std::tuple("classic", true), std::tuple("modern", true),
                                         std::tuple("modern", false)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_ToNothing" : "_ToHalfItsContainer");
                         });

}  // namespace

namespace {

constexpr int kPassage = 41;  // beyond the sample's scenes

/// What the game tells the player of the passage whose list `list` (from 1), of that title, leads nowhere.
std::string nowhereToGo(int list, const char* title) {
    return checkedFormat(LL("script_nowhere_to_go"), fmt::format("R_{}.scene", kPassage),
                         checkedFormat(LL("script_list_named"), list, title));
}

/// The dialog that tells the player so shows.
bool toldOfIt() {
    return ComformScreenController::getInstance()->isShown();
}

/// A passage, a story with no battle, whose camp walk a click on Maeli ends with nothing after it that leads on: at
/// either size of the screen.
class PassageWithNowhereToGo : public StoryGame, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    PassageWithNowhereToGo() : StoryGame(Setup{.width = GetParam().first, .height = GetParam().second}) {}
};

TEST_P(PassageWithNowhereToGo, TellsWhereItStandsAndLeadsToTheTitle) {
    openStoryAt(kPassage, campWalkWith("maeli") + R"(    if clicked maeli {
        say maeli "Rest now. The road can wait."
        free-walk none
    })");
    ASSERT_TRUE(stepUntil(toldOfIt));
    EXPECT_EQ(ComformScreenController::getInstance()->getMessage(), nowhereToGo(1, "Camp"));
    play("expect inside Button_qd");
    shot(fmt::format("nowhere-to-go-{}x{}", GetParam().first, GetParam().second));
    // Its one button leads to the title, where Load or a new game lead on.
    play("tap Button_qd\n wait 30\n expect not screen RedeScreen\n expect not screen BattleScreen");
}

// The same at the menu of a passage whose list after it, which the taps run, leads nowhere: the player is told as the
// menu comes to stand.
TEST_F(StoryGame, APassagesMenuWithNowhereToGoTellsWhereItStands) {
    openStoryAt(kPassage, R"(list "Road"
    background floor=42
    appear aren-holt 45 64
    appear maeli 70 75
    menu
list "Talks"
    if clicked maeli {
        say maeli "Rest now. The road can wait."
    })");
    ASSERT_TRUE(stepUntil(toldOfIt));
    EXPECT_EQ(ComformScreenController::getInstance()->getMessage(), nowhereToGo(2, "Talks"));
}

// An end in a click of a passage's walk whose list is the last leaves the walk going on at that list, its way out still
// standing: no word that the story has nowhere to go, a save made then resumes at the list that the taps run, and the
// next tap is heard there again.
TEST_F(StoryGame, AnEndInTheLastListOfAPassagesWalkLeavesTheWalkGoingOn) {
    RedeScreen& hub = openStoryAt(kPassage, campWalkWith("corwen") + R"(    if clicked corwen {
        purse value=5
        end
    }
    if clicked aren-holt {
        free-walk none
        scene story:1
    })");
    ASSERT_TRUE(stepUntil([&] { return hub.state == RedeScreen::State::Free; }));
    step(40);
    const int money = history->GetMoney();
    tapCorwen();
    step(120);
    EXPECT_FALSE(toldOfIt()) << ComformScreenController::getInstance()->getMessage();
    EXPECT_EQ(history->GetMoney(), money + 5);
    EXPECT_EQ(hub.script.listIndex, 0);
    EXPECT_EQ(history->r_script_index, 0);
    tapCorwen();
    EXPECT_EQ(history->GetMoney(), money + 10);
}

/// A passage whose one way out stands behind a test that can never pass where the walk stands: no tap can take it.
struct DeafWayOut {
    const char* name;
    const char* before;  ///< in the list before the walk's
    const char* test;    ///< the test in the block of the click on Maeli, where the way out stands
    const char* inBlock = "";
};

constexpr DeafWayOut kDeafWaysOut[] = {
    {"PastAVariableThatNothingCounts", "", "if var-is 710 3 is=at-least {"},
    {"PastAVariableCountedByNothing", "", "if var-is 710 3 is=at-least {", "        var 710 op=add\n"},
    {"OnAClickOnAGeneralWhoLeft", "    disappear maeli\n", "block {"},
    {"PastAChanceOfNone", "", "if chance 0 {"},
    // A herb, which the game holds as a count and never among the gear.
    {"PastAGearCountOfAHerb", "", "if items 21 of=gear {"},
    // The scene that the challenges keep, which the game writes only away from the story's road.
    {"PastTheSceneThatTheChallengesKeep", "", "if var-is 4001 4 {"},
};

class PassageWithADeafWayOut : public StoryGame, public testing::WithParamInterface<DeafWayOut> {};

TEST_P(PassageWithADeafWayOut, TellsWhereItStands) {
    const DeafWayOut& way = GetParam();
    openStoryAt(kPassage, fmt::format(R"(list "Road"
    background floor=42
    appear aren-holt 45 64
    appear maeli 70 75
{}
list "Camp"
    if flags off=1 {{
        set-flag 1
        free-walk aren-holt
    }}
    if clicked maeli {{
        say maeli "Three more nights."
{}        {}
            free-walk none
            scene story:2
        }}
    }})",
                                      way.before, way.inBlock, way.test));
    ASSERT_TRUE(stepUntil(toldOfIt));
    EXPECT_EQ(ComformScreenController::getInstance()->getMessage(), nowhereToGo(2, "Camp"));
}

INSTANTIATE_TEST_SUITE_P(Passages, PassageWithADeafWayOut, testing::ValuesIn(kDeafWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Sizes, PassageWithNowhereToGo, testing::Values(std::pair(1350, 600), std::pair(1024, 768)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
