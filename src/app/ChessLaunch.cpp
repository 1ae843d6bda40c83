// From an empty screen to the title and the login, and back to them.

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/PlayerRequests.h"
#include "battle/BattleReplay.h"
#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "net/AnalyticsEvent.h"
#include "net/GiftCompletions.h"
#include "net/OwedReceipts.h"
#include "net/PaymentReports.h"
#include "net/QvAccountState.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/Director.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/system/FileUtils.h"
#include "state/History.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/account/login/LoginScreen.h"
#include "ui/account/notices/LoginNoticeView.h"
#include "ui/account/title/LogoNew.h"
#include "ui/account/title/LogoScreen.h"
#include "ui/account/title/LogoaController.h"
#include "ui/common/NotificationController.h"

namespace {

// One full turn of 360 degrees in 1.5 seconds, which is 240 degrees a second.
constexpr float kSecondsPerSpinnerTurn = 1.5f;

// Puts a turning picture in the middle of the main scene. It goes in under kNoticeSpinnerTag,
// because that tag is how showTitleAndLoginNotice finds it again to remove it. If the picture
// cannot be loaded, the launch goes on without a spinner.
void startSpinner() {
    auto* spinner = engine::Sprite::create(getRespath("ui/progress1.png", false, kGlobalResource));
    if (!spinner) return;
    spinner->setPosition(engine::Director::getInstance()->getWinSize().center());
    mainScene()->addChild(spinner, 0, Chess::kNoticeSpinnerTag);
    spinner->runAction(engine::act::repeatForever(engine::act::rotateBy(kSecondsPerSpinnerTurn, 360)));
}

}  // namespace

void Chess::didFinishLaunching() {
    ChessViewTool::getInstance()->setScreenDefaultSize();
    // A screen already open means the game is running: a further call then only sets the screen
    // size again and must not load the data or open the title a second time.
    if (curScreen) return;
    qvData->ChessInitData();
    sendStartRequests();
    didFinishLaunchingByNoticeResponse();
}

// Shared by both ways of starting, didFinishLaunching and initForGameStart. No answer is used
// here, and both callers go straight on to the title.
void Chess::sendStartRequests() {
    if (modConst->SHOW_NOTICE_TAG) statConfig->getNoticeMessage();
    statConfig->getEggsMessage();
    statConfig->getAccessMessage();
    statConfig->downloadBannerInfo();
    if (statConfig->needUpdateServerAccount()) statConfig->updateServerAccount();
}

// Shows the title, then reads what the device has kept, then logs in. The records and reports are
// read before the login because an accepted token leads to onTokenAccepted, which resends the
// reports.
void Chess::didFinishLaunchingByNoticeResponse() {
    showTitleAndLoginNotice();
    // Has to follow showTitleAndLoginNotice, which begins by removing the node with the spinner's
    // tag and would take a new spinner away at once.
    if (modConst->SHOW_NOTICE_TAG) startSpinner();
    qvData->accountBuy->InitSavRecord(false);
    payment_reports::readKept();
    if (funConst->LoginLayerVisible)
        logInStoredAccount();
    else
        qvData->accountLoggedIn = false;
    ChessApplication::getInstance()->showLoginLayer(true);
}

// Picks one of three titles. OldTitleScreen wins over the others; next comes the package title,
// which needs both its switch and its file. With the switch on but LogoUI.fui missing, the last
// one, LogoaController, is shown.
void Chess::showTitle() {
    if (funConst->OldTitleScreen) {
        // Coming back through ExitToLogo may find the title still open, and a second one must not
        // be stacked on it.
        if (!getScreenByID(ScreenId::Logo)) open<LogoScreen>();
        return;
    }
    if (modConst->USE_NEW_FGUI_MAINSCREEN && engine::FileUtils::isFileExist("fgui/LogoUI.fui")) {
        LogoNew::getInstance()->init();
        return;
    }
    LogoaController::getInstance()->addParent(mainScene());
    LogoaController::getInstance()->show(true);
}

void Chess::showTitleAndLoginNotice() {
    mainScene()->removeChildByTag(kNoticeSpinnerTag);
    showTitle();
    // Before the login, which sends them: a damaged file is named over the title.
    owed_receipts::readAtTheStart();
    gift_completions::readAtTheStart();
    // The switch alone is not enough: without the package file the notice is left out and the
    // title stands by itself.
    if (modConst->SHOW_LOGIN_NOTICE && engine::FileUtils::isFileExist("fgui/LoginNoticeUI.fui")) {
        LoginNoticeView::getInstance();
    }
}

// Takes one of two ways. An account that passes checkAccount counts as logged in at once and has
// its token fetched, with the rest left to onTokenAccepted. Otherwise the pay records are
// downloaded straight away, marked as from before the login, and the player counts as logged out.
void Chess::logInStoredAccount() {
    if (checkAccount()) {
        analytics::post("login_type", {{"login_without_verift", "已手机号登陆过的玩家"}});
        qvData->accountLoggedIn = true;
        qvData->payRecordsBeforeLogin = false;
        // The callback captures nothing and asks for the instance again when it runs.
        qvData->getVerifyTokenFromService([] { getInstance()->onTokenAccepted(); });
        return;
    }
    analytics::post("login_type", {{"before_login", "新玩家或此前游客登录的玩家"}});
    qvData->payRecordsBeforeLogin = true;
    statConfig->downloadPayRecoder(qvData->playerToken);
    if (funConst->OldLoginLayer) open<LoginScreen>();
    qvData->accountLoggedIn = false;
}

// Everything that waits for an accepted token. The resends come first and work on what was read
// during the launch, so readKept and both readAtTheStart calls must have run before.
void Chess::onTokenAccepted() {
    payment_reports::resend();
    gift_completions::resend();
    owed_receipts::fetchAtTheStart();
    statConfig->downloadPayRecoder(qvData->playerToken);
    // The pay records that come down may hold what became of orders left open: they are asked about again after them,
    // unless a failed upload leaves the device's records the newer ones.
    if (!qvData->isUpFail) qvData->checkFailOnPayDownload = true;

    player_requests::rechargeRewards();
    player_requests::profile();
    player_requests::signIns();
    qvData->getPlayerCreditsItemList();
    qvData->getCreditsExchangeListAndExchangeConditionList();
    QvAccountState::getInstance()->checkUserGameBan();
    StoreManager::getInstance()->getPermission([](bool) {});
    NotificationController::getInstance()->httpGetPublicNotice([] {});
}

// The other way to start: it builds the graphics and the layer itself, and sends the player's
// requests at once instead of after a token. It neither logs in nor shows the login layer.
void Chess::initForGameStart() {
    // The graphics come before the layer, since ChessLayer::init takes its sprite's texture from
    // them.
    createGraphics();
    ChessApplication::getInstance()->createChessLayer();
    ChessViewTool::getInstance()->setScreenDefaultSize();
    if (curScreen) return;

    qvData->ChessInitData();
    qvData->accountBuy->InitSavRecord(false);
    payment_reports::readKept();
    sendStartRequests();
    showTitleAndLoginNotice();

    player_requests::profile();
    player_requests::rechargeRewards();
    player_requests::signIns();
    qvData->getCreditsExchangeListAndExchangeConditionList();
    qvData->getPlayerCreditsItemList();
    statConfig->downloadPayRecoder(qvData->playerToken);
    NotificationController::getInstance()->httpGetActivityData();
    AchievementsManager::getInstance()->uploadFailData();
}

// Leaves a game for the title. The saved screen state and the replay mode are reset first, and the
// title is asked for before the Rede and Battle screens are removed.
void Chess::ExitToLogo() {
    ChessViewTool::getInstance()->setScreenDefaultSize();
    history->screen_state = 0;
    replay.mode = BattleReplay::Mode::Off;
    showTitle();
    removeScreen(getScreenByID(ScreenId::Rede), false);
    removeScreen(getScreenByID(ScreenId::Battle), false);
    removeAllScreen(ScreenId::Logo);
}

// Does nothing when the login is switched off. Otherwise OldLoginLayer chooses between the
// hand-drawn login screen and the application's login layer.
void Chess::ShowLogin() {
    if (!funConst->LoginLayerVisible) return;
    if (funConst->OldLoginLayer)
        open<LoginScreen>();
    else
        ChessApplication::getInstance()->showLoginLayer(true);
}
