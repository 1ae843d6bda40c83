#include <json/value.h>

#include <span>
#include <utility>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/ChessFile.h"
#include "core/ChessMD5.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FeatureFile.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/QvAccountState.h"
#include "net/ServiceAnswer.h"
#include "net/StatConfig.h"
#include "platform/engine/Director.h"
#include "platform/engine/input/EventListener.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/host/AnalyticsSink.h"
#include "platform/widgets/Widgets.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/account/login/LoginViewController.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/ScreenTools.h"
#include "update/AutoUpdateScene.h"
#include "update/AutoUpdateWorker.h"
#include "update/GameHallLayer.h"
#include "update/ModulePackage.h"
#include "update/hall/HallRequests.h"
#include "update/hall/RefusedPackages.h"

using engine::FileUtils;
using engine::UserDefault;

namespace {

constexpr const char* kInstallingCaption = "安装中";
constexpr const char* kStartCaption = "开始游戏";
constexpr const char* kDownloadCaption = "下载";
constexpr const char* kFailureReason = "下载模块失败后上报";
constexpr const char* kAfterUpdateReason = "模块更新完成后上报";
constexpr float kMessageSeconds = 1.5f;
constexpr const char* kMessageTimer = "deleteMsg";
constexpr const char* kDamagedKey = "hall_module_damaged";
constexpr const char* kUpdateUnansweredKey = "hall_request_failed";
constexpr const char* kServiceUnreachableKey = "hall_service_unreachable";
constexpr const char* kCannotStartKey = "hall_module_cannot_start";
constexpr const char* kStartKeptKey = "hall_start_after_login";
constexpr const char* kUnderWayKey = "hall_start_under_way";

void reportFailure(const char* why) {
    analytics::post("start_failed_hotfix", {{"start_reason", kFailureReason}, {"failed_reason", why}});
}

/// A search path, in front of the others or behind them.
struct PathRow {
    enum Root { Writable, Packaged } root;
    const char* head;
    const char* tail;  ///< follows the package name, "{G}" standing for the game folder; null: the head alone
    bool front;
};

std::string expand(const PathRow& row, const std::string& package, const std::string& game) {
    std::string path = (row.root == PathRow::Writable ? FileUtils::getWritablePath() : std::string()) + row.head;
    if (!row.tail) return path;
    std::string tail = row.tail;
    if (const auto at = tail.find("{G}"); at != std::string::npos) tail.replace(at, 3, game);
    return path + package + tail;
}

void addRows(std::span<const PathRow> rows, const std::string& package, const std::string& game) {
    for (const PathRow& row : rows) FileUtils::addSearchPath(expand(row, package, game), row.front);
}

// The hall's older download folder.
constexpr PathRow kHallFolder[] = {
    {PathRow::Writable, "gamehall/gamehall/", "/GameResources/{G}/", true},
    {PathRow::Writable, "gamehall/gamehall/", "/GameResources/{G}/img/", true},
    {PathRow::Writable, "gamehall/gamehall/", "/GameResources/{G}/img/newgift/", true},
    {PathRow::Writable, "gamehall/gamehall/", "/GameResources/{G}/globalres/", true},
    {PathRow::Writable, "gamehall/gamehall/", "/GameResources/{G}/globalres/general_ui/", true},
};
// A module that came with the application and starts from there.
constexpr PathRow kLocalModule[] = {
    {PathRow::Packaged, "GameResources/", "/GameResources/{G}/", false},
    {PathRow::Packaged, "GameResources/", "/GameResources/{G}/img/", false},
    {PathRow::Packaged, "GameResources/", "/GameResources/{G}/img/newgift/", false},
    {PathRow::Packaged, "GameResources/", "/GameResources/{G}/globalres/", true},
    {PathRow::Packaged, "GameResources/", "/GameResources/{G}/globalres/general_ui/", true},
};
constexpr PathRow kGamesFolder[] = {
    {PathRow::Writable, "", nullptr, false},
    {PathRow::Writable, "games/", nullptr, true},
    {PathRow::Writable, "games/", "/GameResources/", true},
    {PathRow::Writable, "games/", "/GameResources/{G}", true},
    {PathRow::Writable, "games/", "/GameResources/{G}/img/", true},
    {PathRow::Writable, "games/", "/GameResources/{G}/img/newgift/", true},
};
constexpr PathRow kPackagedGames[] = {
    {PathRow::Packaged, "GameResources/games/", nullptr, false},
    {PathRow::Packaged, "GameResources/games/", "/GameResources/", false},
    {PathRow::Packaged, "GameResources/games/", "/GameResources/{G}", false},
    {PathRow::Packaged, "GameResources/games/", "/GameResources/{G}/img/", false},
    {PathRow::Packaged, "GameResources/games/", "/GameResources/{G}/img/newgift/", false},
    {PathRow::Packaged, "GameResources/games/", "/GameResources/{G}/globalres/", false},
    {PathRow::Packaged, "GameResources/games/", "/GameResources/{G}/globalres/general_ui", false},
};
constexpr PathRow kPatches[] = {
    {PathRow::Writable, "games/", "/GameResources/{G}/globalres/", true},
    {PathRow::Writable, "games/", "/GameResources/{G}/globalres/general_ui/", true},
    {PathRow::Writable, "patch_dir/", nullptr, true},
    {PathRow::Writable, "patch_dir/", "/GameResources/", true},
    {PathRow::Writable, "patch_dir/", "/GameResources/{G}", true},
    {PathRow::Writable, "patch_dir/", "/GameResources/{G}/img", true},
    {PathRow::Writable, "patch_dir/", "/GameResources/{G}/img/newgift", true},
    {PathRow::Writable, "patch_dir/", "/GameResources/globalres/general_ui", true},
    {PathRow::Writable, "patch_dir/", "/GameResources/globalres", true},
    {PathRow::Writable, "patch_dir/", "/GameResources/{G}/globalres/general_ui", true},
    {PathRow::Writable, "patch_dir/", "/GameResources/{G}/globalres", true},
};

void startAnalytics(const std::string& telNo) {
    if (!funConst->ThinkingDataAppId) {
        engine::log::debug("缺少数数配置");
    } else {
        const std::string server = settings::get(settings::kAnalyticsHost);
        initThinkingData(*funConst->ThinkingDataAppId, server);
        host::AnalyticsSink& sink = host::AnalyticsSink::current();
        sink.start(*funConst->ThinkingDataAppId, server);
        analytics::analyticsStarted = true;
        sink.setSuperProperties({{"gamePackage", funConst->PackageName}});
        sink.enableAutoTrack();
        analytics::post("login", {{"token", qvData->playerToken}, {"visitorphone", telNo}});
    }
    if (funConst->EnableTalkingData) {
        Chess::getInstance()->getStatConfig()->setLocalAccountId();
        KQDa::onEvent("Game-begin");
    }
}

/// The module's icon, from the hall's settings or else from the list.
std::string iconOf(const std::string& package) {
    for (const char* key : {GameHallLayer::kSettingsKey, GameHallLayer::kGameListKey}) {
        Json::Value stored;
        if (!js::parse(UserDefault::getString(key), stored)) continue;
        for (const Json::Value& entry : js::getArray(stored, "gameList"))
            if (js::getString(entry, "gamePackage") == package) return js::getString(entry, "iconFile");
    }
    return {};
}

/// The first entry of the stored list for the module; null when it has none.
Json::Value listedEntry(const std::string& package) {
    Json::Value list;
    if (!js::parse(UserDefault::getString(GameHallLayer::kGameListKey), list) || !list.isObject()) return {};
    for (const Json::Value& entry : js::getArray(list, "gameList"))
        if (js::getString(entry, "gamePackage") == package) return entry;
    return {};
}

void pushModuleUpdate(const std::string& package) {
    AutoUpdateScene* scene = AutoUpdateScene::create();
    scene->setDownloadType(2);
    scene->setPackageName(package);
    engine::Director::getInstance()->pushScene(scene);
}

/// The module's scene, until the game's own layer stands on it, which hears Back for the notices.
constexpr const char* kBackHearer = "module_start_back";

/// The module's scene hears Back for its notices before the game's layer stands, so that the notice of the check of
/// the token, which comes before it, takes Back for its Cancel, as at the game's own start.
void hearBackUntilTheGameStands() {
    ChessApplication* application = ChessApplication::getInstance();
    engine::Scene* scene = application->getSceneBySelf();
    if (application->getChessLayer() || scene->getChildByName(kBackHearer)) return;
    auto* hearer = engine::Node::create();
    hearer->setName(kBackHearer);
    auto* keys = engine::KeyboardListener::create();
    keys->onKeyPressed = [](engine::KeyCode key, engine::Event&) {
        KeyBackController::getInstance()->onKeyboardDown(key);
    };
    hearer->addEventListener(keys);
    scene->addChild(hearer);
}

/// The module's own start: the check of the token, then the game. The game's layer hears Back from then on.
void startTheModulesGame() {
    hearBackUntilTheGameStands();
    qvData->getVerifyTokenFromService([] {
        ChessApplication::getInstance()->getSceneBySelf()->removeChildByName(kBackHearer);
        Chess::getInstance()->initForGameStart();
    });
}

}  // namespace

void GameHallLayer::processGame(const std::string& name) {
    if (_worker->isInProgress() || gameHallConst->moduleStarted || _isVerifying) return;
    if (!_listCame && listedEntry(name).isNull()) {
        // The list comes with the login, at a first start after the hall shows; one that found no service is tried
        // again, as the hall's tabs try it.
        _keptStart = name;
        showErrorMSG(LL(kStartKeptKey));
        return tryFillingAgain();
    }
    const std::string stored = UserDefault::getString(kGameListKey);
    if (stored.empty()) return;
    Json::Value list;
    if (!js::parse(stored, list) || !list.isObject()) return;
    if (const Json::Value entry = listedEntry(name); !entry.isNull()) {
        _gameMessage = js::getString(entry, "message");
        _appType = js::getInt(entry, "isDownload");
    }
    switch (_appType) {
        case kUnavailable: return showErrorMSG(_gameMessage);
        case kDownloaded:
            _downloadType = AutoUpdateWorker::kModuleDownload;
            _packageName = gameHallConst->moduleName = name;
            _worker->checkUpdate();
            return showStartUnderWay(_worker->isChecking());
        case kPackaged:
            _packageName = gameHallConst->moduleName = name;
            return qvData->getVerifyTokenFromService([this, name] { startGameWithVerify(name); });
        default: return showErrorMSG(LL("canshupeizhiyouwenti"));
    }
}

void GameHallLayer::checkUpdateCB(int code) {
    showStartUnderWay(false);
    if (code > 0) {
        // The package that the hall refused, offered again: an installed version plays, and the same bytes come again
        // only when the player asks for them, by the panel's Update again or, with none installed, the tip.
        const std::optional<hall::RefusedPackage> refused = hall::refusedPackage(_packageName);
        const bool offeredAgain = refused && refused->sha256 == _worker->announcedDigest();
        if (const int version = AutoUpdateWorker::installedVersion(_packageName); offeredAgain && version > 0) {
            engine::log::debug("{} starts with version {}, its update refused", _packageName, version);
            return startGameWithVerify(_packageName);
        }
        // A banner goes to an installed module without its panel, and the tip is shown in that panel's layer.
        if (_downloadLayer && !_downloadLayer->isVisible()) showDetail(_packageName, iconOf(_packageName));
        showTipLayer(code);
        if (offeredAgain) sayRefusedBefore(refused->why);
        return;
    }
    if (const int version = AutoUpdateWorker::installedVersion(_packageName); version > 0) {
        engine::log::debug("{} starts with version {}", _packageName, version);
        return startGameWithVerify(_packageName);
    }
    // Nothing to start: the player reads why, the service's own words, or that what answered was not the update
    // service, and may ask again.
    const ServiceAnswer& answer = _worker->lastCheck();
    showFailurePanel(answer.words(LL(answer.answered() ? "xiazaishibai" : kUpdateUnansweredKey)),
                     [this] { _worker->checkUpdate(); });
    reportFailure("包名为空");
}

void GameHallLayer::updateProgressingCB(float partDone, float) {
    _isDownloading = true;
    if (!_detailNode) return;
    detailPart("Button_gengxin")->setVisible(false);
    auto* button = widgets::require<widgets::Button>(_detailNode, "Button_1");
    button->setEnabled(false);
    widgets::require<widgets::Text>(button, "Text_3")
        ->setString(std::to_string(static_cast<int>(partDone * 100)) + "%");
    auto* bar = widgets::require<widgets::LoadingBar>(_detailNode, "LoadingBar_2");
    bar->setVisible(true);
    bar->setPercent(partDone * 100);
}

std::string GameHallLayer::getDownloadGameName() {
    return js::getString(listedEntry(_packageName), "gameName");
}

void GameHallLayer::downloadCompleteCB() {
    if (_detailNode)
        widgets::require<widgets::Text>(detailPart("Button_1"), "Text_3")->setString(LL(kInstallingCaption));
    analytics::post("start_after_hotfix", {{"start_reason", kAfterUpdateReason}});
}

void GameHallLayer::updateResultCB(bool succeeded) {
    if (_detailNode) {
        auto* button = widgets::require<widgets::Button>(_detailNode, "Button_1");
        auto* caption = widgets::require<widgets::Text>(button, "Text_3");
        // Either way the button works again, so that the module can be fetched anew or started.
        button->setEnabled(true);
        auto* bar = widgets::require<widgets::LoadingBar>(_detailNode, "LoadingBar_2");
        bar->setVisible(false);
        bar->setPercent(0);
        caption->setString(
            LL(succeeded || AutoUpdateWorker::installedVersion(_packageName) > 0 ? kStartCaption : kDownloadCaption));
        if (succeeded) loadIcons(0);
    }
    rememberTheDownload(succeeded);
    if (_detailNode) showUpdateAgain(_packageName);
    if (!succeeded && !(_worker && _worker->wasCancelled())) {
        showErrorMSG(_worker ? _worker->failureWords() : LL(AutoUpdateWorker::kFailedDownloadKey));
        reportFailure("下载失败");
    }
    _isDownloading = false;
}

void GameHallLayer::rememberTheDownload(bool installed) {
    if (installed) return hall::forgetRefused(_packageName);
    // A package that came as announced and was refused would be refused again; one whose download failed may come
    // whole the next time.
    if (_worker && !_worker->wasCancelled() && _worker->packageRefused())
        hall::rememberRefused(_packageName, {_worker->announcedDigest(), _worker->failureKey()});
}

void GameHallLayer::showUpdateAgain(const std::string& package) {
    detailPart("Button_gengxin")
        ->setVisible(!gameHallConst->moduleInGames && AutoUpdateWorker::installedVersion(package) > 0 &&
                     hall::refusedPackage(package).has_value());
}

void GameHallLayer::askForTheRefusedUpdate(const std::string& package) {
    if (_worker->isInProgress() || _isVerifying) return;
    hall::forgetRefused(package);
    detailPart("Button_gengxin")->setVisible(false);
    processGame(package);
}

void GameHallLayer::showRequestFail() {
    showStartUnderWay(false);
    showFailurePanel(LL(kUpdateUnansweredKey), [this] { _worker->checkUpdate(); });
}

void GameHallLayer::showServiceUnreachable(std::function<void()> retry, const std::string& words) {
    showFailurePanel(words.empty() ? LL(kServiceUnreachableKey) : words, std::move(retry));
}

void GameHallLayer::addServiceUnreachable(std::function<void()> retry, const std::string& words) {
    // It is owed until a try sends it: the panel's Retry, or after its Cancel the next try of the hall's own.
    _joinedRetries.push_back(std::move(retry));
    if (!failureShows()) showServiceUnreachable([] {}, words);
}

void GameHallLayer::showFailurePanel(const std::string& reason, std::function<void()> retry) {
    if (!_requestFailPanel) return;
    if (!_requestFailPanel->isVisible()) shadeForFailure(true);
    _requestFailPanel->setVisible(true);
    widgets::require<widgets::Text>(_requestFailPanel, "Text_reason")->setString(reason);
    for (const char* name : {"Button_2_0", "Button_2"}) {
        auto* button = widgets::require<widgets::Button>(_requestFailPanel, name);
        button->setPressedActionEnabled(true);
        button->setZoomScale(-0.1f);
    }
    bindClick(widgets::require<widgets::Widget>(_requestFailPanel, "Button_2_0"), [this] { closeFailurePanel(); });
    bindClick(widgets::require<widgets::Widget>(_requestFailPanel, "Button_2"), [this, retry = std::move(retry)] {
        // A try that fails at once sets the buttons anew: what this one sends is taken out first.
        const std::function<void()> again = retry;
        const std::vector<std::function<void()>> joined = std::exchange(_joinedRetries, {});
        closeFailurePanel();
        again();
        for (const std::function<void()>& request : joined) request();
    });
}

void GameHallLayer::closeFailurePanel() {
    _requestFailPanel->setVisible(false);
    shadeForFailure(false);
}

bool GameHallLayer::failureShows() const {
    return _requestFailPanel && _requestFailPanel->isVisible();
}

bool GameHallLayer::logInForTheDownload() {
    // The refusal itself has logged in again, as every request that the service refuses so does, unless its token was
    // refused before and that login came to nothing: then the download logs in again.
    LoginViewController* login = LoginViewController::getInstance();
    if (!login->loggingIn()) login->logInAgain();
    return true;
}

void GameHallLayer::showWithoutService(const std::string& words, std::function<void()> retry) {
    // A login that came to nothing ends the download that waited for it: these words tell why.
    if (_worker) _worker->loginEnded(false);
    if (!_masterNode) return;
    setVisible(true);
    if (!retry) retry = [] { ChessApplication::getInstance()->showLoginLayer(true); };
    showStoredLists(std::move(retry), words);
}

void GameHallLayer::showStoredLists(std::function<void()> retry, const std::string& words) {
    // The lists of an earlier run show what is installed, and the installed modules can be reached.
    loadGameInfos();
    loadIcons(anyInstalled(UserDefault::getString(kGameListKey)) ? 0 : 1);
    // The panel's Cancel leaves the hall as it is, and its tabs try again.
    _fillRetry = retry;
    showServiceUnreachable(std::move(retry), words);
}

void GameHallLayer::tryFillingAgain() {
    // A try that fails at once owes its request anew: what this one sends is taken out first.
    const std::vector<std::function<void()>> owed = std::exchange(_joinedRetries, {});
    if (std::function<void()> retry = std::exchange(_fillRetry, nullptr)) retry();
    for (const std::function<void()>& request : owed) request();
}

int GameHallLayer::shownTab() const {
    return widgets::require<widgets::Widget>(_masterNode, "Image_huang")->isVisible() ? 0 : 1;
}

void GameHallLayer::showErrorMSG(const std::string& text) {
    if (!_messagePanel) return;
    _messagePanel->setVisible(true);
    widgets::require<widgets::Text>(_messagePanel, "message")->setString(text);
    unschedule(kMessageTimer);
    scheduleOnce([this](float) { removeErrorMSG(); }, kMessageSeconds, kMessageTimer);
}

void GameHallLayer::removeErrorMSG() {
    if (_messagePanel) _messagePanel->setVisible(false);
}

void GameHallLayer::startGameWithVerify(const std::string& name) {
    gameHallConst->moduleName = name;
    if (const std::string why = startFault(name); !why.empty()) return refuseModule(name, why);
    _isVerifying = true;
    const std::string source = funConst ? funConst->UserSource : "androidstore";
    std::string body = std::string("qvid=") + Chess::getInstance()->getStatConfig()->getAccountName() +
                       "&gamePackage=" + name + "&imei=" + "&appToken=" + qvData->playerToken +
                       "&platForm=" + std::to_string(qvData->getPlatform()) + "&uuid=" + getUUID() +
                       "&source=" + source;
    body += "&validateCode=" + ChessMD5::ToMD5(body);
    engine::Ref<GameHallLayer> self(this);
    auto givenUp = std::make_shared<engine::Cancellation>();
    _loginGivenUp = givenUp;
    showStartUnderWay(true);
    const auto answered = [self, name, givenUp](const engine::HttpResponse& answer) {
        // The player closed the module meanwhile: the login ended with it.
        if (givenUp->isCancelled()) return;
        self->_loginGivenUp.reset();
        self->_isVerifying = false;
        self->showStartUnderWay(false);
        Json::Value reply;
        if (!js::parse(answer.body, reply)) reply = Json::Value();
        const ServiceAnswer read = ServiceAnswer::read(answer, reply);
        // Whatever came in place of a login, the player reads the service's words or the network's, and may ask
        // again.
        if (!read.answered() || !answer.succeeded() || !js::member(reply, "code").isInt() ||
            js::getInt(reply, "code") != 1) {
            const std::string words = read.answered() ? read.words(LL("dengluyouxishibai")) : std::string();
            return self->showServiceUnreachable([self, name] { self->startGameWithVerify(name); }, words);
        }
        if (const Json::Value& phone = js::member(reply, "telNo"); phone.isString()) self->_telNo = phone.asString();
        self->startGame(name);
        self->onModuleStarted();
        ChessStopMp3();
    };
    hall::postForm(online::apiAddress("/gamelogin"), "", body, answered, givenUp);
}

void GameHallLayer::showStartUnderWay(bool underWay) {
    // Only the module's own panel says it; a banner's start has none on the screen.
    if (!_detailNode || !_downloadLayer->isVisible() || underWay == !_captionBeforeStart.empty()) return;
    auto* button = widgets::require<widgets::Button>(_detailNode, "Button_1");
    auto* caption = widgets::require<widgets::Text>(button, "Text_3");
    button->setEnabled(!underWay);
    if (underWay) {
        _captionBeforeStart = caption->getString();
        caption->setString(LL(kUnderWayKey));
    } else {
        caption->setString(std::exchange(_captionBeforeStart, {}));
    }
}

void GameHallLayer::giveUpTheStart() {
    if (_worker) _worker->giveUpCheck();
    if (_loginGivenUp) std::exchange(_loginGivenUp, nullptr)->cancel();
    _isVerifying = false;
    showStartUnderWay(false);
}

std::string GameHallLayer::startFault(const std::string& name) const {
    // The start ends the game on a feature file that it cannot load, and plays no game from a folder that lacks one,
    // so the folder is read here as the start will read it.
    if (std::string why = feature_file::fault(feature_file::moduleFolder()); !why.empty()) return why;
    if (!isDownloaded()) return {};
    // A download must still hold what it was installed with: a table or a scene damaged since would start, and its
    // saves read as damaged. One installed before the hall kept a record is read as a package is.
    const std::string folder = AutoUpdateWorker::moduleFolder(name);
    if (std::optional<std::string> why = module_package::recordFault(folder)) return *why;
    return module_package::fault(folder, name);
}

bool GameHallLayer::isDownloaded() const {
    return !gameHallConst->moduleInGames && _appType != kPackaged;
}

void GameHallLayer::refuseModule(const std::string& name, const std::string& why) {
    engine::log::warn("{} cannot start: {}", name, why);
    if (!isDownloaded()) return showErrorMSG(LL(kCannotStartKey));
    // A downloaded one is fetched anew; the saves lie apart from its folder and stay.
    forgetModule(name);
    showErrorMSG(LL(kDamagedKey));
    if (_detailNode) {
        widgets::require<widgets::Text>(detailPart("Button_1"), "Text_3")->setString(LL(kDownloadCaption));
        showUpdateAgain(name);
    }
    if (_masterNode) loadIcons(shownTab());
}

void GameHallLayer::onModuleStarted() {
    removeAllChildren();
    // The nodes went with the children; whoever still asks for them finds nothing.
    _masterNode = nullptr;
    _mainLayer.reset();
    _downloadLayer.reset();
    _maskLayer.reset();
    _failureShade.reset();
    _gameItemTemplate.reset();
    _protocolNode = _realNameNode = _detailNode = _noticeNode = _confirmNode = nullptr;
    _nicknameText = _qvidText = _phoneText = _vipText = nullptr;
    _bannerPageView = nullptr;
    _messagePanel = _requestFailPanel = nullptr;
    _gameListView = nullptr;
    _gameItems.clear();
    _nameField = _idCardField = nullptr;
}

void GameHallLayer::showIdentity() {
    if (_realNameNode) {
        _realNameNode->setVisible(true);
        widgets::require<widgets::Widget>(widgets::require<widgets::Widget>(_realNameNode, "Panel_2"), "Button_close")
            ->setVisible(false);
        return;
    }
    IdentityVerifyController* dialog = IdentityVerifyController::getInstance();
    dialog->addParent(ChessApplication::getInstance()->getSceneBySelf());
    dialog->setInShoppingmall(false);
    dialog->show(true);
    dialog->hideCloseBtn();
}

void GameHallLayer::startGame(const std::string& name) {
    if (_appType == kPackaged) FileUtils::addSearchPath(name + "/GameResources/");
    UserDefault::setString(kLatelyPlayedKey, name);
    gameHallConst->moduleName = name;
    FunctionConst::initInstance();
    const std::string game = funConst ? funConst->GamePath : std::string();

    addRows(kHallFolder, name, game);
    if (gameHallConst->moduleInGames) addRows(kLocalModule, name, game);
    startAnalytics(_telNo);
    addRows(kGamesFolder, name, game);
    if (_appType == kPackaged) addRows(kPackagedGames, name, game);
    addRows(kPatches, name, game);
    gameHallConst->moduleStarted = true;

    engine::Director* director = engine::Director::getInstance();
    ChessViewTool* view = ChessViewTool::getInstance();
    view->computeFullSize(director->getLayoutFrameSize().width, director->getLayoutFrameSize().height);
    director->setDesignResolutionSize(view->getFullSize().width, view->getFullSize().height,
                                      engine::ResolutionPolicy::ShowAll);

    ChessApplication* application = ChessApplication::getInstance();
    engine::Scene* scene = engine::Scene::create();
    application->setSceneBySelf(scene);
    view->setFullScreenScale(1, 1);
    scene->setOnEnterCallback(startTheModulesGame);
    director->replaceScene(scene);

    _packageName = name;
    _downloadType = AutoUpdateWorker::kModuleDownload;
    engine::TextureCache::getInstance()->removeAllTextures();
    if (modConst->QVACCOUNT_STATE_CHECK == 1)
        QvAccountState::getInstance()->checkUserGameBan([name] { pushModuleUpdate(name); });
    else
        pushModuleUpdate(name);
}

void GameHallLayer::getDicGameInfo() {
    const auto text = ChessReadFile("/dic_gameinfo.json");
    Json::Value table;
    if (!text || !js::parse(*text, table) || !table.isArray()) return;
    _gameInfoTable.clear();
    for (const Json::Value& entry : table) {
        _gameInfoTable.push_back({js::getString(entry, "gamePackage").substr(0, GameInfo::kPackageBytes - 1),
                                  js::getString(entry, "info").substr(0, GameInfo::kDescriptionBytes - 1)});
    }
}

void GameHallLayer::getDicGameNotice() {
    const auto text = ChessReadFile("/dic_notice.json");
    Json::Value table;
    if (!text || !js::parse(*text, table) || !table.isArray()) return;
    for (const Json::Value& entry : table) _noticeText = js::getString(entry, "info").substr(0, kNoticeBytes - 1);
}
