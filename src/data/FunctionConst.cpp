#include "data/FunctionConst.h"

#include <cstdio>
#include <cstdlib>

#include "app/JavaBridge.h"
#include "core/BakedGame.h"
#include "core/ChessFile.h"
#include "core/SafeName.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/ConfigKeys.h"
#include "data/EndpointPaths.h"
#include "data/FeatureFile.h"
#include "data/FunctionConstKeys.h"
#include "data/GameHallConst.h"
#include "graphics/ChessViewTool.h"
#include "pay/QDSupport.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/MessageBox.h"
#include "update/GameHallLayer.h"

namespace {

constexpr std::string_view kFromManifest = "fromManifest";
constexpr int kPackagedAppType = 2;

[[noreturn]] void quit(const char* reason) {
    std::fprintf(stderr, "%s\n", reason);
    std::exit(EXIT_FAILURE);
}

bool inGameHall() {
    return gameHallConst && gameHallConst->EnableGameHallMode;
}

}  // namespace

std::optional<feature_file::Folder> feature_file::moduleFolder() {
    if (!inGameHall()) return std::nullopt;
    // The name comes from the server's list of modules.
    const std::string& module = gameHallConst->moduleName;
    if (!isSafeRelativePath(module)) return std::nullopt;
    if (gameHallConst->moduleInGames && !gameHallConst->moduleUpdated) {
        if (qvData->hallModuleFromPackage) return Folder{"/GameResources/" + module + "/", false};
        if (qvData->hallModuleFromWritable) return Folder{"/gamehall/gamehall/" + module + "/", true};
        return std::nullopt;
    }
    return Folder{"/games/" + module + "/", GameHallLayer::getAppType() != kPackagedAppType};
}

std::optional<std::string> feature_file::read() {
    if (!inGameHall()) return ChessDirectReadFile("/function.txt");
    const auto folder = moduleFolder();
    if (!folder) return std::nullopt;
    return ChessDirectReadFile(folder->root + std::string(baked_game::kFeatureFile), folder->writable);
}

std::string feature_file::fault(const std::optional<Folder>& folder) {
    if (!folder) return refusal(std::nullopt);
    const auto text = ChessDirectReadFile(folder->root + std::string(baked_game::kFeatureFile), folder->writable);
    if (const char* why = refusal(text)) return why;
    const std::string lacks = baked_game::lacks(text, [&](const std::string& path) {
        return engine::FileUtils::getFileSize(
                   ChessFile::getResourcePath(folder->root + path, folder->writable, kGameResource)) > 0;
    });
    return lacks.empty() ? std::string() : "the module lacks " + lacks;
}

namespace {

/// These become folders and file names, and the file may have been downloaded.
bool namesStayInside(const Json::Value& keys) {
    for (const char* key : {"GamePath", "OldGamePath", "PackageName"}) {
        const std::string name = js::getString(keys, key);
        if (!name.empty() && !isSafeRelativePath(name)) return false;
    }
    return true;
}

void applyDesignSize(const Json::Value& keys, std::string_view key, int& size) {
    int wanted = 0;
    config::apply(keys, key, wanted);
    if (wanted != 0) size = wanted;
}

std::string testAddress(const EndpointPath& slot) {
    switch (slot.endpoint) {
        case Endpoint::ExchangeItem: return settings::url(settings::kApiTestHost, "/exchangeItem");
        case Endpoint::GetMwWorldBossLb: return settings::url(settings::kRankingTestHost, "/getMwWorldBossLb");
        // The test server does not have these.
        case Endpoint::GetUserDayTaskActivityList:
        case Endpoint::UpdateUserDayTaskScoreReward:
        case Endpoint::UpdateUserDayTaskListReward: return settings::url(settings::kApiHost, slot.path);
        default: return settings::url(settings::kApiTestHost, slot.path);
    }
}

}  // namespace

const char* feature_file::refusal(const std::optional<std::string>& text, Json::Value* keys) {
    Json::Value read;
    Json::Value& out = keys ? *keys : read;
    if (!text) return "function.txt data read error, will exit.";
    if (!js::parse(*text, out)) return "function.txt json parse error, will exit.";
    if (!namesStayInside(out)) return "function.txt names a folder outside the game, will exit.";
    return nullptr;
}

void FunctionConst::initInstance() {
    if (funConst) return;
    FunctionConst& instance = engine::immortal<FunctionConst>();
    funConst = &instance;
    funConst->loadConfig();
    funConst->loadServiceUrl();
}

FunctionConst::FunctionConst() {
    setAddresses(false);
}

void FunctionConst::setAddresses(bool testServer) {
    for (const EndpointPath& slot : kEndpointPaths) {
        serviceUrls[static_cast<int>(slot.endpoint)] =
            testServer ? testAddress(slot) : settings::url(settings::kApiHost, slot.path);
    }
}

bool FunctionConst::usesTestServer() const {
    return TestServer || (inGameHall() && gameHallConst->TestServer);
}

void FunctionConst::loadConfig() {
    Json::Value keys;
    if (const char* why = feature_file::refusal(feature_file::read(), &keys)) quit(why);

    buildId = ChessDirectReadFile("/buildid.txt").value_or("");
    using namespace function_const_keys;
    config::apply(keys, kTexts, *this);
    config::apply(keys, kSwitches, *this);
    config::apply(keys, kIntegers, *this);
    config::apply(keys, kAnalyticsId, ThinkingDataAppId);
    applyDesignSize(keys, kDesignWidth, DESIGN_SCREEN_SIZE_X);
    applyDesignSize(keys, kDesignHeight, DESIGN_SCREEN_SIZE_Y);

    if (UserSource == kFromManifest) UserSource = statGetDeviceParams(StatDeviceParamType::UserSource);
    if (PackageName == kFromManifest) PackageName = statGetDeviceParams(StatDeviceParamType::PackageName);
    if (PackageName == kFromManifest) engine::showMessageBox("strPackageName fromManifest twice is not allowed", "");
    mmChannelId = statGetDeviceParams(StatDeviceParamType::MmChannelId);
    channelId = statGetDeviceParams(StatDeviceParamType::ChannelName);
    QDSupport::getInstance()->setChannelName(channelId);

    if (usesTestServer()) setAddresses(true);
}

void FunctionConst::loadServiceUrl() {
    const Json::Value keys = config::parse(ChessDirectReadFile("/ServiceUrl.txt"));
    if (keys.isNull()) return;
    engine::log::info("sdkname = {}", QDSupport::getInstance()->getSdkName());

    const std::string suffix = TestServer ? "_TEST" : "";
    config::apply(keys, "HTTP_ADDR_RECORD_PAY_INFO" + suffix, serviceUrls[static_cast<int>(Endpoint::RecordPayInfo)]);
    config::apply(keys, "HTTP_ADDR_VISTOR_LOGIN_URL" + suffix, serviceUrls[static_cast<int>(Endpoint::VisitorLogin)]);
}

std::string FunctionConst::getChannelId() const {
    const bool paysBySms = EnableMM && (SMSType == 3 || SMSType == 4);
    return paysBySms && !mmChannelId.empty() ? mmChannelId : channelId;
}
