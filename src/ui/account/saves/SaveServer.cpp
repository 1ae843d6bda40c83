/*
 * Lists the save server's files, sends it a save with a summary of the running game, and fetches a
 * file to load. Listing and upload share post, which adds the package name, while the download is
 * a get whose bytes go straight to replaceGame. Each request names the save server's host and does
 * without the cache.
 */
#include "ui/account/saves/SaveServer.h"

#include <nlohmann/json.hpp>

#include "core/SafeName.h"
#include "core/Settings.h"
#include "data/FunctionConst.h"
#include "net/HttpManager.h"
#include "platform/engine/system/Base64.h"
#include "state/History.h"
#include "ui/account/saves/GameLoader.h"

namespace save_server {
namespace {

// Takes the body by value to add a key to it; it must be a JSON object, as a string key on an
// array throws.
void post(const std::string& path, nlohmann::json body, HttpManager::JsonCallback callback) {
    body["gamePackage"] = funConst->PackageName;
    HttpManager::getInstance()->postJson_getprofile(path, body, std::move(callback), HttpManager::kNoCache,
                                                    settings::get(settings::kSaveListHost));
}

}  // namespace

void getSaveFileList(std::function<void(const nlohmann::json&)> done) {
    post("/getsavefilelist", nlohmann::json::object(), [done = std::move(done)](const ServiceReply& reply) {
        if (reply.code() == HttpManager::kOk) done(reply.body());
    });
}

// The bytes are encoded before this returns, so the view need not outlive the call. JSON cannot
// carry raw bytes, and Base64 makes 4 characters of 3.
void uploadSaveFile(int index, std::string_view bytes, Done done) {
    post("/uploadsavefile",
         {{"index", index},
          {"lv", history->main_level},
          {"battleName", history->battle_name},
          {"chapterName", history->chapter_name},
          {"eventName", history->event_name},
          {"sceneName", history->scene_name},
          {"gameState", static_cast<int>(history->game_state)},
          {"curRound", history->GetCurRound()},
          {"saveFile", engine::base64Encode(bytes)}},
         [done = std::move(done)](const ServiceReply& reply) { done(reply.code() == HttpManager::kOk); });
}

void downLoadSaveFile(const std::string& name, Done done) {
    // The name becomes part of the request path. A refused one calls back at once, before this
    // function returns.
    if (!isPlainName(name)) return done(false);
    const auto onReply = [name, done = std::move(done)](int code, const char* data, long length) {
        // A length below 1 would turn into a huge size in the cast below. A file of 100 bytes
        // arrives with length 101.
        if (code != HttpManager::kOk || length < 1) return done(false);
        // The length counts the zero that follows the bytes.
        const std::string_view bytes(data, static_cast<size_t>(length - 1));
        done(saves::replaceGame(saves::readContainer(bytes, "the save server's file " + name),
                                {.screens = saves::LoadPlan::Screens::LeftToCaller}));
    };
    HttpManager::getInstance()->getData("/downloadsavefile/" + percentEncode(name), onReply, HttpManager::kNoCache,
                                        settings::get(settings::kSaveListHost));
}

}  // namespace save_server
