#include "ui/account/cloud/StoreManager.h"

#include "app/Localization.h"
#include "core/ChessFile.h"
#include "core/ChessMD5.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "state/save/CheckedSave.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "ui/account/cloud/CloudForm.h"
#include "ui/account/cloud/StoreLoadController.h"
#include "ui/account/saves/BattleClock.h"
#include "ui/account/saves/GameLoader.h"
#include "ui/activities/ActivityTaskData.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"

namespace {

using Token = CloudForm::Token;

constexpr int64_t kMillisPerSecond = 1000;

void showNoNetwork() {
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("meiyouwangluo"), CommonPopScreen::TYPE_CONFIRM);
}

}  // namespace

StoreManager* StoreManager::getInstance() {
    return &engine::immortal<StoreManager>();
}

void StoreManager::getPermission(std::function<void(bool)> done) {
    CloudForm(Endpoint::CloudSavePermission, "getSaveCloudPermission", Token::BothEnds)
        .send([this, done = std::move(done)](const CloudReply& reply) {
            if (!reply.transferred) return showNoNetwork();
            if (!reply.accepted()) return;
            model_.setPermission(js::getBool(reply.json, "V2"));
            if (done) done(true);
        });
}

bool StoreManager::storePermission(PERMISSION_TYPE type) const {
    return type == PERMISSION_UPLOAD ? model_.uploadStorePermission()
                                     : type == PERMISSION_DOWNLOAD && model_.downloadStorePermission();
}

bool StoreManager::refuseBanned(int slot) const {
    if (isBan(slot)) GlobalPrompt::showGlobalPrompt(LL("nindecundangyibeifengjin"));
    return isBan(slot);
}

void StoreManager::uploadStore(int slot, std::string_view bytes, std::function<void(bool)> /*done*/) {
    if (refuseBanned(slot)) return;
    std::string text = engine::base64Encode(bytes);
    const std::string digest = ChessMD5::ToKqMD5(text);
    if (digest == getStoreData(slot).fileMd5) return;

    CloudForm(Endpoint::CloudSaveUpload, "uploadSaveFile", Token::Behind)
        .addSummary()
        .add("index", slot)
        .add("battleName", history->battle_name)
        .add("chapterName", history->chapter_name)
        .add("gameState", static_cast<int>(history->game_state))
        .add("curRound", history->GetCurRound())
        .add("fileMd5", digest)
        .add("fileType", "base64")
        .add("fileSize", std::ssize(bytes))
        .add("saveFileToken", qvData->loadedSaveToken)
        .withFile(std::move(text))
        .send([this, slot](const CloudReply& reply) {
            if (reply.accepted()) return model_.addStore(js::member(reply.json, "data"));
            // The player never asked for a copy of the automatic save, and cannot load one.
            if (slot >= SaveSlot::Auto) return;
            if (reply.transferred)
                GlobalPrompt::showGlobalPrompt(LL("save_upload_refused"));
            else
                showNoNetwork();
        });
}

void StoreManager::uploadRunningGame(int slot) {
    DHistoryParser parser;
    history->getHistory(&parser);
    if (const auto bytes = parser.encryptData()) uploadStore(slot, *bytes);
}

void StoreManager::uploadStoreData(const std::string& text, int type, std::function<void(bool)> done) {
    CloudForm(Endpoint::UploadWarVideo, "", Token::Absent)
        .add("id", history->world_boss_server_id)
        .add("type", type)
        .withFile(text)
        .send([done = std::move(done)](const CloudReply& reply) {
            engine::log::info("uploadStoreData response url: {}  ", online::addressOf(Endpoint::UploadWarVideo));
            if (!reply.transferred) return;
            engine::log::info("uploadStoreData response json is: {}", js::dump(reply.json));
            if (reply.accepted() && done) done(true);
        });
}

void StoreManager::downloadStoreListFormServer(std::function<void(int, const Json::Value&)> done) {
    CloudForm(Endpoint::CloudSaveGetCloud, "getCloud", Token::Behind)
        .send([this, done = std::move(done)](const CloudReply& reply) {
            if (!reply.transferred) return showNoNetwork();
            if (!reply.accepted()) return;
            model_.clear();
            for (const Json::Value& record : js::getArray(js::member(reply.json, "data"), "cloudList"))
                model_.addStore(record);
            if (done) done(js::getInt(reply.json, "code"), reply.json);
        });
}

void StoreManager::downloadStoreFileFormServer(int slot) {
    if (refuseBanned(slot)) return;
    CloudForm(Endpoint::CloudSaveDownload, "downLoadSaveFile").addAccount().add("index", slot).download(true, loadFile);
}

void StoreManager::loadFile(const std::string& base64) {
    const auto leave = [] {
        battle_clock::settleForDownload();
        StoreLoadController::getInstance()->show(false);
    };
    if (saves::replaceGame(saves::readCloudText(base64),
                           {.screens = saves::LoadPlan::Screens::SceneOrBigMap, .beforeLeaving = leave}))
        ActivityTaskData().updateLoginToServer();
}

bool StoreManager::compareLocalHistory(int slot) const {
    if (!useNewStore() || !isCloud(slot)) return false;
    const auto bytes = ChessDirectReadFile(DHistoryParser::slotFileName(slot, true), true);
    return bytes && ChessMD5::ToKqMD5(engine::base64Encode(*bytes)) == getStoreData(slot).fileMd5;
}

bool StoreManager::deviceCopyIsNewer(int slot) const {
    if (!isCloud(slot) || compareLocalHistory(slot)) return false;
    const auto save = CheckedSave::fromSlot(slot);
    if (!save) return false;
    const int64_t savedAt = StringFormatToDatetime(save->record().store_time_new, "%4d%2d%2d%2d%2d%2d");
    return savedAt > 0 && savedAt >= getStoreData(slot).updateTime / kMillisPerSecond;
}

void StoreManager::uploadDeviceCopy(int slot) {
    if (const auto bytes = ChessDirectReadFile(DHistoryParser::slotFileName(slot, true), true))
        uploadStore(slot, *bytes);
}
