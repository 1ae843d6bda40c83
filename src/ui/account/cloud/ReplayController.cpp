/*
 * Talks to the replay service over HTTP and keeps the last fetched list in `model`, which the list
 * view reads by row index. Opening the list asks for its rows, and the reply replaces them and
 * reloads the view if it is still open. A chosen row closes the list, hides the menu bar and
 * fetches its file, which either starts the playback or is dropped from the local cache, with the
 * bar brought back.
 */
#include "ui/account/cloud/ReplayController.h"

#include <nlohmann/json.hpp>

#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "battle/BattleReplay.h"
#include "core/JsonAccess.h"
#include "core/QvUtils.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "net/HttpManager.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/UserDefault.h"
#include "screens/classic/menu/MenuBarController.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/account/cloud/ReplayAssistantController.h"
#include "ui/account/cloud/ReplayUploadController.h"
#include "ui/account/cloud/ReplayView.h"
#include "ui/common/AlertView.h"

using nlohmann::json;

namespace {

// A checkpoint in numeral mode packs two numbers: numeral * 10000 + scene.
constexpr int kScenesPerNumeral = 10000;
constexpr int kPlainMode = 0, kNumeralMode = 1;
constexpr float kListMaxAge = 120;

void alert(const char* key) {
    AlertView::getInstance()->show(LL(key), AlertView::BOX_BG1, 1);
}

std::string versionName() {
    return statGetDeviceParams(StatDeviceParamType::VersionName);
}

// In numeral mode, checkpoint 30012 gives the name of scene 12 with its `#` replaced by 3; a plain
// checkpoint is the scene itself. Another mode gives an empty name.
std::string stageNameOf(const json& entry) {
    const int mode = js::getInt(entry, "mode", kPlainMode);
    const int checkpoint = js::getInt(entry, "checkpoint");
    if (mode == kPlainMode) return qvData->dicGk[checkpoint].gkname;
    if (mode != kNumeralMode) return {};
    return qv_utils::string_replace_first(qvData->dicGk[checkpoint % kScenesPerNumeral].gkname, "#",
                                          std::to_string(checkpoint / kScenesPerNumeral));
}

ReplayConfigData readReplay(const json& entry) {
    return {.headURL = js::getString(entry, "headURL"),
            .gamePlayerName = js::getString(entry, "gamePlayerName"),
            .stageName = stageNameOf(entry),
            .replayFile = js::getString(entry, "replayFile"),
            .grade = js::getInt(entry, "grade"),
            .rounds = js::getInt(entry, "rounds"),
            .viewers = js::getInt(entry, "viewers"),
            .score = js::getInt(entry, "score")};
}

// Also undoes the hiding of the menu bar in `downloadAndShowReplay`; without that, a failed fetch
// would leave the player with no bar.
void reportUnplayable() {
    alert("replay_unplayable");
    MenuBarController::getInstance()->viewShowBar();
    restoreMenuBar();
}

}  // namespace

ReplayController* ReplayController::getInstance() {
    return &engine::immortal<ReplayController>();
}

void ReplayController::show(bool visible, int checkpoint, int mode) {
    if (engine::UserDefault::getBool(versionName() + "_isHideReplay")) return alert("fuwuqiweihuzhong");
    if (!visible) {
        if (ReplayView* view = ReplayView::current()) view->close();
        return;
    }
    listedCheckpoint = checkpoint;
    // Kept for later requests too, so switching the filter or the order stays within this mode.
    listedMode = mode == kAny ? history->var(Var::ReplayMode) : mode;
    // The parent serves one opening; the next one needs `addParent` again or gets null.
    ReplayView::getInstance()->open(std::exchange(parent, nullptr));
    sendHttpGetReplayList(stageFilter, sortType);
}

// `done` hears true for an HTTP OK alone, and false at once when the request could not be posted.
void ReplayController::sendHttpUploadReplay(int checkpoint, int mode, int rounds, const std::string& bytes,
                                            std::function<void(bool)> done) {
    // The replay goes as Base64 because nlohmann::json by default throws when it serializes a
    // string that is not UTF-8.
    const json body{
        {"checkpoint", checkpoint},
        {"gamePackage", funConst->PackageName},
        {"mode", mode},
        {"platform", statGetDeviceParams(StatDeviceParamType::Platform)},
        {"replayFile", engine::base64Encode(bytes)},
        {"replayVersion", replay.getReplayVersion()},
        {"rounds", rounds},
        {"score", modConst->ENABLE_GONGXUN_AS_SCORE ? history->merit_total : history->var(Var::ReportedMerit)},
        {"version", versionName()}};
    const auto onReply = [done](const ServiceReply& reply) { done(reply.code() == HttpManager::kOk); };
    if (!HttpManager::getInstance()->postJson_getprofile("/uploadreplay", body, onReply, HttpManager::kNoCache))
        done(false);
}

void ReplayController::sendHttpGetReplayList(bool currentStageOnly, SortType order) {
    if (currentStageOnly) listedCheckpoint = history->var(Var::StageNumeral) * kScenesPerNumeral + history->game_scene;
    json body{{"gamePackage", funConst->PackageName},
              {"replayVersion", replay.getReplayVersion()},
              {"sortType", static_cast<int>(order)}};
    // The checkpoint is spent on one request, so with the stage filter off the next request names
    // none. The mode stays.
    if (listedCheckpoint != kAny) body["checkpoint"] = std::exchange(listedCheckpoint, kAny);
    if (listedMode != kAny) body["mode"] = listedMode;

    const auto onReply = [this](const ServiceReply& reply) {
        model.clear();
        for (const json& entry : js::getArray(reply.body(), "data")) model.push_back(readReplay(entry));
        if (ReplayView* view = ReplayView::current()) view->reload();
    };
    HttpManager::getInstance()->postJson_getprofile("/getreplaylist", body, onReply, kListMaxAge);
}

void ReplayController::downloadAndShowReplay(int row) {
    // A touch is ignored while another replay is still requested, and so is a row outside the
    // list, which a reply may have shortened meanwhile.
    if (replay.mode == BattleReplay::Mode::Requested || row < 0 || row >= std::ssize(model)) return;
    show(false, kAny, kAny);
    MenuBarController::getInstance()->viewHideBar();
    // A cached file starts at once, so the name comes first.
    ReplayAssistantController::getInstance()->setReplayInfo(model[row].gamePlayerName);
    sendHttpGetReplayFile(model[row].replayFile);
}

void ReplayController::sendHttpGetReplayFile(const std::string& name) {
    // The name comes from the service's list; one that is not plain never becomes part of a path.
    if (!isPlainName(name)) return reportUnplayable();
    const std::string path = "/replayfile/" + percentEncode(name);
    const auto onReply = [path](int code, const char* data, long length) {
        if (code == HttpManager::kOk && replay.startReplay({data, static_cast<size_t>(length)}))
            return ReplayUploadController::getInstance()->show(false, {});
        // The request accepts a cached copy of any age, so an unplayable file left in the cache
        // would fail again on the next try. Once it is deleted, that try has to download it anew.
        HttpManager* http = HttpManager::getInstance();
        http->deleteDataLocalStorage(http->getServerAddress() + path);
        reportUnplayable();
    };
    HttpManager::getInstance()->getData(path, onReply, HttpManager::kAnyAge);
}
