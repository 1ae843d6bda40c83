#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Ref.h"
#include "platform/engine/scene/Layer.h"
#include "update/AutoUpdateWorkerDelegate.h"

namespace engine {
class Cancellation;
class EventListener;
class TouchListener;
}  // namespace engine
namespace widgets {
class EditBox;
class ListView;
class PageView;
class Text;
class Widget;
}  // namespace widgets
class AutoUpdateWorker;

/// A listed module's record: its name.
struct GameInfos {
    std::string name;
};

/// A module's description from the hall's "/dic_gameinfo.json".
struct GameInfo {
    static constexpr size_t kPackageBytes = 50, kDescriptionBytes = 2000;
    std::string package;
    std::string description;
};

/// The launcher of a game-hall build: lists the modules that the service offers, downloads and updates them, logs the
/// player into one and starts it.
class GameHallLayer : public engine::Layer, public AutoUpdateWorkerDelegate {
public:
    static constexpr int kUnavailable = 0, kDownloaded = 1, kPackaged = 2;
    static constexpr size_t kNoticeBytes = 32000;
    static constexpr const char* kAgreedKey = "isAgreeProtocol";
    static constexpr const char* kGameListKey = "gamelist";
    static constexpr const char* kSettingsKey = "hallsettings";
    static constexpr const char* kLatelyPlayedKey = "latelyplayed";

    /// The root of the main layout; null before the hall is built and once a module has started.
    static widgets::Widget* _masterNode;

    static GameHallLayer* create();
    ~GameHallLayer() override;
    bool init() override;
    void update(float dt) override;

    /// "isDownload" of the module last processed; -1 before. Asked also after the hall has closed.
    static int getAppType();
    /// Null unless the hall is on the screen.
    static GameHallLayer* showing();

    void setGLView();
    void load();
    void regEvent();
    void removeEvent();

    // The real-name panel and the agreement.
    void loadIdentityVerify();
    void httpSendIdentityVerify(const std::string& name, const std::string& cardNo);
    void loadProtocolWindow();

    // Banners, records, the list.
    void loadBanners();
    void loadGameInfos();
    static bool inGameType(const std::string& types, int type);
    void getAllGameList();
    void loadIcons(int mode);
    std::string getGameInfo(const std::string& gamePackage) const;
    void deleteModule(const std::string& package, widgets::Widget* item);
    /// Removes a downloaded module's files and versions: it counts as not installed. Its saves stay.
    void forgetModule(const std::string& package);

    // Panels.
    void showDetail(std::string gamePackage, std::string iconFile);
    void hideDetail();
    void showTipLayer(int bytes);
    void hideTipLayer();
    void showNoticeLayer();
    void hideNoticeLayer();

    // The account.
    void afterLogin();
    void sendHttpGetUserDetail();
    static void getUserExtraInfo();
    void getGameHallSetting();
    void getUsersVipInfo();
    static void idVerifyBtnShow();

    // Download and start.
    void processGame(const std::string& name);
    void checkUpdateCB(int code) override;
    void updateProgressingCB(float partDone, float bytesOfStep) override;
    void updateResultCB(bool succeeded) override;
    int getDownloadType() override { return _downloadType; }
    void setDownloadType(int type) override { _downloadType = type; }
    std::string getDownloadPackageName() override { return _packageName; }
    /// The module's name in the hall's list, which a first download must play.
    std::string getDownloadGameName() override;
    void downloadCompleteCB() override;
    bool logInForTheDownload() override;
    void showRequestFail();
    /// The same panel for a request of the game's service that had no answer of the service; its Retry sends it
    /// again. It says `words`, the service's or the network's, and that the service cannot be reached when empty.
    void showServiceUnreachable(std::function<void()> retry, const std::string& words = {});
    /// The same for a request that the panel may already stand for another's: the player reads it once, and Retry
    /// sends this one as well as those that it stands for. After Cancel the hall's next try sends it too.
    void addServiceUnreachable(std::function<void()> retry, const std::string& words = {});
    /// Shows the hall after a login that brought no login: what an earlier run installed, the service's words or the
    /// network's, and a way to try again, `retry`, or the login again when it is empty.
    void showWithoutService(const std::string& words = {}, std::function<void()> retry = {});
    void showErrorMSG(const std::string& text);
    void removeErrorMSG();
    void startGameWithVerify(const std::string& name);
    /// Opens the real-name verification, with no way to close it.
    void showIdentity();
    void startGame(const std::string& name);
    void getDicGameInfo();
    void getDicGameNotice();

    /// The design resolution for a frame of this shape.
    static std::pair<int, int> designSizeFor(float frameWidth, float frameHeight);

    const std::string& telNo() const { return _telNo; }
    widgets::Widget* detailNode() const { return _detailNode; }
    const std::string& noticeText() const { return _noticeText; }
    const std::map<std::string, GameInfos>& gameInfos() const { return _gameInfos; }

private:
    void buildPanels();
    void showFailurePanel(const std::string& reason, std::function<void()> retry);
    void closeFailurePanel();
    /// As the detail panel's close: it gives a download up, and waits for the unpacking that follows.
    void closeDetail();
    /// Lets Back close the hall's panels.
    void hearBack();
    bool failureShows() const;
    /// Fills the list from what an earlier run stored, and says `words`, or that the service cannot be reached.
    void showStoredLists(std::function<void()> retry, const std::string& words = {});
    /// Runs the request that the hall's lists wait for, when the service could not be reached for it, and those that
    /// joined the request-failed panel and were cancelled with it.
    void tryFillingAgain();
    /// 0 for the installed modules, 1 for those to download.
    int shownTab() const;
    /// Whether the stored list names a module that starts without a download.
    static bool anyInstalled(const std::string& gameList);
    void onIconTouched(const std::string& package, const std::string& iconFile);
    void onBannerTouched(const std::string& package, const std::string& iconFile);
    /// Sets where the module would start from, as a touch on its icon or banner finds it.
    void locateModule(const std::string& package);
    void dim(bool on);
    void shadeForFailure(bool on);
    void onModuleStarted();
    /// Why the module's folder would not start now; empty when it would.
    std::string startFault(const std::string& name) const;
    /// Whether the module being processed runs from the folder that the hall downloaded it into.
    bool isDownloaded() const;
    /// Tells the player that the module cannot start; a downloaded one is offered for download again.
    void refuseModule(const std::string& name, const std::string& why);
    widgets::Widget* detailPart(const char* name) const;
    /// Keeps the package that the download brought and the hall refused, and forgets it once a version installs.
    void rememberTheDownload(bool installed);
    /// Shows on the module's panel that its start waits for the update check or the login to the module, its button
    /// not to be pressed again, or puts back what the button said before.
    void showStartUnderWay(bool underWay);
    /// Ends the update check or the login that the module's start waits for, as its panel closes: its answer reaches
    /// nobody, and no word of it comes.
    void giveUpTheStart();
    /// The detail panel's Update again, while the installed module's update is refused.
    void showUpdateAgain(const std::string& package);
    void askForTheRefusedUpdate(const std::string& package);
    /// The tip for a package refused before: why, and whether to fetch it again.
    void sayRefusedBefore(const std::string& why);

    engine::Ref<engine::Layer> _mainLayer;
    engine::Ref<engine::Layer> _downloadLayer;
    engine::Ref<engine::LayerColor> _maskLayer;
    engine::Ref<engine::TouchListener> _touchListener;
    widgets::Widget* _protocolNode = nullptr;
    widgets::Widget* _realNameNode = nullptr;
    engine::Ref<widgets::Widget> _gameItemTemplate;
    widgets::Widget* _detailNode = nullptr;
    widgets::Widget* _noticeNode = nullptr;
    widgets::Widget* _confirmNode = nullptr;
    widgets::Text* _nicknameText = nullptr;
    widgets::Text* _qvidText = nullptr;
    widgets::Text* _phoneText = nullptr;
    widgets::PageView* _bannerPageView = nullptr;
    widgets::Text* _vipText = nullptr;
    std::string _accountName;
    std::string _phone;
    std::string _playerName;
    engine::Ref<AutoUpdateWorker> _worker;
    int _downloadType = 0;
    std::string _packageName;
    std::string _gameMessage;
    widgets::Widget* _messagePanel = nullptr;
    widgets::Widget* _requestFailPanel = nullptr;
    float _bannerTimer = 0;
    bool _isVerifying = false;
    int _designWidth = 0, _designHeight = 0;
    widgets::ListView* _gameListView = nullptr;
    std::vector<widgets::Widget*> _gameItems;
    std::map<std::string, GameInfos> _gameInfos;
    std::vector<GameInfo> _gameInfoTable;
    std::string _noticeText;
    bool _isDownloading = false;
    widgets::EditBox* _nameField = nullptr;
    widgets::EditBox* _idCardField = nullptr;
    std::function<void(const std::string&, const std::string&)> _identityCallback;
    std::vector<engine::Ref<engine::EventListener>> _listeners;
    std::string _telNo;
    bool _maskCatches = false;
    /// The login or the list that the hall's lists wait for, once the service could not be reached for it.
    std::function<void()> _fillRetry;
    /// What the request-failed panel's Retry sends besides its own, for the requests that joined it; after its Cancel,
    /// what the hall's next try sends.
    std::vector<std::function<void()>> _joinedRetries;
    /// A Download pressed before the service's list came, which says how the module is fetched: carried out once it
    /// comes, as the login that it waits for lands, unless the player closes the module's panel first.
    std::string _keptStart;
    /// The service's list has come in this run.
    bool _listCame = false;
    /// Set to give up the login to the module that its start waits for; null while none is out.
    std::shared_ptr<engine::Cancellation> _loginGivenUp;
    /// What the module's button said before its start went out; empty while none is under way.
    std::string _captionBeforeStart;
    /// Beneath the request-failed panel, over the rest of the hall.
    engine::Ref<engine::LayerColor> _failureShade;

    /// "isDownload" of the module being processed. Kept past the hall, as the module's feature table asks for it.
    static int _appType;
};
