/*
 * Holds the actions shared by the title screens: starting a game, opening settings, profile, saves
 * and verification, and composing the version line. bindButtons ties a widget title's table of
 * names to these actions, while the hand-drawn title calls some of them directly. What differs
 * between widget titles comes in through Host. The shared flag frameWebIsShow is read at the
 * moment of a tap, so one binding serves both with and without an open page.
 */
#include "ui/account/title/TitleActions.h"

#include <fmt/format.h>
#include <json/value.h>

#include "app/Chess.h"
#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/widgets/Widgets.h"
#include "scenes/RedeScreen.h"
#include "state/History.h"
#include "ui/account/cloud/StoreLoadController.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/account/profile/UserDetailController.h"
#include "ui/account/saves/GameSave.h"
#include "ui/account/settings/FramedWebView.h"
#include "ui/account/settings/SettingController_yv.h"
#include "ui/account/title/LogoNew.h"
#include "ui/account/title/LogoaController.h"
#include "ui/activities/ActivityTaskData.h"

namespace title {
namespace {

constexpr size_t kLongestVersionLine = 49;
constexpr int kTitleTrack = 18;
constexpr int kOwnProfile = 0;
constexpr int kAllActivities = -1;

void startNewGame() {
    KQDa::onEvent("Game-start");
    StatConfig::getInstance()->onEvent("main_menu_start");
    // The reset comes before the read, so that the values from the file are the ones in force when
    // the scene opens.
    history->InitHistory();
    history->readVarValFromFile();
    Chess::getInstance()->open<RedeScreen>();

    ActivityTaskData tasks;
    // The legacy progress file goes before the server is asked, since progress left in it could be
    // taken for this game's.
    tasks.clearTaskTxt();
    tasks.updateLoginToServer();
    tasks.getActivityDataFromServer(kAllActivities, [](Json::Value&) {});
}

void openLoadScreen() {
    if (modConst->NEW_GAME_SAVE == 0) return openSlotList();
    GameSave::getInstance()->setShowTypeAndShow(GAMELOAD);
}

void openVerification() {
    IdentityVerifyController::getInstance()->addParent(mainScene());
    IdentityVerifyController::getInstance()->show(true);
    KQDa::onEvent("Realname-authentication");
}

enum class Click { Audible, Silent };

void bind(widgets::Widget* view, const Buttons::Button& button, Click click, std::function<void()> action) {
    // The handler outlives this call, so it holds copies of the button and the action.
    bindSilentClick(widgets::find<widgets::Widget>(view, button.name), [button, click, action = std::move(action)] {
        // Checked before the sound, so an ignored tap is silent too.
        if (button.waitsForPage && frameWebIsShow) return;
        if (click == Click::Audible) playClickSound();
        action();
    });
}

}  // namespace

std::string versionLine() {
    // Hall mode also needs funConst, which may be null; without it the application's own version
    // and patch are used.
    const bool inHall = gameHallConst->EnableGameHallMode && funConst;
    std::string line = inHall ? funConst->GameVersion : statGetDeviceParams(StatDeviceParamType::VersionName);
    const int patch =
        inHall ? engine::UserDefault::getInt(gameHallConst->moduleName + "patch_version") : history->patch_version;
    // A version of 1.2.0 with patch 7 reads "1.2.0 7", and patch 0 adds nothing. The cut below
    // counts bytes and leaves shorter lines as they are.
    if (patch != 0) line += fmt::format(" {}", patch);
    return line.substr(0, kLongestVersionLine);
}

const char* backgroundPicture() {
    return ChessViewTool::getInstance()->isPAD() ? "logohd.jpg" : "logo.jpg";
}

void playMusic() {
    ChessStopMp3();
    history->music_id = kTitleTrack;
    ChessPlayMp3(kTitleTrack);
}

void beginStory(const char* statEvent, int firstScene) {
    StatConfig::getInstance()->onEvent(statEvent);
    history->InitHistory();
    // Set after the reset, so that the chosen scene stands when RedeScreen opens. Scene 0 counts
    // as a choice; a negative value keeps the scene from the reset.
    if (firstScene >= 0) history->game_scene = firstScene;
    Chess::getInstance()->open<RedeScreen>();
}

void openSettings() {
    StatConfig::getInstance()->onEvent("main_menu_setting");
    SettingController_yv::getInstance()->addParent(mainScene());
    SettingController_yv::getInstance()->show(true);
}

void openProfile() {
    UserDetailController* profile = UserDetailController::getInstance();
    profile->addParent(mainScene());
    profile->setPlayID(kOwnProfile);
    profile->show(true);
}

void openSlotList() {
    StoreLoadController::getInstance()->setType(StoreLoadController::LOAD);
    StoreLoadController::getInstance()->show(true);
}

void closeAll() {
    if (isNewLogoFirstInit) LogoNew::getInstance()->removeLogoNewScreen();
    // Hiding goes straight to close, so this starts no music even if the layout title isn't open.
    LogoaController::getInstance()->show(false);
}

bool isIdentityVerified() {
    return engine::UserDefault::getBool(IdentityVerifyController::kVerifiedKey);
}

// Both titles are asked, and one that isn't up passes the call over, so callers needn't know which
// is in use.
void refreshVerifyButton() {
    if (LogoNew* packaged = LogoNew::current()) packaged->idVerifyBtnShow();
    LogoaController::idVerifyBtnShow();
}

// Handlers keep copies of host, but host.node is a plain pointer, so the node must last as long as
// the buttons can be tapped.
void bindButtons(widgets::Widget* view, const Buttons& buttons, Host host) {
    bind(view, buttons.profile, Click::Audible, openProfile);
    bind(view, buttons.settings, Click::Audible, openSettings);
    bind(view, buttons.verify, Click::Audible, openVerification);
    bind(view, buttons.load, Click::Audible, openLoadScreen);
    bind(view, buttons.ageNotice, Click::Silent, host.showAgeNotice);
    // The game starts first, because onGameStarted takes down the title that holds this button.
    bind(view, buttons.start, Click::Audible, [host] {
        startNewGame();
        host.onGameStarted();
    });
    for (size_t page = 0; page < buttons.pages.size(); ++page) {
        // The position in the table becomes the WebPage value, so the names must keep that enum's
        // order or a button would open another page.
        bind(view, buttons.pages[page], Click::Silent,
             [page, host] { FramedWebView::open(static_cast<WebPage>(page), host.node); });
    }
    if (auto* number = widgets::find<widgets::Widget>(view, buttons.filingNumber))
        number->setText(LL("wangluobeianhao"));
}

}  // namespace title
