/*
 * Drives the running game through its title and the pages opened from it, by scripts that tap,
 * wait and expect, and by taps at fixed coordinates on the drawn screens. Fixtures hand the
 * variant, the screen size or the absence of the service to RunningGame as they are constructed,
 * so a parameterised body runs unchanged for several titles. The tests write to shared state such
 * as history, qvData and modConst to set up a case, and read it back to see what the taps left
 * there. Steps build on the screen that the previous ones left open, so their order matters.
 */
#include <fmt/format.h>
#include <ostream>

#include "app/ChessApplication.h"
#include "app/Sounds.h"
#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/Director.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/Widgets.h"
#include "play/Nodes.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/account/login/LoginScreen.h"
#include "ui/account/notices/LoginNoticeView.h"
#include "ui/account/notices/NewNoticeLayer.h"
#include "ui/account/notices/NoticeScreen.h"
#include "ui/account/settings/CommentScreen.h"
#include "ui/account/settings/FramedWebView.h"
#include "ui/account/settings/HelpScreen.h"
#include "ui/account/settings/SettingController_yv.h"
#include "ui/account/title/TitleActions.h"
#include "ui/common/KeyBackController.h"

namespace {

// Kept as a script line without a line break at its end, so a test appends its own steps after a
// "\n".
const std::string kNewGame = "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string();

// The name becomes both the test's suffix and part of the screenshot's name, so it has to be
// unique within the suite.
struct Start {
    const char* name;
    const char* variant;
    bool noService;
};

/// The test log names the case as its test's name does, not by its bytes.
void PrintTo(const Start& c, std::ostream* out) {
    *out << c.name;
}

class TitleStartTest : public support::RunningGame, public testing::WithParamInterface<Start> {
protected:
    TitleStartTest() : RunningGame(Setup{.variant = GetParam().variant, .noService = GetParam().noService}) {}
};

TEST_P(TitleStartTest, StartsAGameAndComesBack) {
    // The second round starts from the title that ExitToLogo brought back, which shows that a
    // title returned to works like the first one.
    for (int round = 0; round < 2; ++round) {
        play(kNewGame + "\nexpect not Button_ksyx\nexpect not btn_startGame");
        // It is not enough that the buttons are out of sight: the title's screen itself must no
        // longer be registered while the game runs.
        EXPECT_EQ(chess().getScreenByID(ScreenId::Logo), nullptr);
        chess().ExitToLogo();
        step(2);
    }
    shot(std::string("title-") + GetParam().name);
}

// The last case repeats the classic variant with noService set, so a game must also start and
// return with no service to answer.
INSTANTIATE_TEST_SUITE_P(Titles, TitleStartTest,
                         testing::Values(Start{"layout", "classic", false}, Start{"package", "modern", false},
                                         Start{"drawn", "oldest", false}, Start{"offline", "classic", true}),
                         [](const auto& info) { return info.param.name; });

// The button is a node's name, which differs between the variants while the rule under test stays
// the same.
struct VerifyButton {
    const char* name;
    const char* variant;
    const char* button;
};

/// The test log names the case as its test's name does, not by its bytes.
void PrintTo(const VerifyButton& c, std::ostream* out) {
    *out << c.name;
}

class TitleVerifyTest : public support::RunningGame, public testing::WithParamInterface<VerifyButton> {
protected:
    TitleVerifyTest() : RunningGame(Setup{.variant = GetParam().variant}) {}
};

// The title offers the verification for as long as a payment would wait for it, by the rule that every purchase asks:
// `Pay_Without_Verify` of 0 asks for it, any other value lets the player pay without.
TEST_P(TitleVerifyTest, OffersTheVerificationWhileAPaymentWouldWaitForIt) {
    // The tap is conditional, so one script serves both variants, whether n18 is on the screen or
    // not.
    play("if \"n18\" tap n18\nwait 2");
    const std::string button = GetParam().button;
    // Of the eight combinations only 0 with false makes the payment wait; 2 and -1 show that the
    // rule tests for zero, not for 1 or for a positive value.
    for (const int withoutVerify : {0, 1, 2, -1})
        for (const bool verified : {false, true}) {
            SCOPED_TRACE(fmt::format("Pay_Without_Verify {}, verified {}", withoutVerify, verified));
            modConst->Pay_Without_Verify = withoutVerify;
            engine::UserDefault::setBool(IdentityVerifyController::kVerifiedKey, verified);
            // Comes after both inputs are set, so the button is judged by this combination and not
            // by the one before.
            title::refreshVerifyButton();
            const bool waits = withoutVerify == 0 && !verified;
            play((waits ? "expect " : "expect not ") + button);
            EXPECT_EQ(IdentityVerifyController::stopsPayment(), waits);
            EXPECT_EQ(IdentityVerifyController::current() != nullptr, waits);
            // Closes the verification page before the next combination: 0 with true follows 0 with
            // false, and expects current() to be null.
            if (waits) play("key back\nwait 2");
        }
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleVerifyTest,
                         testing::Values(VerifyButton{"layout", "classic", "Button_smrz"},
                                         VerifyButton{"package", "modern", "btn_verify"}),
                         [](const auto& info) { return info.param.name; });

/// The package title on a wide screen and a 4:3 one.
class PackageTitleTest : public support::RunningGame, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    PackageTitleTest()
        : RunningGame(Setup{.variant = "modern", .width = GetParam().first, .height = GetParam().second}) {}
};

// Its picture holds the game's name near an edge: it must show whole, filling the screen's width or height.
TEST_P(PackageTitleTest, ShowsTheWholePicture) {
    play("wait-for btn_startGame");
    const engine::Node* picture = play::findNode("load_bg");
    ASSERT_NE(picture, nullptr);
    const engine::Director& director = *engine::Director::getInstance();
    // Two opposite corners, the node's origin and its content size, are carried through world
    // space into frame coordinates, so the bounds are those seen on the screen, with any scaling
    // included.
    const engine::Vec2 corner = director.worldToFrame(picture->convertToWorldSpace({}));
    const engine::Vec2 opposite = director.worldToFrame(
        picture->convertToWorldSpace({picture->getContentSize().width, picture->getContentSize().height}));
    const auto [width, height] = GetParam();
    // Sorting the corners makes the bounds hold whichever way the frame's axes run against the
    // node's.
    const float left = std::min(corner.x, opposite.x), right = std::max(corner.x, opposite.x);
    const float top = std::min(corner.y, opposite.y), bottom = std::max(corner.y, opposite.y);
    EXPECT_GE(left, -1);
    EXPECT_GE(top, -1);
    EXPECT_LE(right, width + 1);
    EXPECT_LE(bottom, height + 1);
    // Together with the bounds above, this asks for a picture that fits inside and fills at least
    // one direction. At 1350x600 it must be at least 1348 wide or 598 high; the other direction
    // may leave a margin.
    EXPECT_TRUE(right - left >= width - 2 || bottom - top >= height - 2) << right - left << " x " << bottom - top;
    shot(fmt::format("title-{}x{}", width, height));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PackageTitleTest, testing::Values(std::pair(1350, 600), std::pair(1024, 768)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

class TitleTest : public support::RunningGame {};

TEST_F(TitleTest, BackClosesTheOpenPageAloneThenSavesTheSettings) {
    // Counted before any page opens, as the baseline for the check that no back-key entry is left
    // behind.
    const int registered = KeyBackController::getInstance()->viewControllerSize();
    play("tap Button_sz\nwait 45\ntap CheckBox_move_slow\ntap CheckBox_battle_blood\ntap CheckBox_show_middle");
    shot("settings");
    const auto* middle = widgets::find<widgets::CheckBox>(SettingController_yv::current(), "CheckBox_show_middle");
    EXPECT_TRUE(middle->isSelected());
    play("tap Button_1\nexpect text qvyinsi.html");
    shot("web-page");
    play("key back\nexpect not text qvyinsi.html\nexpect CheckBox_move_slow");
    EXPECT_FALSE(frameWebIsShow);
    // Closed with its settings, a page goes too, and leaves nothing for the back key.
    play("tap Button_1_1\nexpect text qvyinsigeren");
    // Closes the settings directly while the web page is still open, so the page has to be taken
    // down along with them and not by a back key of its own.
    SettingController_yv::current()->CloseScreen();
    play("expect not CheckBox_move_slow\nexpect not text qvyinsigeren");
    EXPECT_FALSE(frameWebIsShow);
    EXPECT_EQ(KeyBackController::getInstance()->viewControllerSize(), registered);

    // Puts the opposite values in place before loading, so the checks below can pass only on what
    // loadSettingFlag brings back, not on values still in memory.
    history->setSetting(Setting::MoveSpeed, Speed::Fast);
    history->setSetting(Setting::HpBars, 1);
    qvData->loadSettingFlag();
    EXPECT_EQ(history->setting(Setting::MoveSpeed), Speed::Slow);
    EXPECT_EQ(history->setting(Setting::HpBars), 0);
}

TEST_F(TitleTest, TheMusicSwitchActsAtOnce) {
    startNewGame();
    history->music_id = 1;
    ChessPlayMp3(history->music_id);
    // An assertion that stops the test, since the check after the first tap would prove nothing if
    // no music had been playing.
    ASSERT_TRUE(engine::Audio::isMusicPlaying());
    // A game is running here, so the settings are attached to its main scene and shown by hand
    // instead of through the title's button.
    SettingController_yv::getInstance()->addParent(mainScene());
    SettingController_yv::getInstance()->show(true);
    play("wait 45\ntap CheckBox_music_bg");
    EXPECT_FALSE(engine::Audio::isMusicPlaying());
    play("tap CheckBox_music_bg");
    EXPECT_TRUE(engine::Audio::isMusicPlaying());
}

TEST_F(TitleTest, ButtonsWaitForTheAgeNoticeAndThePages) {
    play("tap Button_nl");
    shot("age-notice");
    // Button_sz is tapped twice: under the age notice it must do nothing, and once the notice and
    // the page are gone it must open the settings, recognised by their music box.
    play(
        "tap Button_sz\nexpect not CheckBox_music_bg\ntap Button_close\n"
        "tap Button_2\nexpect text service.htm\ntap web_close\nkey back\ntap Button_sz\nwait-for CheckBox_music_bg");
}

class NoticeBoardTest : public support::RunningGame {
protected:
    NoticeBoardTest() : RunningGame("modern") {}
};

TEST_F(NoticeBoardTest, ShowsEachNoticeAndCanRestUntilTomorrow) {
    shot("notice-board");
    const auto* picture = widgets::find<ui::Loader>(LoginNoticeView::current(), "info_back");
    // The notice shown first has a picture to load; the text notice chosen next must clear the
    // URL, or the old picture would stay behind its words.
    EXPECT_NE(picture->getURL(), "");
    play("expect not n20\ntap text \"Your saves\"\nexpect text \"in the cloud\"\nexpect n20");
    EXPECT_EQ(picture->getURL(), "");

    play("tap n19\ntap n18");
    // Called for its effect, the result being dropped: while the board rests, asking for it must
    // not show it.
    LoginNoticeView::getInstance();
    play("expect not login_notice");
    // A whole day in milliseconds, 86,400,000, so the rest is over whatever the hour at which the
    // test runs.
    engine::Clock::skip(24 * 3600 * 1000);
    LoginNoticeView::getInstance();
    play("expect login_notice");
    EXPECT_FALSE(history->onceClose);
    play("key back\nexpect not login_notice");
    EXPECT_EQ(LoginNoticeView::current(), nullptr);
}

class DrawnTitleTest : public support::RunningGame {
protected:
    DrawnTitleTest() : RunningGame("oldest") {}
};

TEST_F(DrawnTitleTest, LeadsToTheOlderSettingsAndTheHelp) {
    modConst->useYvScreens = 0;
    tapAt(608, 108);
    play("expect screen SettingScreen");
    shot("drawn-settings");
    // The sums keep the layout's offsets visible: this tap lands at (360, 123) and turns the HP
    // bars off, the next at (597, 33) and leaves the screen.
    tapAt(360, 8 + 61 + 2 * 23 + 8);
    tapAt(280 + 317, 8 + 25);
    play("expect screen LogoScreen");
    EXPECT_EQ(history->setting(Setting::HpBars), 0);

    // Both files must be in place before the help opens: one is a valid list of two entries, the
    // other cannot be parsed.
    ASSERT_TRUE(ChessWriteFile("dynamic.dat", R"([{"content": "a"}, {"content": "b"}])"));
    ASSERT_TRUE(ChessWriteFile("assist_game.dat", "{broken"));
    tapAt(608, 178);
    const auto* help = dynamic_cast<HelpScreen*>(chess().getCurScreen());
    ASSERT_TRUE(help);
    shot("help");
    // The tips page has three rows beyond the tips themselves, so 10 tips would make 13 rows.
    EXPECT_EQ(help->listOf(HelpScreen::Page::Tips)->getRowCount(), static_cast<int>(qvData->tips.size()) + 3);
    EXPECT_EQ(help->listOf(HelpScreen::Page::News)->getRowCount(), 2);
    EXPECT_EQ(help->listOf(HelpScreen::Page::OtherGames)->getRowCount(), 2);
    // The broken list is named, set aside, and the packaged one shows.
    play("wait-for text assist_game.dat\nwait 10\ntap text OK\nwait 30\nexpect not text assist_game.dat");
    tapAt(280, 50);
    EXPECT_TRUE(help->listOf(HelpScreen::Page::OtherGames)->visible);
    shot("help-games");
    tapAt(840, 354);
    play("expect screen LogoScreen");
}

TEST_F(DrawnTitleTest, OlderDialogsRecordTheirAnswers) {
    chess().open<LoginScreen>();
    shot("drawn-login");
    tapAt(240 + 300, 100 + 110);
    play("expect screen LogoScreen");

    qvData->noticeTitle = "Title";
    // The layer shows only lines ended by a line break, so "one" and "two" appear and the last
    // part does not.
    qvData->noticeMainBody = "one\ntwo\nunfinished";
    mainScene()->addChild(NewNoticeLayer::create());
    shot("notice-layer");
    play("expect text two\nexpect not text unfinished\ntap notice_close");
    // The length is given because the literal holds zero bytes: without it the string would end
    // after "0" and be one byte long, not five.
    EXPECT_EQ(ChessReadFile("isNotShow", true), std::string("0\0\0\0\0", 5));

    chess().removeAllScreen();
    chess().open<NoticeScreen>();
    tapAt(510, 330);
    shot("drawn-notice");
    tapAt(584, 49);
    play("expect screen LogoScreen");
    qvData->getBbs();
    EXPECT_EQ(qvData->bbs[0].isChoose, 1);

    // The comment screen is opened over a running game, so leaving it must lead back to RedeScreen
    // and not to the title.
    startNewGame();
    chess().open<CommentScreen>();
    shot("comment");
    tapAt(500, 360);
    play("expect screen RedeScreen");
    UserCommentDetail answer;
    qvData->getUserCommentDetail(&answer);
    // The tap counts as a refusal, and the two flags are checked separately so that an answer
    // recorded as both would fail.
    EXPECT_EQ(answer.is_refuse, 1);
    EXPECT_EQ(answer.is_comment, 0);
}

}  // namespace
