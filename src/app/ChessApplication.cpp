#include "app/ChessApplication.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>

#include "app/AntiAddictionScene.h"
#include "app/Chess.h"
#include "app/ChessLayer.h"
#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "app/SearchPaths.h"
#include "app/SkeletalAnimationLayer.h"
#include "core/BakedGame.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "core/DamagedFile.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "graphics/ChessViewTool.h"
#include "net/AnalyticsEvent.h"
#include "net/KQDa.h"
#include "net/LoginRefusal.h"
#include "net/OwedReceipts.h"
#include "net/PaymentReports.h"
#include "net/QvAccountState.h"
#include "net/StatConfig.h"
#include "pay/QDSupport.h"
#include "platform/engine/Director.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/MessageBox.h"
#include "platform/engine/system/Random.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/host/DesktopHost.h"
#include "platform/widgets/Layout.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/account/login/IdentityRecords.h"
#include "ui/account/login/LoginViewController.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/DamagedFileNotice.h"
#include "ui/common/GlobalPrompt.h"
#include "update/AutoUpdateScene.h"
#include "update/GameHallLayer.h"

using engine::Director;

namespace {

constexpr int kGameHallZOrder = 20;
constexpr const char* kIconFile = "icon.png";

std::atomic<ChessApplication*> instance = nullptr;

void setDesignResolution() {
    Director* director = Director::getInstance();
    ChessViewTool* view = ChessViewTool::getInstance();
    view->computeFullSize(director->getLayoutFrameSize().width, director->getLayoutFrameSize().height);
    const auto policy = view->isPAD() ? engine::ResolutionPolicy::FixedHeight : engine::ResolutionPolicy::ShowAll;
    director->setDesignResolutionSize(view->getFullSize().width, view->getFullSize().height, policy);
}

/// The window takes the game's name and icon, where the host has a window.
void nameWindow(const std::string& name) {
    engine::Runtime* runtime = engine::Runtime::current();
    if (!runtime) return;
    if (!name.empty()) runtime->setTitle(name);
    if (const auto icon = ChessFile::readResource(kIconFile)) runtime->setIcon(*icon);
}

void startAnalytics(const std::string& appId, const std::string& packageName) {
    const std::string server = settings::get(settings::kAnalyticsHost);
    initThinkingData(appId, server);
    host::AnalyticsSink& sink = host::AnalyticsSink::current();
    sink.start(appId, server);
    analytics::analyticsStarted = true;
    sink.setSuperProperties({{"gamePackage", packageName}});
    sink.enableAutoTrack();
}

void logMissingAnalytics() {
    engine::log::debug("analytics are not configured");
}

/// "6.00" reads "6", as the shops show whole yuan; a price with fen keeps them.
std::string yuanOf(std::string price) {
    if (price.ends_with(".00")) price.resize(price.size() - 3);
    return price;
}

// The phone's payment sheet asks before it pays; the desktop's test channel asks in its place, and Cancel pays nothing.
void askTestPayment(const host::DesktopHost::TestPayment& payment) {
    const auto type =
        payment.channel == host::DesktopHost::PayChannel::Alipay ? StatConfig::PayAlipay : StatConfig::PayWeChat;
    const std::string question =
        checkedFormat(LL("pay_test_question"), payment.subject, fmt::format("{} {}", yuanOf(payment.yuan), LL("yuan")));
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(
        question,
        [type](ComformScreenController::EventType answer) {
            Chess* chess = Chess::getInstance();
            const std::string payId = chess->pendingPayId;
            const bool paid = answer == ComformScreenController::CONFIRM;
            if (!paid) GlobalPrompt::showGlobalPrompt(LL("pay_test_cancelled"));
            chess->getStatConfig()->onPayResult(
                type, payId.c_str(), paid ? StatConfig::kPaySucceeded : StatConfig::kPayCancelled,
                paid ? host::DesktopHost::kTestPaymentNotice : LL("pay_test_cancelled").c_str());
        },
        ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

}  // namespace

ChessApplication::ChessApplication() {
    instance = this;
}

ChessApplication::~ChessApplication() {
    engine::HttpClient::watchAnswers({});
    instance = nullptr;
}

ChessApplication* ChessApplication::getInstance() {
    return instance;
}

namespace {

/// A text of the strings table, or these words where the folder lacks the table itself.
std::string startWords(std::string_view key, std::string_view fallback) {
    std::string words = LL(key);
    return words == key ? std::string(fallback) : words;
}

/// What the start reads first and the folder lacks, by its path below the folder; empty for a game hall, whose hall
/// checks each module before it starts one.
std::vector<std::string> lackedAtTheStart() {
    const std::string root = engine::FileUtils::getResourceRoot();
    const std::string below = root.empty() || root.ends_with('/') ? root : root + "/";
    const baked_game::Holds holds = [&](const std::string& path) {
        return engine::FileUtils::getFileSize(below + path) > 0;
    };
    return baked_game::lacksForTheStart(engine::FileUtils::readText(below + std::string(baked_game::kFeatureFile)),
                                        holds);
}

}  // namespace

/// The start cannot go on: the player reads why, in the system's message window where there is a window, and the
/// game ends with a status of its own.
void ChessApplication::endTheStart(const std::string& why) {
    const std::string words = checkedFormat(
        startWords("start_cannot_go_on", "The game cannot start: %s. Install or bake the game again."), why);
    engine::log::error("{}", words);
    // Nobody is there to dismiss the window in a driven run.
    if (!engine::Clock::isDriven()) engine::showMessageWindow(words, funConst ? funConst->GameName : "qvgame");
    Director::getInstance()->end(kCannotStartStatus);
}

bool ChessApplication::applicationDidFinishLaunching() {
    try {
        return launch();
    } catch (const std::exception& error) {
        endTheStart(error.what());
        return false;
    }
}

bool ChessApplication::launch() {
    mainThread = std::this_thread::get_id();
    host::DesktopHost::onTestPayment = askTestPayment;
    host::DesktopHost::packageName = kJavaPackage;
    widgets::setTranslator(LL);
    // Whichever request finds that the service no longer knows the login, the device logs in again; whichever finds
    // the service back, the login that found it gone is made, the reads that found it gone go again, the payments
    // kept while it was gone are reported, and the cloud copies that had no word of it go again.
    engine::HttpClient::watchAnswers([](const engine::HttpResponse& answer) {
        if (online::refusesTheLogin(answer)) {
            LoginViewController::getInstance()->logInAgain();
        } else if (online::answeredByTheService(answer)) {
            LoginViewController::getInstance()->serviceAnswered(answer);
            online::sendTheReadsThatWait();
        }
        payment_reports::serviceAnswered(answer);
        owed_receipts::serviceAnswered(answer);
        StoreManager::getInstance()->serviceAnswered(answer);
    });

    search_paths::addGameHall();
    GameHallConst::initInstance();
    if (!gameHallConst->EnableGameHallMode) {
        if (const auto lacked = lackedAtTheStart(); !lacked.empty()) {
            endTheStart(checkedFormat(startWords("start_lacks_files", "its folder lacks %s, which the start reads"),
                                      fmt::format("{}", fmt::join(lacked, ", "))));
            return false;
        }
        FunctionConst::initInstance();
        search_paths::addSharedOfGame(funConst->GamePath);
    }
    search_paths::addShared();
    // The settings that the game keeps outside its own files, damaged, go aside as they do, and the player hears of it.
    engine::UserDefault::onDamaged([](const std::string& path) {
        engine::log::warn("{} holds no settings: it is kept as {}", path, setDamagedFileAside(path));
        tellOfDamagedFile(std::filesystem::path(path).filename().string(), LL("device_settings_damaged"));
    });
    // Before anything reads the device's id, which keys the stores and names the account.
    identity_records::mendAtTheStart();

    QDSupport::getInstance();
    Chess::getInstance();
    qvData->loadSettingFlag();
    engine::Random::reseedFromClock();
    setDesignResolution();

    mainScene = engine::Scene::create();
    if (gameHallConst->EnableGameHallMode)
        launchGameHall();
    else
        launchGame();
    return true;
}

void ChessApplication::launchGame() {
    if (funConst->ThinkingDataAppId) {
        startAnalytics(*funConst->ThinkingDataAppId, funConst->PackageName);
        host::AnalyticsSink::current().enableTracking(true);
    } else {
        logMissingAnalytics();
    }
    if (funConst->EnableTalkingData) {
        Chess::getInstance()->getStatConfig()->setLocalAccountId();
        KQDa::onEvent("Game-begin");
    }

    mainScene->setOnEnterCallback([this] { enterGame(); });
    if (funConst->OpenSkeletalAnimation) mainScene->addChild(SkeletalAnimationLayer::create(), 0, kLogoAnimationTag);
    createChessLayer();
    ChessViewTool::getInstance()->setFullScreenScale(1, 1);

    // The last one pushed shows first.
    Director* director = Director::getInstance();
    director->runWithScene(mainScene);
    director->pushScene(AutoUpdateScene::create());
    director->pushScene(AntiAddictionScene::create());
    if (funConst->ShowFrame) director->setDisplayStats(true);
}

void ChessApplication::launchGameHall() {
    mainScene->setOnEnterCallback([this] { enterGameHall(); });
    Director::getInstance()->runWithScene(mainScene);
    Director::getInstance()->pushScene(AutoUpdateScene::create());
    if (gameHallConst->ThinkingDataAppId.empty())
        logMissingAnalytics();
    else
        startAnalytics(gameHallConst->ThinkingDataAppId, gameHallConst->PackageName);
}

void ChessApplication::enterGame() {
    // A file that the start reads and cannot use ends the start here, in words, rather than the process.
    try {
        FunctionConst::initInstance();
        search_paths::addPatches(funConst->GamePath);
        search_paths::addGame(funConst->GamePath);
        nameWindow(funConst->GameName);
        Chess::getInstance()->didFinishLaunching();
    } catch (const std::exception& error) {
        endTheStart(error.what());
    }
}

void ChessApplication::enterGameHall() {
    GameHallLayer* hall = GameHallLayer::create();
    gameHallLayer = hall;
    mainScene->addChild(hall, kGameHallZOrder);

    const bool loggedIn = Chess::getInstance()->checkAccount();
    qvData->accountLoggedIn = loggedIn;
    qvData->payRecordsBeforeLogin = !loggedIn;
    if (!loggedIn)
        showLoginLayer(true);
    else if (hall)
        hall->afterLogin();
    QvAccountState::getInstance()->clientVersionCheck([] {});
}

void ChessApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    engine::Audio::pauseMusic();
    enter_bg_time = engine::Clock::nowSeconds();
}

void ChessApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    engine::Audio::resumeMusic();
    analytics::post("app_leave", {{"leave_time", engine::Clock::nowSeconds() - enter_bg_time}});
}

void ChessApplication::applicationWillTerminate() {
    Chess::destroyInstance();
}

void ChessApplication::addLayer(engine::Node* layer) {
    mainScene->addChild(layer);
}

void ChessApplication::setVisibleLayer(int tag, bool visible) {
    if (engine::Node* layer = mainScene->getChildByTag(tag)) layer->setVisible(visible);
}

void ChessApplication::showLoginLayer(bool show) {
    if (!loginController) {
        loginController = LoginViewController::getInstance();
        loginController->addParent(mainScene);
    }
    loginController->show(show);
    if (show) loginController->qdLoginShow();
}

void ChessApplication::createChessLayer() {
    auto* background = engine::Layer::create();
    mainScene->addChild(background, 0, kBackgroundLayerName);

    auto* layer = ChessLayer::create();
    chessLayer = layer;
    background->addChild(layer);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setPosition(background->getContentSize().center());
    layer->setTouchEnabled(true);
}

ChessLayer* ChessApplication::getChessLayer() const {
    return static_cast<ChessLayer*>(chessLayer.get());
}

void ChessApplication::setChessLayerPointX(float x) {
    if (chessLayer) chessLayer->setPositionX(x);
}

void ChessApplication::setChessLayerPointY(float y) {
    if (chessLayer) chessLayer->setPositionY(y);
}

bool ChessApplication::isChessLayerTouchAble() const {
    return chessLayer && getChessLayer()->isTouchEnabled();
}

void ChessApplication::setSceneBySelf(engine::Scene* scene) {
    mainScene = scene;
}

GameHallLayer* ChessApplication::getGameHallLayer() const {
    return static_cast<GameHallLayer*>(gameHallLayer.get());
}
