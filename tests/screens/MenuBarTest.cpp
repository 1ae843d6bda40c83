/*
 * Plays the game up to its story menu or its first battle and checks the menu bars found there:
 * the story bar, the battle bar, the widget bar and the hand-drawn strip. Helpers on the fixture
 * do the long way in, and tests then change history, modConst or stored service replies and watch
 * how the bar answers. A bar takes over most of these changes when it is shown again, so tests
 * hide and restore it after writing them. Some scenarios run a second time in a 1024 by 768 window
 * through a derived fixture.
 */
#include "app/ChessApplication.h"
#include "battle/BattleControler.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "battle/view/panels/SceneName.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/OnlineReplies.h"
#include "graphics/controls/Message.h"
#include "graphics/controls/talk/TalkPlace.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/widgets/Widgets.h"
#include "scenes/RedeScreen.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController.h"
#include "screens/classic/menu/MenuBarController_xv_yv.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/menu/MenuBarScreen.h"
#include "screens/classic/menu/MenuBarView_yv.h"
#include "screens/classic/menu/PlayerPlate.h"
#include "screens/classic/menu/battle/MenuBarView_xv_yv.h"
#include "screens/classic/menu/main/ButtonStatus.h"
#include "screens/classic/menu/widget/MenuBarView.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "support/Scenes.h"

namespace {

class MenuBarTest : public support::RunningGame {
protected:
    // Takes the window setup as a parameter so that a derived fixture can run the same helpers at
    // another size.
    explicit MenuBarTest(Setup chosen = {}) : RunningGame(std::move(chosen)) {}

    /// Skips the first story scene up to its menu.
    void expectTheStorysSaveLocked();

    // Reads through the story tick by tick until the scene is Free. A failed ASSERT leaves this
    // helper only, not the test that called it, so later steps still run and may report failures
    // of their own.
    void reachTheMenu() {
        startNewGame();
        chess().open<RedeScreen>();
        for (int ticks = 0; RedeScreen::find()->state != RedeScreen::State::Free; ++ticks) {
            ASSERT_LT(ticks, kPatience);
            readOn();
        }
        step(2);
    }

    void reachTheBattleBar() {
        reachTheMenu();
        // Switched on just for this tap, so that Button_cb leads on to the battle, and off again
        // before anything else reads it.
        modConst->EDITION_DIRECT_SORTIE = 1;
        play("tap Button_cb");
        modConst->EDITION_DIRECT_SORTIE = 0;
        // The null test has to come first: battle() gives null until the battle screen exists, and
        // the loop runs through that time.
        for (int ticks = 0; !battle() || battle()->controler.state != BattleState::ChooseUnit; ++ticks) {
            ASSERT_LT(ticks, kPatience);
            readOn();
        }
        // Lets the opening banner pass before the bar is brought back, so that it does not cover
        // the bar or take its taps.
        step(kBannerTicks);
        restoreMenuBar();
        step(2);
    }

    // Moves the story on by one action. An open choice box is answered through OnMsg and the
    // method returns without a tick; otherwise a shown talk is pressed and one tick runs. The
    // callers' loops count both cases against kPatience.
    void readOn() {
        if (RedeScreen* hub = RedeScreen::find(); hub && hub->choiceBox) {
            chess().OnMsg(CreateMessage(RedeScreen::kChoiceMade, nullptr));
            return;
        }
        RichLabelController* box = RichLabelController::getInstance();
        if (box->isShow()) box->press();
        step();
    }

    BattleScreen* battle() { return dynamic_cast<BattleScreen*>(chess().getScreenByID(ScreenId::Battle)); }
    static MenuBarController_yv& bar() { return *MenuBarController_yv::getInstance(); }
    static widgets::Widget& part(std::string_view name) { return *widgets::require(bar().getView(), name); }
    // Changes the stored status only. The bar on screen follows after showAgain.
    static void setStatus(MenuSlot slot, ButtonStatus status) { history->array_50[int(slot)] = int(status); }
    void showAgain() {
        bar().setViewVisible(false);
        restoreMenuBar();
        step();
    }

    // Both are counted in ticks. kPatience bounds the waiting loops, so a story that gets stuck
    // fails the test instead of hanging it.
    static constexpr int kPatience = 6000, kBannerTicks = 240;
};

TEST_F(MenuBarTest, TheStoryOffersTheBarWhichFoldsAndOpensTheSortie) {
    reachTheMenu();
    shot("menu_story");
    play("expect not node Button_back\ntap Button_he\nexpect not node Button_cb\ntap Button_kai\nexpect Button_cb");

    // During a replay the bar must refuse to show: setViewVisible(true) leaves it invisible and
    // its view without a parent.
    replay.mode = BattleReplay::Mode::Playing;
    bar().setViewVisible(true);
    EXPECT_FALSE(bar().viewIsVisible());
    EXPECT_FALSE(bar().getView()->getParent());
    // The mode outlives the bar's view, so it must be Off before showAgain, or the bar would be
    // refused again.
    replay.mode = BattleReplay::Mode::Off;

    showAgain();
    play("tap Button_cb\nwait 60");
    shot("menu_sortie");
}

// Hidden removes the button's node, while Disabled keeps Button_mj in view but not enabled.
TEST_F(MenuBarTest, StatusSlotsShowHideAndDisableButtonsAndTheMallLiftsItsLocks) {
    reachTheMenu();
    setStatus(MenuSlot::Mall, ButtonStatus::Shown);
    setStatus(MenuSlot::Sell, ButtonStatus::Hidden);
    setStatus(MenuSlot::Buy, ButtonStatus::Disabled);
    showAgain();
    play("expect not node Button_mc\nexpect Button_mj\ntap Button_sc\nwait-for view_shangChengUI");
    EXPECT_FALSE(part("Button_mj").isEnabled());
    // While the mall is open, the equipment and forging buttons stay locked; closing it lifts the locks.
    EXPECT_FALSE(part("Button_zb").isTouchEnabled());
    play("tap btn_fanHui\nwait 5\nexpect not view_shangChengUI");
    EXPECT_TRUE(part("Button_zb").isTouchEnabled());

    // With -1 in all slots no status applies, and Button_mj is enabled again.
    history->array_50.fill(-1);
    showAgain();
    EXPECT_TRUE(part("Button_mj").isEnabled());
}

TEST_F(MenuBarTest, TheChallengeHallIsLeftOnlyWithTheStorysSave) {
    const std::string hall = ScriptHandler::sceneFileName('R', modConst->CHALLENGE_GQ_START);
    // Writes a small hall scene under the name the game itself builds for it. Once "own" is a
    // search path, the usual relative name leads to this file, so both steps must come before
    // Button_jqrw is tapped.
    data.write("own/" + funConst->GamePath + "/" + hall, support::assemble(R"(
        list "The hall"
            background floor=42
            menu
        list "Marching out"
            if battle-chosen {
                menu no
            }
    )"));
    engine::FileUtils::addSearchPath((data.path() / "own").string(), true);
    reachTheMenu();
    play("tap Button_jqrw");
    EXPECT_EQ(history->game_scene, modConst->CHALLENGE_GQ_START);
    play("wait-for Button_back\nwait 30");
    shot("menu_hall");

    constexpr int kSceneWithoutSave = 2;
    // Points the way back at a scene that has no save. The attempt must change nothing: the
    // message appears, variable 4002 stays 1 and the hall is still the current scene.
    history->var(Var::ChallengeReturnScene) = kSceneWithoutSave;
    play("expect not node Button_cb\ntap Button_back\nwait-for text \"could not be read\"\nexpect var 4002 1");
    EXPECT_EQ(history->game_scene, modConst->CHALLENGE_GQ_START);

    // Scene 0 does have a save, so the same button now leaves. Variable 4002 drops to 0, and one
    // screen remains, so the hall leaves none behind.
    history->var(Var::ChallengeReturnScene) = 0;
    play("tap Button_back\nexpect var 4002 0\nwait-for Button_cb");
    EXPECT_EQ(history->game_scene, 0);
    EXPECT_EQ(chess().getScreenList().size(), 1);
}

TEST_F(MenuBarTest, PicturesNamedByTheServiceStayInTheirFolders) {
    modConst->OPEN_KANBAN = modConst->OPEN_AVATAR_FRAME = modConst->OPEN_WORLDBOSS = 1;
    modConst->Open_Email_Code = modConst->Open_Button_Lpm = modConst->OPEN_YUEKA = 1;
    reachTheMenu();
    // Without the bosses that the service lists.
    qvData->replies->worldBossList = Json::Value();
    online::postUiEvent("worldboss_menu");
    const int64_t now = engine::Clock::nowSeconds();
    // Doubled braces are literal ones for fmt; {0} is a time 100 seconds ahead and {1} one 100
    // seconds past. Bosses 1 and 3 are still running and boss 2 has ended, so two buttons are
    // expected.
    js::parse(fmt::format(R"({{"status": 1, "list": [{{"id": 1, "icon": "../x", "end_time": {0}}},
                              {{"id": 2, "end_time": {1}}}, {{"id": 3, "icon": "boss", "end_time": {0}}}]}})",
                          now + 100, now - 100),
              qvData->replies->worldBossList);
    js::parse(R"({"bgimg_id": "../avatar/1"})", qvData->replies->gameHeadFrameNow);
    const int before = part("left_button").numChildren();
    // The boss event is sent twice on purpose: a refresh must replace the buttons. Adding them
    // again would give before + 4 and not before + 2.
    for (const char* change : {"worldboss_menu", "worldboss_menu", "gamehead_refresh"}) online::postUiEvent(change);
    EXPECT_EQ(part("left_button").numChildren(), before + 2);
    // Only the last part of "../avatar/1" is used, so the picture comes from the frame folder as
    // 1_1.png.
    EXPECT_EQ(part("Image_1").getPicture().name(), "img/avatar_frame/1_1.png");

    bar().setViewVisible(false);
    step(2);
    // A background event that arrives while the bar is hidden must not set the figure up. That
    // waits until the bar is shown again below.
    online::postUiEvent("gameBackground_refresh");
    EXPECT_FALSE(hasInitialedKanBan);

    history->array_50.fill(int(ButtonStatus::Shown));
    MenuBarView_yv::viplevel = 3;
    showAgain();
    EXPECT_TRUE(hasInitialedKanBan);
    shot("menu_everything");
}

TEST_F(MenuBarTest, TheBattleBarLocksSavingAsksBeforeEndingAndPlaysAutomatically) {
    reachTheBattleBar();
    MenuBarController_xv_yv& battleBar = *MenuBarController_xv_yv::getInstance();
    shot("menu_battle");

    history->save_switch = 1;
    // Showing the bar again makes it read save_switch.
    battleBar.setViewVisible(true);
    // The refused save leaves the bar open, as Button_js shows. A tap beside the bar then closes
    // it.
    play("tap Button_bc\nwait-for text \"cannot be saved\"\nexpect Button_js\ntap 675 300\nexpect not node Button_js");

    restoreMenuBar();
    play("key back\nexpect not node Button_js");

    restoreMenuBar();
    play("tap Button_js\nwait-for text \"End this turn\"\nwait 30\ntap text Cancel");

    // Once automatic play is on, closing the bar takes Button_js away but must leave Button_qxtg,
    // the way to stop it.
    play("wait 30\ntap Button_tg\ntap 675 300\nexpect not node Button_js\nexpect Button_qxtg");
    EXPECT_EQ(BattleControler::isTrustee, 1);
    shot("menu_auto");
    // The talks that automatic play turns over stand centred at the bottom; the stop button stays clear of them.
    const auto* stop = widgets::require(MenuBarController_xv_yv::getInstance()->getView(), "Button_qxtg");
    const float stopLeft = stop->convertToWorldSpace({0, 0}).x;
    const float screenWidth = engine::Director::getInstance()->getVisibleSize().width;
    // The right edge of a centred box is half the sum of both widths: on a screen 800 wide, a talk
    // 600 wide ends at (800 + 600) / 2 = 700.
    EXPECT_GE(stopLeft, (screenWidth + TalkPlacement::kWidth) / 2);
    EXPECT_LE(stopLeft + stop->getWidth(), screenWidth);
    play("tap Button_qxtg");
    // Stopping has to clear both the controller's flag and the stored mode.
    EXPECT_EQ(BattleControler::isTrustee + qvData->trusteeMode, 0);
    EXPECT_FALSE(battleBar.viewIsVisible());
}

// Runs the menu bar scenarios in a 4:3 window and adds a check that the player's plate and the
// title box do not overlap there.
class TallMenuBarTest : public MenuBarTest {
protected:
    TallMenuBarTest() : MenuBarTest(Setup{.width = 1024, .height = 768}) {}

    /// The player's plate and the battle's title box, in the scene's units, with the title box fully out.
    void expectThePlateBesideTheTitle() {
        const widgets::Widget* plate = widgets::require(MenuBarController_xv_yv::getInstance()->getView(), "Panel_2");
        const engine::Vec2 corner = plate->convertToWorldSpace({0, 0});
        const engine::Rect plateArea(corner, plate->getContentSize());
        const float top = engine::Director::getInstance()->getVisibleSize().height;
        const SceneName& title = *battle()->sceneName;
        // World y grows upwards, so the box hangs down from the top edge: with a top of 480 and a
        // height of 60 its origin is at y 420. It starts at the left edge.
        const engine::Rect titleArea({0, top - title.boxHeight()}, {float(title.boxWidth), float(title.boxHeight())});
        // Accepts a plate below the title as well as one to its right; the two checks after it
        // keep the plate inside the top and left edges.
        EXPECT_FALSE(plateArea.intersectsRect(titleArea))
            << "plate at " << plateArea.origin.x << " " << plateArea.origin.y << ", title box to " << title.boxWidth;
        EXPECT_LE(plateArea.origin.y + plateArea.size.height, top);
        EXPECT_GE(plateArea.origin.x, 0);
    }
};

// A scene's save-lock greys the story bar's save and forbids it and the story's key, as the battle bar's save.
void MenuBarTest::expectTheStorysSaveLocked() {
    reachTheMenu();
    history->save_switch = 1;
    const widgets::Widget* save = widgets::require(MenuBarController_yv::getInstance()->getView(), "Button_bc");
    // The bar is not shown again here, so it has to notice the new save_switch by itself within
    // this wait.
    play("wait 70");
    EXPECT_FALSE(save->isBright());
    shot("menu_save_locked");
    // img_zb is what an allowed save brings up, as the last step of this method shows, so its
    // absence means the save was refused.
    play("tap Button_bc\nwait-for text \"cannot be saved\"\nwait 10\nexpect not img_zb");
    // The long wait lets the first message go, so that the text found after the key press is a new
    // one.
    play("wait 300\nkey s\nwait-for text \"cannot be saved\"\nwait 10\nexpect not img_zb");
    history->save_switch = 0;
    play("wait 300");
    // The pointer taken at the start is still used here, so the bar must change this button and
    // not build another.
    EXPECT_TRUE(save->isBright());
    play("tap Button_bc\nwait-for img_zb");
}

TEST_F(MenuBarTest, TheStorysSaveLockGreysAndForbidsItsBarsSaveAndItsKey) {
    expectTheStorysSaveLocked();
}

TEST_F(TallMenuBarTest, TheStorysSaveLockGreysAndForbidsItsBarsSaveAndItsKey) {
    expectTheStorysSaveLocked();
}

// Covers the window with room for both: the plate stays at the top edge and to the right of the
// title.
TEST_F(MenuBarTest, TheBattleBarsPlayerPlateLeavesTheTitleAndItsRoundCounterInSight) {
    reachTheBattleBar();
    ASSERT_TRUE(MenuBarController_xv_yv::getInstance()->viewIsVisible());
    const SceneName& title = *battle()->sceneName;
    // An unmeasured title of width 0 would let the last comparison pass without proving anything.
    ASSERT_GT(title.boxWidth, 0);
    const widgets::Widget* plate = widgets::require(MenuBarController_xv_yv::getInstance()->getView(), "Panel_2");
    // Where there is room it keeps its place at the top edge.
    EXPECT_FLOAT_EQ(plate->convertToWorldSpace({0, plate->getContentSize().height}).y,
                    engine::Director::getInstance()->getVisibleSize().height);
    // The title box starts at x 0, so its width is also its right edge.
    EXPECT_GT(plate->convertToWorldSpace({0, 0}).x, title.boxWidth);
}

TEST_F(TallMenuBarTest, TheBattleBarsPlayerPlateLeavesTheTitleAndItsRoundCounterInSight) {
    reachTheBattleBar();
    ASSERT_TRUE(MenuBarController_xv_yv::getInstance()->viewIsVisible());
    shot("menu_battle_tall");
    expectThePlateBesideTheTitle();
}

TEST_F(MenuBarTest, AllowingSavesAgainRestoresBothPicturesOfTheSaveButton) {
    reachTheBattleBar();
    MenuBarController_xv_yv& battleBar = *MenuBarController_xv_yv::getInstance();
    /// How much warmer than blue the save button's rim is while it is held down.
    const auto pressedLook = [&](int forbidden, const std::string& name) {
        history->save_switch = forbidden;
        battleBar.setViewVisible(true);
        step(2);
        auto* save = widgets::require<widgets::Button>(battleBar.getView(), "Button_bc");
        save->setHighlighted(true);
        const engine::Image frame = shotPicture(name);
        save->setHighlighted(false);
        // Between the icon and the rim of the round picture, left of its middle.
        const engine::Rect ground = save->areas().ground;
        // Half the shorter side is the radius of the round picture. A button 60 by 80 has radius
        // 30, so the pixel lies 21 left of the middle.
        const float radius = std::min(ground.size.width, ground.size.height) / 2;
        // The picture is read in frame pixels, so the point goes from the button's own space to
        // the world and then to the frame.
        const engine::Vec2 pixel = engine::Director::getInstance()->worldToFrame(
            save->convertToWorldSpace(ground.center() - engine::Vec2(radius * 0.7f, 0)));
        const engine::Color4B colour = frame.at(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        // The result may be negative. Grey such as 120 and 120 gives 0, a warm rim such as 200 and
        // 110 gives 90; the limits 30 and 60 leave a gap between the two.
        return colour.r - colour.b;
    };
    // The locked picture is grey, pressed or not; the usual one keeps its warm rim while pressed.
    EXPECT_LT(pressedLook(1, "menu_save_locked"), 30);
    // Must follow the locked call, since it checks that unlocking brings the pressed picture back
    // as well.
    EXPECT_GT(pressedLook(0, "menu_save_open"), 60);
}

TEST_F(MenuBarTest, NestedDialogsKeepTheWidgetBarHiddenUntilTheLastCloses) {
    startNewGame();
    MenuBarController& widget = *MenuBarController::getInstance();
    widget.setViewVisible(true);
    // The first round stores true and the second false, because the first has already hidden the
    // bar. Both lock it, so the plain request to show it after the loop has no effect.
    for (int dialog = 0; dialog < 2; ++dialog) {
        widget.pushVisibleStats();
        widget.setViewVisible(false);
        widget.setViewVisibleLock(true);
    }
    widget.setViewVisible(true);
    for (bool visible : {false, true}) {
        EXPECT_FALSE(widget.viewIsVisible());
        // Pops in reverse order: first false, so the bar stays hidden, then true, so it appears.
        // Nothing here unlocks the bar explicitly, so popping the last state has to lift the lock
        // before setViewVisible runs.
        widget.setViewVisible(widget.popVisibleStats());
        EXPECT_EQ(widget.viewIsVisible(), visible);
    }
}

TEST_F(MenuBarTest, TheWidgetBarSlidesInAndFollowsTheScene) {
    reachTheMenu();
    // The story's own bar is hidden first so that the widget bar stands alone in the picture and
    // takes the taps.
    bar().setViewVisible(false);
    MenuBarController& widget = *MenuBarController::getInstance();
    widget.addParent(mainScene());
    widget.viewReloadMenu();
    widget.getView()->showLeftBar();
    // Gives the slide time to finish; the position checks below need the buttons at rest inside
    // the screen.
    step(30);
    shot("menu_widget");
    widgets::Button* save = widget.getView()->getButtonByName("baocun");
    EXPECT_TRUE(widget.isTouchInMenuBarButton(save->getPosition()));
    EXPECT_LT(save->getPositionX(), visibleSize().width);
    // The story scene has no turn to end, so this button is not made and the lookup gives null.
    EXPECT_FALSE(widget.getView()->getButtonByName("jieshu"));

    for (bool asking : {true, false}) {
        widget.setViewShowChoiceBox(asking);
        step();
        EXPECT_EQ(save->isEnabled(), !asking);
    }

    // With the guide on, a tap on trustee must not switch automatic play on.
    widget.setViewMenuBarGuide(true, {});
    play("tap Challenge_N\ntap trustee");
    EXPECT_EQ(qvData->trusteeMode, 0);
}

TEST_F(MenuBarTest, TheHandDrawnBarActsOnlyInAnIdleScene) {
    reachTheMenu();
    bar().setViewVisible(false);
    auto* strip = chess().open<MenuBarScreen>();
    strip->open();
    step(2);
    shot("menu_drawn");
    EXPECT_TRUE(strip->button(MenuBarScreen::kSave)->enabled);
    EXPECT_FALSE(strip->button(MenuBarScreen::kEndRound)->visible);
    // The tap on the save button also closes the strip, so it has to be opened again for the
    // second half.
    tapAt(strip->button(MenuBarScreen::kSave)->rect);
    EXPECT_FALSE(strip->isOpen());

    // Set before open, so that the strip comes up in a busy scene. The same button that was
    // enabled in the free scene must now be disabled.
    RedeScreen::find()->state = RedeScreen::State::Narration;
    strip->open();
    step();
    EXPECT_FALSE(strip->button(MenuBarScreen::kSave)->enabled);
}

TEST_F(MenuBarTest, APlateShownWhileTheBarsProfileRequestIsOutIsNamedByItsReply) {
    reachTheMenu();
    // As in a new process whose bar is made as a save is loaded: the bar asks for the profile, and its plate shows
    // before the reply has come, in a window where no tick waits for it.
    gamePlayerName.clear();
    getUserInfoFinished = false;
    // Drops any stored reply so that the request really goes out. The key is the address followed
    // directly by the dumped parameters and must match the one the request uses.
    HttpManager::getInstance()->deleteDataLocalStorage(settings::get(settings::kCommunityHost) + "/getprofile" +
                                                       js::dump(nlohmann::json()));
    MenuBarController_yv::sendHttpGetUserDetail();
    widgets::Widget* plate = widgets::require(bar().getView(), "Panel_1");
    // Comes after the request and before any tick, so the plate is filled while the name is still
    // empty. The reply must then update a plate that is already showing.
    menu::showPlayer(plate);
    step(2);
    EXPECT_EQ(widgets::require(plate, "Text_name")->getText(), "Visitor");
}

}  // namespace
