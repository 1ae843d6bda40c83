// The banner list is Base64 of its JSON; a picture is named by Base64 of its banner's id.

#include <nlohmann/json.hpp>

#include "core/DamagedFile.h"
#include "core/JsonAccess.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/Log.h"
#include "ui/common/banner/BannerController.h"

using engine::FileUtils;
using nlohmann::json;

namespace {

constexpr const char* kCacheFile = "bannerInfo.dat";

std::string cachePath() {
    return keptFilePath(kCacheFile);
}

// A failed write is only logged; the callers carry on with what they have in memory.
void store(const std::string& path, std::string_view content) {
    if (!FileUtils::writeFile(path, content)) engine::log::warn("{} was not written", path);
}

}  // namespace

void BannerController::addBannerInfo(json object, bool fromServer) {
    try {
        // A banner from the server starts with all its showings, while a saved one brings its own
        // remaining count. A missing "showTimes" throws here, before anything is added to the
        // list.
        if (fromServer) object["leftShowTimes"] = json(object.at("showTimes"));
        _bannerList.push_back(object.get<banner::QVGEBannerInfo>());
    } catch (const json::exception& error) {
        engine::log::warn("A banner was left out: {}", error.what());
    }
}

// Saving also asks for the pictures that are not on disk yet, so a newly added banner gets its
// picture this way.
void BannerController::saveBannerInfo() const {
    for (const banner::QVGEBannerInfo& info : _bannerList) downloadBannerImage(info.imgUrl, info.id);
    store(cachePath(), engine::base64Encode(js::dump(json{{"data", _bannerList}, {"isHidden", _isHidden}})));
}

void BannerController::decodeLocalBannerInfo() {
    // A list that does not read is the service's to send again, which the next one writes over.
    const auto bytes = engine::base64Decode(readKeptFile(kCacheFile, KeptForm::Plain).text.value_or(""));
    json document;
    // On unreadable content the list stays empty and `_isHidden` keeps its value.
    if (!bytes || !js::parse(std::string(bytes->begin(), bytes->end()), document)) return;
    if (!js::member(document, "isHidden").is_boolean()) return;
    _isHidden = js::getBool(document, "isHidden");
    if (_isHidden) return;
    for (const json& record : js::getArray(document, "data")) addBannerInfo(record, false);
    // Fetches pictures that an earlier run did not get.
    for (const banner::QVGEBannerInfo& info : _bannerList) downloadBannerImage(info.imgUrl, info.id);
}

// Id 12 becomes "MTI=.png". The Base64 of digits never contains a slash, so the name stays a
// single path component.
std::string BannerController::imagePath(int id) {
    return FileUtils::getWritablePath() + engine::base64Encode(std::to_string(id)) + ".png";
}

void BannerController::downloadBannerImage(const std::string& url, int id) {
    // A picture on disk is never fetched again, even if the banner's address has changed.
    if (FileUtils::isFileExist(imagePath(id))) return;
    engine::HttpRequest request;
    request.url = url;
    // Only the id is captured, so the reply does not need the controller. A failed reply writes no
    // file, and a later call tries again.
    engine::HttpClient::send(std::move(request), [id](const engine::HttpResponse& response) {
        if (response.succeeded()) store(imagePath(id), response.body);
    });
}

void BannerController::removeExpiredBannerImage(int id) {
    FileUtils::removeFile(imagePath(id));
}
