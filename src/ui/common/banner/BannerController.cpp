/*
 * Draws a random banner from a stored list, shows it, and merges the server's replies into that
 * list. `init` builds the hidden layer, reads the saved list and then asks the server. Each
 * showing lowers the banner's remaining count and saves the list, so the count outlasts the
 * program's run. Banners are matched by id throughout.
 */
#include "ui/common/banner/BannerController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/JavaBridge.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Random.h"
#include "platform/widgets/Button.h"
#include "ui/common/ScreenTools.h"

using banner::QVGEBannerInfo;
using nlohmann::json;

namespace {

constexpr float kSideRoom = 80, kLargestShareOfHeight = 2.f / 3;

}  // namespace

BannerController* BannerController::getInstance() {
    return singleNode<BannerController>();
}

bool BannerController::init() {
    const std::string cross = ChessFile::getResourcePath("banner_close.png", false, kGlobalResource);
    // The controller holds a reference to the layer, which in turn owns the two buttons kept as
    // plain pointers.
    _bannerLayer = engine::Layer::create();
    _bannerLayer->setVisible(false);
    _bannerLayer->addChild(_bannerBtn = widgets::Button::create(), 0, "banner");
    _bannerLayer->addChild(_closeBtn = widgets::Button::create(cross, cross), 0, "banner_close");
    bindSilentClick(_bannerBtn, [this] { _bannerBtnOnClick(); });
    bindSilentClick(_closeBtn, [this] { show(false); });
    addToRunningScene(_bannerLayer, 0);

    // The saved list has to be read before a reply is merged, so that known banners keep their
    // remaining showings.
    decodeLocalBannerInfo();
    downloadBannerInfo();
    return true;
}

void BannerController::show(bool visible) {
    // Hiding never reaches `getRandomBanner`, so it uses up no showing.
    _bannerLayer->setVisible(visible && getRandomBanner());
}

bool BannerController::getRandomBanner() {
    if (_bannerList.empty()) return false;
    // Whatever comes of this showing, the list is fresh for the next.
    downloadBannerInfo();

    // The filter works on a copy. A banner with no showings left has to stay in `_bannerList`, or
    // the next reply would add it as new with its full count.
    std::vector<QVGEBannerInfo> candidates = _bannerList;
    std::erase_if(candidates, [](const QVGEBannerInfo& info) {
        return info.leftShowTimes < 1 || canOpenURL(info.iOSPackageInstall);
    });
    if (candidates.empty() || _isHidden) return false;
    const auto drawn = static_cast<size_t>(static_cast<float>(candidates.size()) * engine::Random::unit());
    // The limit matters when the random number is 1: with three candidates 0.5 picks index 1,
    // while 1 would give index 3, which is cut to 2.
    _curBanner = candidates[std::min(drawn, candidates.size() - 1)];
    // A banner whose picture has not arrived is not shown and loses no showing.
    if (!engine::FileUtils::isFileExist(imagePath(_curBanner.id))) return false;

    placeBanner(imagePath(_curBanner.id));
    // `_curBanner` is a copy, so the count is lowered in the list, which is what gets saved.
    for (QVGEBannerInfo& info : _bannerList) {
        if (info.id == _curBanner.id) --info.leftShowTimes;
    }
    saveBannerInfo();
    return true;
}

void BannerController::placeBanner(const std::string& picture) {
    _bannerBtn->loadTextures(picture, picture);
    const engine::Size screen = visibleSize(), natural = _bannerBtn->getContentSize();
    const engine::Size room(screen.width - kSideRoom, screen.height * kLargestShareOfHeight);
    // On a screen of 1280 by 720 the room is 1200 by 480, so a picture of 1600 by 480 gets the
    // scale 0.75 and measures 1200 by 360.
    if (natural.width > room.width || natural.height > room.height)
        _bannerBtn->setScale(std::min(room.width / natural.width, room.height / natural.height));

    const engine::Size size = natural * _bannerBtn->getScale();
    // Any position other than `kAtBottom` means the top.
    const bool atBottom = _curBanner.showPosition == QVGEBannerInfo::kAtBottom;
    _bannerLayer->setContentSize(size);
    _bannerLayer->setPosition((screen.width - size.width) / 2, atBottom ? 0 : screen.height - size.height);
    _bannerBtn->setPosition(size.center());
    // Half the cross's size is taken off the upper right corner, so the cross lies just inside the
    // banner.
    _closeBtn->setPosition(engine::Vec2(size.width, size.height) - _closeBtn->getContentSize().center());
}

// A banner without an address closes on a click; one with an address stays up while the browser
// opens.
void BannerController::_bannerBtnOnClick() {
    if (_curBanner.jumpAndroidUrl.empty())
        show(false);
    else
        openBrowserURL(_curBanner.jumpAndroidUrl);
}

void BannerController::downloadBannerInfo() {
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = settings::url(settings::kCommunityHost, "/getbannerinfo");
    request.headers = {"Content-Type: application/json"};
    request.body = js::dump(json{{"gamePackage", statGetDeviceParams(StatDeviceParamType::PackageName)},
                                 {"platform", "android"},
                                 {"version", statGetDeviceParams(StatDeviceParamType::VersionName)}});
    request.tag = "downloadBannerInfo";
    // The reply comes to a plain `this`, which relies on the single controller being kept alive by
    // its slot.
    engine::HttpClient::send(std::move(request),
                             [this](const engine::HttpResponse& response) { onDownLoadBannerInfoFinished(response); });
}

void BannerController::onDownLoadBannerInfoFinished(const engine::HttpResponse& response) {
    json reply;
    if (!response.succeeded() || !js::parse(response.body, reply)) return;
    const json& status = js::member(reply, "status");
    const json& data = js::member(reply, "data");
    // Only a number other than 0 counts as a refusal; a reply without a status goes on to the
    // check of its fields.
    if (status.is_number() && status != 0) return;
    if (js::member(data, "isHidden").is_boolean() && js::member(data, "bannerInfos").is_array()) updateBannerInfo(data);
}

// With 1, 2 and 3 stored and 2, 3 and 4 listed, 1 goes together with its picture, 2 and 3 keep
// their stored records, and 4 is added.
void BannerController::updateBannerInfo(const json& data) {
    _isHidden = js::getBool(data, "isHidden");
    const json& listed = js::getArray(data, "bannerInfos");
    const auto idOf = [](const json& record) { return js::getInt(record, "id"); };
    std::erase_if(_bannerList, [&](const QVGEBannerInfo& info) {
        // An empty reply expires nothing, so the stored banners remain.
        const bool expired = !listed.empty() && std::none_of(listed.begin(), listed.end(), [&](const json& record) {
            return idOf(record) == info.id;
        });
        if (expired) removeExpiredBannerImage(info.id);
        return expired;
    });
    for (const json& record : listed) {
        // The list is counted anew for each record, so an id that comes twice in one reply is
        // added once.
        if (std::ranges::count(_bannerList, idOf(record), &QVGEBannerInfo::id) == 0) addBannerInfo(record, true);
    }
    saveBannerInfo();
}
