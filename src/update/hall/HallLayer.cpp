/*
 * Builds the game hall's screen, wires its buttons and keeps its banners turning. init() sets the
 * design resolution first, because the centre that the panels are placed at is worked out from it,
 * then loads the main layout, the mask and the panels, and near the end calls load() to fill them
 * from account data and stored settings. The notice and the detail panel share one mask: dim()
 * darkens the hall and makes the mask catch taps, and a tap on it closes the topmost of them. The
 * destructor cuts the ties to the event dispatcher and the update worker.
 */
#include <fmt/format.h>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/JavaBridge.h"
#include "data/ChessData.h"
#include "net/AnalyticsEvent.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "platform/engine/Director.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/input/EventListener.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/widgets/Widgets.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/common/DamagedFileNotice.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/world_boss/WorldBossController.h"
#include "update/AutoUpdateWorker.h"
#include "update/GameHallLayer.h"
#include "update/hall/HallBack.h"

using engine::Director;

namespace {

// Lifts the error message above its siblings in the hall, which are added without a z-order of
// their own.
constexpr int kMessageZOrder = 1000000;
constexpr float kBannerSeconds = 5;
constexpr uint8_t kMaskGrey = 20;
// Out of 255, so a shade at its darkest covers about two thirds of what lies beneath it.
constexpr int kMaskOpacity = 170;
constexpr float kMaskSeconds = 0.2f;

struct DesignSize {
    float narrowerThan;
    int width, height;
};

// Rows must stay in ascending order of narrowerThan, since the first row whose bound lies above
// the frame's ratio is taken.
constexpr DesignSize kDesignSizes[] = {{1.34f, 2400, 1700}, {1.5f, 2431, 1700}, {1.8f, 2588, 1454}};
// Used when no row matches; its bound of 0 is never compared.
constexpr DesignSize kWidest = {0, 2688, 1244};

// Throws in place of returning null, so the callers use the result without a check.
widgets::Widget* loadPart(const std::string& file) {
    widgets::Widget* root = widgets::loadLayout(file);
    if (!root) throw std::runtime_error("The layout " + file + " cannot be loaded");
    return root;
}

}  // namespace

// Static, so showing() and the answers of network requests can test whether a hall has been built
// before they touch its widgets.
widgets::Widget* GameHallLayer::_masterNode = nullptr;
int GameHallLayer::_appType = -1;

GameHallLayer* GameHallLayer::create() {
    return engine::create<GameHallLayer>();
}

// The dispatcher and the worker both hold ways back into this object: listeners in the one, the
// delegator in the other. Both are undone here so that neither calls a hall that is gone.
GameHallLayer::~GameHallLayer() {
    removeEvent();
    if (_worker) _worker->setDelegator(nullptr);
}

int GameHallLayer::getAppType() {
    return _appType;
}

// Gives null when there is no application, no hall, no main layout yet, or when the hall is
// hidden, so callers need a single null check.
GameHallLayer* GameHallLayer::showing() {
    ChessApplication* application = ChessApplication::getInstance();
    GameHallLayer* hall = application ? application->getGameHallLayer() : nullptr;
    return hall && _masterNode && hall->isVisible() ? hall : nullptr;
}

// Picks the design size by the frame's width over its height. A 1024x768 frame has the ratio
// 1.333, below 1.34, and gets 2400x1700; 1920x1080 has 1.78 and gets 2588x1454; 2400x1080 has
// 2.22, passes every row and gets 2688x1244. The bounds are exclusive, so exactly 1.5 falls to the
// 1.8 row.
std::pair<int, int> GameHallLayer::designSizeFor(float frameWidth, float frameHeight) {
    const float ratio = frameWidth / frameHeight;
    for (const DesignSize& size : kDesignSizes)
        if (ratio < size.narrowerThan) return {size.width, size.height};
    return {kWidest.width, kWidest.height};
}

// Must run before anything is placed: _designWidth and _designHeight, set here, give the centre,
// the sizes of the shades and the scale of the main layout.
void GameHallLayer::setGLView() {
    Director* director = Director::getInstance();
    const engine::Size frame = director->getLayoutFrameSize();
    engine::log::debug("FrameSize() = {:f}, {:f}", frame.width, frame.height);
    std::tie(_designWidth, _designHeight) = designSizeFor(frame.width, frame.height);
    director->setDesignResolutionSize(static_cast<float>(_designWidth), static_cast<float>(_designHeight),
                                      engine::ResolutionPolicy::ShowAll);
    // A notice told before the hall stood, as of its settings found damaged while the service answered the start,
    // was laid out on the game's screen.
    fitDamagedFileNotice();
}

// The order of the steps matters. The message and failure panels are cloned before buildPanels(),
// which adds them to the hall, and load() comes after buildPanels(), because it fills the
// agreement and real-name nodes that are looked up there.
bool GameHallLayer::init() {
    if (!Layer::init()) return false;
    setName("GameHallLayer");
    setGLView();
    const engine::Vec2 centre(static_cast<float>(_designWidth) / 2, static_cast<float>(_designHeight) / 2);

    _masterNode = loadPart("GameHall/di.csb");
    _masterNode->setAnchorPoint(engine::anchor::kCenter);
    _masterNode->setPosition(centre);
    // The hall is drawn for the widest screens; on narrower ones it shrinks to the design width so that the
    // avatar and the buttons at its corners stay on the screen.
    const float drawnWidth = _masterNode->getBoundingBox().size.width;
    // If the layout measures 2688 and the design is 2400 wide, the scale is multiplied by about
    // 0.89. A layout that already fits keeps its scale.
    if (drawnWidth > static_cast<float>(_designWidth))
        _masterNode->setScale(_masterNode->getScale() * static_cast<float>(_designWidth) / drawnWidth);
    _mainLayer = engine::Layer::create();
    _mainLayer->addChild(_masterNode);
    addChild(_mainLayer);

    _maskLayer = engine::LayerColor::create({kMaskGrey, kMaskGrey, kMaskGrey, 255}, static_cast<float>(_designWidth),
                                            static_cast<float>(_designHeight));
    // Starts fully transparent. Whether it takes taps hangs on _maskCatches, not on its opacity.
    _maskLayer->setOpacity(0);
    _touchListener = engine::TouchListener::create();
    _touchListener->setSwallowTouches(true);
    // While no panel has dimmed the hall this returns false, and the touch goes on to the hall's
    // own buttons.
    _touchListener->onTouchBegan = [this](engine::Touch&) { return _maskCatches; };
    _touchListener->onTouchEnded = [this](engine::Touch&) {
        // A tap beside the panel does not stop a running download; that takes the panel's close
        // button or Back, which go through closeDetail().
        if (_isDownloading) return;
        // Tested from the top down, so one tap closes one panel: the notice, else the update
        // question, else the detail panel beneath it.
        if (_noticeNode->isVisible()) return hideNoticeLayer();
        if (_confirmNode->isVisible()) return hideTipLayer();
        closeDetail();
    };
    _maskLayer->addEventListener(_touchListener);
    // Added after the main layout and so drawn over it. The notice joins the same layer later, and
    // the download layer comes after the whole main layer, so both stand above the mask.
    _mainLayer->addChild(_maskLayer);

    // Cloned out of the main layout so that it can be added to the hall itself, above the download
    // layer, where a child of the layout would be covered.
    _messagePanel = widgets::require<widgets::Widget>(_masterNode, "errorMessage")->clone<widgets::Widget>();
    _messagePanel->setAnchorPoint(engine::anchor::kCenter);
    _messagePanel->setPosition(centre);
    auto* messageBg = widgets::require<widgets::Widget>(_messagePanel, "messageBg");
    messageBg->setTouchEnabled(true);
    bindSilentClick(messageBg, [this] { _messagePanel->setVisible(false); });
    _messagePanel->setVisible(false);
    _messagePanel->setLocalZOrder(kMessageZOrder);

    _requestFailPanel = widgets::require<widgets::Widget>(_masterNode, "Panel_2")->clone<widgets::Widget>();
    _requestFailPanel->setPosition(centre);
    _requestFailPanel->setVisible(false);

    _gameListView = widgets::require<widgets::ListView>(_masterNode, "ListView_2");
    _gameListView->setScrollBarEnabled(false);
    _gameListView->setBounceEnabled(false);
    _gameListView->setDirection(widgets::Direction::Horizontal);

    // Stays outside the scene as a pattern; loadIcons() clones its "frame" for each module it
    // lists.
    _gameItemTemplate = loadPart("GameHall/youxi.csb");
    _gameItemTemplate->setVisible(false);

    _nicknameText = widgets::require<widgets::Text>(_masterNode, "nickname");
    _qvidText = widgets::require<widgets::Text>(_masterNode, "qvid");
    _phoneText = widgets::require<widgets::Text>(_masterNode, "phone");
    _bannerPageView = widgets::require<widgets::PageView>(_masterNode, "bannerPageView");
    widgets::require<widgets::Text>(_masterNode, "Text_1")
        ->setString("v" + statGetDeviceParams(StatDeviceParamType::VersionName));

    buildPanels();

    _worker = AutoUpdateWorker::create();
    // From here on the worker reports to this hall, until the destructor takes the delegator away.
    _worker->setDelegator(this);
    _bannerTimer = 0;
    _appType = -1;
    _isDownloading = false;
    // The real-name panel calls this with what the player typed, and it passes both on to the
    // service request.
    _identityCallback = [this](const std::string& name, const std::string& card) {
        httpSendIdentityVerify(name, card);
    };

    AutoUpdateWorker::tidyModuleFolders();
    load();
    // The hall shows as it is built, its agreement over it, while the login that fills it is still out: hidden, the
    // window stood black until the login answered or gave up.
    scheduleUpdate();
    regEvent();
    return true;
}

// Children added later are drawn over earlier ones, so the order of the addChild calls is the
// stacking order: detail panel, failure shade, then the request-failed panel. The message panel is
// lifted above them all by its z-order.
void GameHallLayer::buildPanels() {
    const engine::Vec2 centre = _masterNode->getPosition();
    _detailNode = loadPart("GameHall/xiazai.csb");
    _detailNode->setAnchorPoint(engine::anchor::kCenter);
    _downloadLayer = engine::Layer::create();
    _downloadLayer->addChild(_detailNode);
    addChild(_downloadLayer);
    _downloadLayer->setVisible(false);
    addChild(_messagePanel);
    // The request-failed panel shades all beneath it, the detail panel too, as the hall's other panels shade the hall,
    // and holds the taps meant for what it covers until its Retry or Cancel.
    _failureShade = engine::LayerColor::create({kMaskGrey, kMaskGrey, kMaskGrey, 255}, static_cast<float>(_designWidth),
                                               static_cast<float>(_designHeight));
    _failureShade->setOpacity(0);
    auto* held = engine::TouchListener::create();
    held->setSwallowTouches(true);
    // The shade is in the scene all the time, so it claims a touch only while the failure panel
    // shows; otherwise it would block the whole hall unseen.
    held->onTouchBegan = [this](engine::Touch&) { return failureShows(); };
    _failureShade->addEventListener(held);
    addChild(_failureShade);
    addChild(_requestFailPanel);

    bindClick(detailPart("Button_2"), [this] { closeDetail(); });
    auto* description = widgets::require<widgets::ListView>(_detailNode, "ListView_2");
    description->setScrollBarEnabled(false);
    description->setBounceEnabled(true);
    description->setDirection(widgets::Direction::Vertical);

    _protocolNode = widgets::require<widgets::Widget>(_masterNode, "FileNode_xieyi");
    _realNameNode = widgets::require<widgets::Widget>(_masterNode, "FileNode_shiming");
    _protocolNode->setVisible(false);
    _realNameNode->setVisible(false);

    auto* realName = widgets::require<widgets::Button>(_masterNode, "Button_smrz");
    // Hidden until load() has looked at the stored verified flag.
    realName->setVisible(false);
    realName->setZoomScale(-0.1f);
    bindClick(realName, [this] {
        // Emptied at each opening, so a name or card number typed earlier does not show again. The
        // fields themselves are made later, in loadIdentityVerify(), before a tap can arrive.
        _nameField->setString("");
        _idCardField->setString("");
        _realNameNode->setVisible(true);
        KQDa::onEvent("Realname-authentication");
    });
    bindClick(widgets::require<widgets::Widget>(_masterNode, "Button_1"), [this] {
        showNoticeLayer();
        KQDa::onEvent("Main-notice");
        KQDa::onEvent("Notice-in", {{"p0", "Active"}});
    });

    _noticeNode = loadPart("GameHall/gonggao.csb");
    _noticeNode->setAnchorPoint(engine::anchor::kCenter);
    _noticeNode->setVisible(false);
    _noticeNode->setPosition(centre);
    _mainLayer->addChild(_noticeNode);
    bindClick(widgets::require<widgets::Widget>(_noticeNode, "Button_2"), [this] { hideNoticeLayer(); });

    _confirmNode = loadPart("GameHall/ErJiQueRen.csb");
    _confirmNode->setAnchorPoint(engine::anchor::kCenter);
    _confirmNode->setVisible(false);
    _confirmNode->setPosition(centre);
    // A child of the download layer, so hiding that layer takes the question away together with
    // the detail panel.
    _downloadLayer->addChild(_confirmNode);

    // Each tab shows what is stored, and asks the service again where it could not be reached before.
    for (const auto& [name, tab] : {std::pair("Button_huang", 0), std::pair("Button_lan", 1)}) {
        bindClick(widgets::require<widgets::Widget>(_masterNode, name), [this, tab] {
            // Tab 0 lists installed modules, tab 1 those not installed.
            loadIcons(tab);
            tryFillingAgain();
        });
    }
    hearBack();
}

// Three cases. During the transfer the download is cancelled and the panel closes. When
// _isDownloading is set but the worker no longer transfers, nothing happens and the panel stays.
// Otherwise the panel simply closes.
void GameHallLayer::closeDetail() {
    // While the bytes come the player may give the download up; the unpacking that follows runs to its end.
    if (_worker && _worker->isDownloading())
        _worker->cancelDownload();
    else if (_isDownloading)
        return;
    giveUpTheStart();
    hideDetail();
}

void GameHallLayer::hearBack() {
    // Each panel that Back closes, top first, by its own close or Cancel. The agreement has neither and waits for the
    // player's accept; the real-name panel that a halted game opens offers no close either.
    const auto* realNameClose =
        widgets::require<widgets::Widget>(widgets::require<widgets::Widget>(_realNameNode, "Panel_2"), "Button_close");
    // The order of this list is the order in which Back looks for a panel to close. The real-name
    // entry names the close button and not the panel, so that it follows whether the button is
    // offered.
    addChild(engine::create<HallBack>(std::vector<HallBack::Panel>{
        {_requestFailPanel, [this] { closeFailurePanel(); }},
        {_confirmNode, [this] { hideTipLayer(); }},
        {_detailNode, [this] { closeDetail(); }},
        {_noticeNode, [this] { hideNoticeLayer(); }},
        {realNameClose, [this] { _realNameNode->setVisible(false); }},
    }));
}

widgets::Widget* GameHallLayer::detailPart(const char* name) const {
    return widgets::require<widgets::Widget>(_detailNode, name);
}

// Called at the end of init(), when all nodes it fills exist.
void GameHallLayer::load() {
    _noticeText.clear();
    _accountName = Chess::getInstance()->getStatConfig()->getAccountName();
    // Names without the "QV" prefix are kept in _accountName but not shown.
    if (_accountName.starts_with("QV")) _qvidText->setString(_accountName);
    getDicGameInfo();
    getDicGameNotice();
    loadBanners();
    // Asked at every start until the player accepts, since the key is written by the accept button
    // alone.
    if (!engine::UserDefault::getBool(kAgreedKey)) loadProtocolWindow();
    loadIdentityVerify();
    widgets::require<widgets::Widget>(_masterNode, "Button_smrz")
        ->setVisible(!engine::UserDefault::getBool(IdentityVerifyController::kVerifiedKey));
}

// Moves to the next banner once more than five seconds have added up. Page 0 belongs to the
// layout, so after the last page it returns to page 1: with four pages it runs 1, 2, 3, 1.
void GameHallLayer::update(float dt) {
    Layer::update(dt);
    if (!_bannerPageView) return;
    _bannerTimer += dt;
    if (_bannerTimer <= kBannerSeconds) return;
    const int page = _bannerPageView->getCurrentPageIndex();
    const int pages = _bannerPageView->numChildren();
    _bannerPageView->scrollToPage(page == pages - 1 ? 1 : page + 1);
    _bannerTimer = 0;
}

// The handles are kept in _listeners because the dispatcher is shared and would go on calling them
// after the hall is gone; removeEvent() hands them back.
void GameHallLayer::regEvent() {
    auto* dispatcher = engine::EventDispatcher::getInstance();
    _listeners.emplace_back(dispatcher->addCustomEventListener(analytics::kEventName, KQDa::procCustomEvent));
    _listeners.emplace_back(dispatcher->addCustomEventListener(
        "EVENT_GET_VAR_6000", [](engine::EventCustom*) { WorldBossController::getInstance()->procVar6000(); }));
}

// Clearing the list makes a second call harmless.
void GameHallLayer::removeEvent() {
    for (auto& listener : _listeners) engine::EventDispatcher::getInstance()->removeEventListener(listener);
    _listeners.clear();
}

void GameHallLayer::shadeForFailure(bool on) {
    // A try that failed again at once shades from where the last fade left it.
    _failureShade->stopAllActions();
    // Fades from the present opacity, either up to 170 or back to 0.
    _failureShade->runAction(engine::act::fadeTo(kMaskSeconds, on ? kMaskOpacity : 0));
}

// Switches the catching of taps at once and lets the colour follow in 0.2 seconds, so the hall's
// buttons are out of reach from the first moment of the fade. Calls come in pairs: whoever dims
// has to lift it again, as hideNoticeLayer() does.
void GameHallLayer::dim(bool on) {
    _maskCatches = on;
    _touchListener->setSwallowTouches(on);
    _maskLayer->runAction(engine::act::fadeTo(kMaskSeconds, on ? kMaskOpacity : 0));
}
