/*
 * Lists the hall's modules and banners and decides what a tap on one leads to. getAllGameList()
 * asks the service, stores the raw answer in the user defaults, and the lists on screen are then
 * built from that stored text, so an earlier run's list serves when the service fails. A tap first
 * passes through locateModule(), which records in shared data where the module's files lie; the
 * start of the module and the detail panel depend on those flags. Package names from the server
 * are checked before they are used as folders or keys.
 */
#include <json/value.h>

#include <algorithm>
#include <utility>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "data/GameHallConst.h"
#include "net/FormPost.h"
#include "net/ServiceAnswer.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/ScreenTools.h"
#include "update/AutoUpdateWorker.h"
#include "update/GameHallLayer.h"
#include "update/hall/HallRequests.h"

using engine::FileUtils;
using engine::UserDefault;

namespace {

/// The stored text's "gameList", or nothing for a text that is not an object.
Json::Value storedList(const char* key) {
    Json::Value stored;
    // Json::arrayValue becomes an empty array here, so callers loop over the result without a
    // check.
    if (!js::parse(UserDefault::getString(key), stored) || !stored.isObject()) return Json::arrayValue;
    return js::getArray(stored, "gameList");
}

/// The server's package names become folders, search paths and settings keys.
std::string packageOf(const Json::Value& entry) {
    // A name that is not plain turns into an empty string, and the callers skip entries with an
    // empty package.
    std::string package = js::getString(entry, "gamePackage");
    return isPlainName(package) ? package : std::string();
}

bool isInstalled(const std::string& package) {
    // Version 0 stands for a module that is not installed.
    return AutoUpdateWorker::installedVersion(package) > 0;
}

// Marks the pages made from settings, so loadBanners() can take them out again and leave the
// layout's own.
constexpr std::string_view kBannerPrefix = "banner_";

/// A banner of the hall's settings: the module that it leads to, its picture and the module's icon.
struct Banner {
    std::string package, file, icon;
};

// Joins two lists of the settings text: the banners, and the modules they lead to. A banner
// without a usable package or a picture is dropped. One whose module is not in "gameList" stays,
// with an empty icon.
std::vector<Banner> storedBanners() {
    Json::Value settings;
    if (!js::parse(UserDefault::getString(GameHallLayer::kSettingsKey), settings) || !settings.isObject()) return {};
    std::vector<Banner> banners;
    for (const Json::Value& entry : js::getArray(settings, "bannerList")) {
        Banner banner{packageOf(entry), js::getString(entry, "bannerFile"), {}};
        engine::log::debug("banner {}", banner.file);
        if (banner.package.empty() || banner.file.empty()) continue;
        for (const Json::Value& module : js::getArray(settings, "gameList")) {
            if (js::getString(module, "gamePackage") != banner.package) continue;
            banner.icon = js::getString(module, "iconFile");
            break;
        }
        banners.push_back(std::move(banner));
    }
    return banners;
}

std::string writable(const std::string& folder) {
    return FileUtils::getWritablePath() + folder;
}

}  // namespace

// Walks a copy of the children, because removing a page changes the list being walked.
void GameHallLayer::loadBanners() {
    // The banners of settings read before give way; the layout's own pages stay.
    for (engine::Node* page : std::vector(_bannerPageView->getChildren()))
        if (page->getName().starts_with(kBannerPrefix)) _bannerPageView->removeChild(page);
    _bannerPageView->setCurrentPageIndex(0);
    for (const Banner& shown : storedBanners()) {
        auto* banner = widgets::ImageView::create(shown.file);
        banner->setContentSize(_bannerPageView->getContentSize());
        banner->setAnchorPoint(engine::anchor::kCenter);
        banner->setTouchEnabled(true);
        banner->setName(std::string(kBannerPrefix) + shown.package);
        // Captures the banner by value, since the list it comes from ends with this loop.
        bindClick(banner, [this, shown] { onBannerTouched(shown.package, shown.icon); });
        _bannerPageView->addPage(banner);
    }
    // The first banner shows at once, past the layout's own page.
    _bannerPageView->setCurrentPageIndex(1);
    // Gives the first banner its full five seconds.
    _bannerTimer = 0;
}

// Finds where a module's files lie. GameResources is preferred to the writable gamehall folder,
// and a copy under "games/" overrides both: with only GameResources/abc present, moduleInGames
// becomes true and moduleName "abc"; once games/abc exists too, moduleInGames is false and
// moduleName keeps its old value.
void GameHallLayer::locateModule(const std::string& package) {
    // Both flags are found anew on each touch: one left from another module would start this one from no files.
    qvData->hallModuleFromPackage = FileUtils::isDirectoryExist("GameResources/" + package);
    qvData->hallModuleFromWritable =
        !qvData->hallModuleFromPackage && FileUtils::isDirectoryExist(writable("gamehall/gamehall/" + package));
    const bool local = !FileUtils::isDirectoryExist(writable("games/" + package)) &&
                       (qvData->hallModuleFromPackage || qvData->hallModuleFromWritable);
    gameHallConst->moduleInGames = local;
    if (local) gameHallConst->moduleName = package;
}

// A banner takes the shortest way: a module found by locateModule() starts, an installed one goes
// to processGame(), and any other opens the detail panel for download. locateModule() has to come
// first, as it sets the flag tested next.
void GameHallLayer::onBannerTouched(const std::string& package, const std::string& iconFile) {
    locateModule(package);
    if (gameHallConst->moduleInGames) return startGameWithVerify(package);
    if (isInstalled(package)) return processGame(package);
    showDetail(package, iconFile);
}

void GameHallLayer::onIconTouched(const std::string& package, const std::string& iconFile) {
    // While the detail panel is open another icon must not move the shared flags, because the
    // panel's button reads moduleInGames at the moment it is tapped.
    if (_downloadLayer->isVisible()) return;
    locateModule(package);
    showDetail(package, iconFile);
}

// Adds to _gameInfos or overwrites by package; names from an earlier list that the new one lacks
// stay. Entries without a usable package are passed over.
void GameHallLayer::loadGameInfos() {
    const std::string text = UserDefault::getString(kGameListKey);
    engine::log::debug("game list {}", text);
    for (const Json::Value& entry : storedList(kGameListKey)) {
        const std::string package = packageOf(entry);
        if (!package.empty()) _gameInfos[package] = {js::getString(entry, "gameName")};
    }
}

// Tells whether the list of numbers in the text holds the type. It reads a number at every second
// character, which suits one-digit numbers with one separator between them: in "1,3" it finds 1 at
// index 0 and 3 at index 2. Leading blanks and a sign are accepted, and an empty text gives false.
bool GameHallLayer::inGameType(const std::string& types, int type) {
    for (size_t at = 0; at < types.size(); at += 2) {
        size_t from = at;
        while (from < types.size() && (types[from] == ' ' || types[from] == '\t')) ++from;
        int sign = 1;
        if (from < types.size() && (types[from] == '-' || types[from] == '+')) sign = types[from++] == '-' ? -1 : 1;
        int value = 0;
        while (from < types.size() && types[from] >= '0' && types[from] <= '9')
            value = value * 10 + (types[from++] - '0');
        if (sign * value == type) return true;
    }
    return false;
}

void GameHallLayer::getAllGameList() {
    hall::postForm(
        online::apiAddress("/getgamelist"), kGameListKey, hall::hallForm(), [this](const engine::HttpResponse& answer) {
            // The answer comes later, so the main layout is tested before any widget is used.
            if (!_masterNode) return;
            Json::Value list;
            // Whatever a failed parse left behind is thrown away, so the checks below see an empty
            // value.
            if (!js::parse(answer.body, list)) list = Json::Value();
            // Only the service's list takes the stored one's place: a portal's page, a refusal or a
            // proxy's error leaves what an earlier run stored, with the words and a Retry.
            const ServiceAnswer read = ServiceAnswer::read(answer, list);
            // All three must hold: the service itself answered, the HTTP status is a success, and
            // its own code is 1.
            if (!read.answered() || !answer.succeeded() || js::getInt(list, "code") != 1)
                return showStoredLists([this] { getAllGameList(); }, read.words(LL("hall_service_unreachable")));
            _fillRetry = nullptr;
            // Stored before the two calls below, since loadGameInfos() and loadIcons() read this
            // key and not the answer.
            UserDefault::setString(kGameListKey, answer.body);
            loadGameInfos();
            if (const Json::Value& phone = js::member(list, "telNo"); phone.isString()) {
                _phone = phone.asString();
                if (!_phone.empty()) _phoneText->setString(_phone);
            }
            // Opens on the installed tab when there is something to play, otherwise on the tab of
            // modules to download.
            loadIcons(anyInstalled(answer.body) ? 0 : 1);
            _listCame = true;
            // A start that was kept waiting for the list goes on now. The exchange empties
            // _keptStart before processGame() runs, so the same start is not taken up twice.
            if (!_keptStart.empty()) processGame(std::exchange(_keptStart, {}));
        });
}

// Counts modules found in GameResources as well as installed ones. Text that does not parse to an
// object gives false.
bool GameHallLayer::anyInstalled(const std::string& gameList) {
    Json::Value list;
    if (!js::parse(gameList, list) || !list.isObject()) return false;
    const auto& modules = js::getArray(list, "gameList");
    return std::any_of(modules.begin(), modules.end(), [](const Json::Value& entry) {
        const std::string package = packageOf(entry);
        return !package.empty() && (isInstalled(package) || FileUtils::isDirectoryExist("GameResources/" + package));
    });
}

// Rebuilds the whole row for one tab. Mode 0 takes the service's list, any other mode the hall's
// settings.
void GameHallLayer::loadIcons(int mode) {
    if (!_masterNode) return;
    // Emptied together with the list view, so no pointer to a removed item is left in it.
    _gameItems.clear();
    _gameListView->removeAllItems();
    widgets::require<widgets::Widget>(_masterNode, "Image_huang")->setVisible(mode == 0);
    widgets::require<widgets::Widget>(_masterNode, "Image_lan")->setVisible(mode != 0);

    const std::string lately = UserDefault::getString(kLatelyPlayedKey);
    auto* model = widgets::require<widgets::Widget>(_gameItemTemplate, "frame");
    for (const Json::Value& entry : storedList(mode == 0 ? kGameListKey : kSettingsKey)) {
        const std::string package = packageOf(entry), icon = js::getString(entry, "iconFile");
        // Keeps installed modules in mode 0 and the others in mode 1: an installed module gives
        // true != true in mode 0 and passes, but true != false in mode 1 and is skipped.
        if (package.empty() || isInstalled(package) != (mode == 0)) continue;
        auto* item = model->clone<widgets::Widget>();
        item->setName(package);
        auto* image = widgets::require<widgets::Widget>(item, "Image");
        image->setPicture(icon);
        image->setTouchEnabled(true);
        bindClick(image, [this, package, icon] { onIconTouched(package, icon); });
        auto* label = widgets::require<widgets::Widget>(item, "label");
        auto* remove = widgets::require<widgets::Widget>(item, "Image_1");
        remove->setVisible(false);
        label->setVisible(isInstalled(package));
        if (isInstalled(package)) {
            remove->setTouchEnabled(true);
            // The item holds the very button that is tapped, so the pointer is valid when the
            // handler runs.
            bindClick(remove, [this, package, item] { deleteModule(package, item); });
        }
        // The module played last goes to the front; the rest keep the order of the list.
        if (package == lately)
            _gameItems.insert(_gameItems.begin(), item);
        else
            _gameItems.push_back(item);
    }
    // The list view places its direct children itself, so each item sits centred in a wrapper of
    // its own size: an item of 200x300 is put at (100, 150).
    for (widgets::Widget* item : _gameItems) {
        auto* wrapper = widgets::Widget::create();
        wrapper->setContentSize(item->getContentSize());
        item->setPosition({item->getContentSize().width / 2, item->getContentSize().height / 2});
        item->setAnchorPoint(engine::anchor::kCenter);
        wrapper->addChild(item);
        _gameListView->pushBackCustomItem(wrapper);
    }
}

// An unknown package gives an empty description.
std::string GameHallLayer::getGameInfo(const std::string& gamePackage) const {
    for (const GameInfo& info : _gameInfoTable)
        if (info.package == gamePackage) return info.description;
    return {};
}

// Removes the files and the patches and sets both stored versions to 0. The version of "abc" is
// kept under "abc" itself and the last package version under "last_package_version_abc".
void GameHallLayer::forgetModule(const std::string& package) {
    AutoUpdateWorker::removeFolder(writable("games/" + package));
    AutoUpdateWorker::removeFolder(writable("patch_dir/" + package));
    UserDefault::setInt(package, 0);
    UserDefault::setInt("last_package_version_" + package, 0);
}

// Only the marks on the item are hidden; the icon stays in the row until loadIcons() builds it
// anew.
void GameHallLayer::deleteModule(const std::string& package, widgets::Widget* item) {
    forgetModule(package);
    widgets::require<widgets::Widget>(item, "label")->setVisible(false);
    widgets::require<widgets::Widget>(item, "Image_1")->setVisible(false);
}
