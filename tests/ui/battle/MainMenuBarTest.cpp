/*
 * Plays the main menu bar of the modern edition in a running game: its buttons, its pages, its
 * badges and what hides it or brings it back. Tests reach the story menu, change the shared state
 * in history, modConst or qvData, and have the bar shown again, since it is on showing that it
 * takes up such changes. Others replace the replies of the service and watch which buttons stay.
 * State that the bar reads on its first showing is set before reachTheStoryMenu. Some checks use
 * the play script, others look straight into the bar's view.
 */
#include "ui/battle/MainMenuBar.h"

#include "battle/view/panels/SceneName.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/OnlineReplies.h"
#include "net/FormPost.h"
#include "net/LoginRefusal.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/MainThread.h"
#include "platform/ui/Ui.h"
#include "scenes/RedeScreen.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "script/commands/story/ScriptActorTalk2.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "support/StandInAnswers.h"
#include "ui/battle/GuideRController.h"
#include "ui/common/RedDots.h"
#include "ui/common/ScreenTools.h"

namespace {

class MainMenuBarTest : public support::RunningGame {
protected:
    MainMenuBarTest() : RunningGame("modern") {}

    // Hides the bar and restores it, so that it dresses itself anew from the present state, then
    // gives it three ticks to settle.
    void showAgain() {
        MenuBarController_yv::getInstance()->setViewVisible(false);
        restoreMenuBar();
        step(3);
    }

    // The cast is to a reference, so a view of another class throws at once instead of giving a
    // null pointer.
    static MainMenuBar& bar() { return dynamic_cast<MainMenuBar&>(*MenuBarController_yv::getInstance()->getView()); }
    static ui::Object& part(std::string_view name) { return *ui::require(bar().getMainView(), name); }
    // Searches the whole subtree of the button, so the badge need not be its direct child.
    static bool hasBadge(std::string_view name) { return part(name).findDescendant(RedDots::kBadgeName); }
};

TEST_F(MainMenuBarTest, ButtonsOpenTheirScreensAndTheBarComesBack) {
    reachTheStoryMenu();
    shot("main-menu");
    // The modern edition offers VIP, mail and gift codes; the return button belongs to a challenge.
    play("expect text \"Tarn Ford\"\nexpect btn_vip\nexpect btn_youJian\nexpect btn_duiHuan\nexpect not btn_fanHui");
    play(R"(tap btn_sheZhi
            wait 60
            key back
            wait 60
            tap btn_baoCun
            wait-for btn_auto
            tap btn_close
            wait 30
            tap btn_zhuXianJuQing
            wait-for Button_yulan
            wait 60
            tap close
            wait 60
            expect not Button_yulan
            expect btn_zhuXianJuQing)");

    // Taken with the bar standing; the same count after hiding and restoring shows that the return
    // did not stack a second layer.
    const int layers = mainScene()->getChildrenCount();
    // The bar comes back when the player has left the screen, not at once on the tap that hid it.
    play("tap btn_qieHuan\nexpect not btn_sheZhi\nwait 20");
    showAgain();
    // The bar returns on the preparation page, which btn_qieHuan had led to, and btn_zhunBei then
    // brings back the page with btn_sheZhi.
    EXPECT_EQ(bar().getPage(), MainMenuBar::kPreparationPage);
    EXPECT_EQ(mainScene()->getChildrenCount(), layers);
    play("tap btn_zhunBei\nexpect btn_sheZhi");
}

// A scene's save-lock greys the bar's save, which then says that the game cannot be saved here and opens no slots.
TEST_F(MainMenuBarTest, TheSaveLockGreysAndRefusesTheSave) {
    reachTheStoryMenu();
    history->save_switch = 1;
    // The lock is set while the bar already stands, so it must be shown again to turn the button
    // grey.
    showAgain();
    EXPECT_FALSE(part("btn_baoCun").isBright());
    shot("main-menu-save-locked");
    // The grey button still takes the tap, for it has to give the refusal; btn_auto would be the
    // sign that the slots had opened.
    play("tap btn_baoCun\nwait-for text \"cannot be saved\"\nwait 10\nexpect not btn_auto");
    history->save_switch = 0;
    play("wait 150");
    showAgain();
    EXPECT_TRUE(part("btn_baoCun").isBright());
    play("tap btn_baoCun\nwait-for btn_auto");
}

// Follows isMenuShow and the title together: the flag is 1 with the title gone, and 0 with the
// title back once the bar is hidden.
TEST_F(MainMenuBarTest, TheStoryTitleHidesOnlyWhileTheMenuPageShows) {
    reachTheStoryMenu();
    play("expect not text \"The reeve's hall\"");
    EXPECT_EQ(isMenuShow, 1);

    MenuBarController_yv::getInstance()->setViewVisible(false);
    step(3);
    EXPECT_EQ(isMenuShow, 0);
    play("expect text \"The reeve's hall\"");

    restoreMenuBar();
    step(3);
    play("expect not text \"The reeve's hall\"");
}

TEST_F(MainMenuBarTest, ALineSpokenWhileTheMenuIsOfferedStandsClearOfTheBar) {
    reachTheStoryMenu();
    MenuBarController_yv& menuBar = *MenuBarController_yv::getInstance();
    ASSERT_TRUE(menuBar.viewIsVisible());

    // Four lines of speech, run directly as a script command while the bar is on offer, without
    // the story's own script.
    ScriptActorTalk2 line(support::sample::kMaeli, "One.\nTwo.\nThree.\nFour.");
    line.HandleRScript(RedeScreen::find());
    step(2);
    ASSERT_TRUE(RichLabelController::getInstance()->isShow());
    EXPECT_FALSE(menuBar.viewIsVisible());

    // Taps on open ground turn the pages; only the tap that closes the box brings the bar back.
    for (int taps = 0; RichLabelController::getInstance()->isShow(); ++taps) {
        // Bounds the loop, so that a box which does not close fails the test instead of hanging
        // it.
        ASSERT_LT(taps, 10);
        // Checked before each tap, so a bar that came back between two pages would be caught.
        EXPECT_FALSE(menuBar.viewIsVisible());
        play("tap 675 300\nwait 5");
    }
    EXPECT_TRUE(menuBar.viewIsVisible());
}

TEST_F(MainMenuBarTest, TheStageChoosesThePage) {
    reachTheStoryMenu();
    modConst->Show_MenuBar_ALL = 0;
    const struct {
        int scene, type, inChallenge, page;
    } cases[] = {{1, 2, 0, 2}, {1, 5, 0, 5}, {1, 1, 1, 4}, {-1, 1, 0, 4}, {1, 1, 0, 0}, {4000, 1, 0, 2}, {1, 0, 0, 1}};
    for (const auto& [scene, type, inChallenge, page] : cases) {
        history->game_scene = scene;
        // Entry 1 is rewritten for each case, also for those whose scene is not 1.
        qvData->dicGk.find(1)->type = type;
        history->var(Var::InChallenge) = inChallenge;
        // Showing the bar makes it choose its page again from the values just set.
        bar().show(true);
        EXPECT_EQ(bar().getPage(), page) << "scene " << scene << ", type " << type;
    }
}

TEST_F(MainMenuBarTest, ADetourSavesTheStoryAndReturnsOnlyWhenItCan) {
    modConst->CHALLENGE_MODEL = 0;  // the button leads to the hall
    reachTheStoryMenu();
    // Keeps the real start of the hall and puts -1 in its place, so that the first tap has nowhere
    // to lead and must leave the story as it was.
    const int background = history->bg_id, hall = std::exchange(modConst->CHALLENGE_GQ_START, -1);
    play("tap btn_tiaoZhanGuanQia");
    EXPECT_EQ(history->game_scene, 0);
    EXPECT_EQ(history->var(Var::InChallenge), 0);

    modConst->CHALLENGE_GQ_START = hall;
    // Clicks the button itself, without a tap on the screen, so the scene can be checked at once.
    part("btn_tiaoZhanGuanQia").click();
    EXPECT_EQ(history->game_scene, hall);
    EXPECT_EQ(history->var(Var::InChallenge), 1);

    // A return to scene 3 is refused: the player stays in the hall and the challenge flag stays
    // set.
    history->var(Var::ChallengeReturnScene) = 3;
    part("btn_fanHui").click();
    EXPECT_EQ(history->game_scene, hall);
    EXPECT_EQ(history->var(Var::InChallenge), 1);

    // With scene 0 the return succeeds, and the background noted at the start must be back along
    // with the scene.
    history->var(Var::ChallengeReturnScene) = 0;
    part("btn_fanHui").click();
    step(60);
    EXPECT_EQ(history->game_scene, 0);
    EXPECT_EQ(history->bg_id, background);
    EXPECT_EQ(history->var(Var::InChallenge), 0);
    play("expect btn_zhuXianJuQing");
}

TEST_F(MainMenuBarTest, SwitchesAndRepliesDressTheBar) {
    // The switches are turned on before the story menu is reached, so that the bar is first built
    // with them.
    for (int* on : {&modConst->NEW_VIP, &modConst->DAJUEZHAN, &modConst->Open_Email_Code, &modConst->Open_Button_Lpm,
                    &modConst->RANKING_LIST, &modConst->OPEN_XLTB, &modConst->OPEN_WORLDBOSS, &modConst->NEW_TUJIAN,
                    &modConst->OPEN_KANBAN, &modConst->OPEN_AVATAR_FRAME, &modConst->POP_GIFT, &modConst->OPEN_YUEKA})
        *on = 1;
    modConst->CHALLENGE_MODEL = 4;
    Json::Value& bosses = qvData->replies->worldBossList;
    bosses["status"] = 1;
    bosses["list"] = Json::arrayValue;  // without the bosses that the service lists
    // One boss ends at this very second and the other 100000 seconds later. One button is expected
    // below, so the boss whose time is up is left out.
    for (const int secondsLeft : {0, 100000}) {
        Json::Value boss;
        // An icon name that climbs out of its folder must not be used as a path; the button falls
        // back to worldboss/boss.png.
        boss["icon"] = "../secret";
        boss["end_time"] = static_cast<Json::Int64>(engine::Clock::nowSeconds() + secondsLeft);
        bosses["list"].append(boss);
    }
    reachTheStoryMenu();
    bar().showBtnPopGift(true, 0);
    play("tap btn_shiJieBoss\nexpect load_img\nexpect btn_youJian\nexpect view_towerGuanQia/btn_tower");
    EXPECT_EQ(part("list_worldBossBtns").numChildren(), 1);
    EXPECT_EQ(ui::require<ui::Loader>(&part("list_worldBossBtns"), "load_img")->getURL(), "worldboss/boss.png");

    // The badge is absent first, so that its presence after showAgain comes from the values set in
    // between.
    EXPECT_FALSE(hasBadge("btn_chongZhi"));
    history->var(Var::GoldMall) = 99;
    qvData->isGetAll = 1;
    MenuBarView_yv::viplevel = 3;
    showAgain();
    play("expect load_vip");
    EXPECT_TRUE(hasBadge("btn_chongZhi"));
    // The change must mark btn_chongZhi alone of these two buttons.
    EXPECT_FALSE(hasBadge("btn_shangCheng"));
    shot("main-menu-full");
}

// The bar asks the task list again once the login that the start owed is made: the buttons that the last list offered
// stand until a list comes, whatever met the read; the list that comes then decides.
TEST_F(MainMenuBarTest, TheTaskButtonsStandUntilAListComes) {
    constexpr const char* kList = "/getuserdaytaskactivitylist";
    modConst->OPEN_NEWTASKS = 1;
    reachTheStoryMenu();
    play("wait-for btn_renWuHuoDong");
    for (const support::Answer answer :
         {support::Answer::None, support::Answer::Portal, support::Answer::OtherJson, support::Answer::Refusal}) {
        SCOPED_TRACE(support::nameOf(answer));
        // Goes back to the normal answer first, so that one fault does not linger under the next.
        support::answerNormally(service(), kList);
        support::answerWith(service(), kList, answer);
        // The button would also stand if the list had not been asked for again, so the count of
        // requests is compared after the event.
        const size_t asked = service().received(kList).size();
        online::postUiEvent(online::kOwedLoginMade);
        play("wait 60\nexpect btn_renWuHuoDong");
        EXPECT_GT(service().received(kList).size(), asked) << "the list, asked again";
    }
    support::answerNormally(service(), kList);
    // A proper reply with an empty actList, unlike the faults above, is a list that has come, and
    // it takes the button away.
    service().setHandler(kList, [](service::Call&) {
        return service::Reply(service::Json{{"status", 1}, {"message", {{"actList", service::Json::array()}}}});
    });
    online::postUiEvent(online::kOwedLoginMade);
    play("wait 60\nexpect not btn_renWuHuoDong");
    service().setHandler(kList, {});
}

TEST_F(MainMenuBarTest, AFailedMinuteReportAsksToTryAgain) {
    constexpr int kMinute = 60 * engine::Clock::kTicksPerSecond;
    reachTheStoryMenu();
    // The first minute's report is answered, so no prompt may appear.
    step(kMinute);
    play("expect not btn_queDing");

    // A reference into the table of addresses: the longer path goes into use with the next report,
    // which then fails.
    std::string& address = funConst->serviceUrls[static_cast<int>(Endpoint::GameTimer)];
    address += "/nowhere";
    // Patience is raised because the prompt comes with the next minute's report, far later than a
    // usual wait.
    play("patience 3700\nwait-for btn_queDing\ntap btn_queDing\nwait 60\nexpect not btn_queDing");
    // The try that the OK asks for fails quietly, and the next minute's report asks again.
    const size_t tries = service().received("/GameTimer/nowhere").size();
    play("wait 300\nexpect not btn_queDing");
    // The count was taken 60 ticks after the OK, and one more request arrives within the next 300:
    // the retry goes out after a delay, and its failure brings no prompt.
    EXPECT_EQ(service().received("/GameTimer/nowhere").size(), tries + 1);
    play("patience 3700\nwait-for btn_queDing");
}

// The report goes out on its own, once a minute: a tap while it is out is the player's, not the spinner's.
TEST_F(MainMenuBarTest, TheMinuteReportLeavesTheTapsToThePlayer) {
    constexpr int kMinute = 60 * engine::Clock::kTicksPerSecond;
    reachTheStoryMenu();
    // Stops on the tick that sent it, whose reply is back but not yet heard.
    for (int ticks = 0; service().received("/GameTimer").empty(); ++ticks) {
        ASSERT_LT(ticks, 2 * kMinute);
        step();
        engine::MainThread::waitForBackgroundWork();
    }
    // The tap must open the settings, whose music box shows that it was not swallowed.
    play("tap btn_sheZhi\nwait 10\nexpect CheckBox_music_bg");
}

TEST_F(MainMenuBarTest, TheSceneGuidePassesTheTapInItsHoleToTheButton) {
    // The guide is entered for stage 0 before the story menu is reached, for it starts with the
    // scene.
    qvData->dicGk.find(0)->guideRid = {1};
    reachTheStoryMenu();
    GuideRController* guide = GuideRController::getInstance();
    ASSERT_TRUE(guide->isShow());
    // None of these inputs may work the bar while the guide holds it, so the page is still the
    // menu page afterwards.
    play("tap btn_qieHuan\nexpect text \"put the menu away\"\ntap btn_sheZhi\nkey back\nwait 10");
    shot("guide-scene");
    EXPECT_EQ(bar().getPage(), MainMenuBar::kMenuPage);

    // Skipping asks first, and Cancel resumes the guide where it stood.
    play("tap guideSkip\nwait 40\nexpect not guideFrame\ntap text Cancel\nwait 40");
    // Now the tap goes through the hole: the button turns the page, and the guide moves on to its
    // picture.
    play("tap btn_qieHuan\nexpect guidePicture");
    EXPECT_EQ(bar().getPage(), MainMenuBar::kPreparationPage);
    shot("guide-picture");
    play("tap guidePicture\nexpect not guidePicture\ntap btn_zhuXianJuQing");
    EXPECT_FALSE(guide->isShow());

    // Showing the guide and setting the same scene again must close it, since stage 0 has been
    // played.
    guide->show(true);
    guide->setScene(0);
    EXPECT_FALSE(guide->isShow()) << "a stage's guides play once";
}

}  // namespace
