#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "core/SecretFile.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/StatConfig.h"
#include "state/History.h"
#include "state/save/DHistoryParser.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/account/cloud/single/CloudSave.h"
#include "ui/account/saves/BattleClock.h"
#include "ui/account/saves/GameLoader.h"
#include "ui/account/saves/GameSave.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr float kProfileMaxAge = 120;
constexpr int kCloudSlotNumber = 1;

/// What the slot's file holds inside its container.
std::optional<std::string> readSlotBody(int slot) {
    if (StoreManager::getInstance()->useNewStore())
        if (auto body = ChessEncryptReadFile(DHistoryParser::slotFileName(slot, true), true)) return body;
    return ChessEncryptReadFile(DHistoryParser::slotFileName(slot, false), true);
}

}  // namespace

// The name shows on the cloud panel alone; the slots of this device save and load without it. A profile that could not
// be had is told in the service's words or the network's, and read again as the screen or its panel next opens.
void GameSave::getUserName() {
    const auto onReply = [this](const ServiceReply& reply) {
        const nlohmann::json& data = js::member(reply.body(), "data");
        if (reply.code() != HttpManager::kOk || !data.is_object()) {
            nameRead = NameRead::No;
            return online::sayNotGranted(reply);
        }
        playerName = js::getString(data, "gamePlayerName", playerName);
        nameRead = NameRead::Yes;
        if (isShown()) part("view_cloudSave")->getChild("text_name")->setText(playerName);
    };
    // An answer from the cache comes before the post returns. Asked as the start asks it, naming no player, which the
    // service reads as the caller: the start's answer, while it is fresh, names the player without a call, where one
    // that failed told of the network beside the profile at hand.
    nameRead = NameRead::Asking;
    if (HttpManager::getInstance()->postJson_getprofile("/getprofile", {}, onReply, kProfileMaxAge)) return;
    nameRead = NameRead::No;
    // Without a login, which the network kept from the service, no profile can be asked for.
    if (!online::serviceWasReached()) online::sayUnreachable();
}

void GameSave::readNameUnlessRead() {
    if (nameRead == NameRead::No) getUserName();
}

void GameSave::showPage(PopPage page) {
    if (isOpen()) component()->setPage("ctrl_pop", page);
}

void GameSave::loadCloudSave() {
    readNameUnlessRead();
    cloudModel.loadConfig();
    getSaveCloudPermissionAndNotice();
}

void GameSave::getSaveCloudPermissionAndNotice() {
    cloud_save::askPermission(isLoading(), [this](bool allowed, std::optional<int>) {
        if (!allowed) return;
        playPanelSound(true);
        getCloudSaveData();
    });
}

void GameSave::getCloudSaveData() {
    cloud_save::askSaveInfo([this](const Json::Value* info) {
        if (cloudModel.records.empty()) {
            if (isLoading()) GlobalPrompt::showGlobalPrompt(LL("weishangchuanjilu"));
        } else if (info) {
            cloudModel.setRecord(*info);
            loadCloudSaveData();
        }
    });
}

void GameSave::loadCloudSaveData() {
    const CloudFileData* record = cloudModel.find(0);
    SaveItem item{.id = "NO.1", .name = LL("weishiyongjilu")};
    if (record) item = {item.id, "LV." + std::to_string(record->level), record->description(), record->timeText};

    ui::Object* panel = part("view_cloudSave");
    ui::Object* slot = panel->getChild("btn_save");
    setSaveItem(slot, item);
    panel->getChild("text_qvid")->setText(StatConfig::getInstance()->getAccountName());
    panel->getChild("text_name")->setText(playerName);
    bindClick(slot, [this, holdsSave = record != nullptr] { onCloudSlotClicked(holdsSave); });
    showPage(kCloudPanel);
}

void GameSave::onCloudSlotClicked(bool holdsSave) {
    if (isLoading() && !holdsSave) return GlobalPrompt::showGlobalPrompt(LL("weishangchuanjilu"));
    confirmSlot(
        kCloudSlotNumber,
        [this] {
            cloudSaveItemClickEvent();
            show(false);
        },
        holdsSave);
}

void GameSave::cloudSaveItemClickEvent() {
    history->save_busy = false;
    if (isLoading()) {
        battle_clock::settleForLoad();
        downloadCloudSaveFile();
    } else if (const auto container = cloud_save::packRunningGame()) {
        uploadCloudSaveFile(*container);
    }
}

void GameSave::downloadCloudSaveFile() {
    cloud_save::download("downloadCloudSaveFile", false, [this](const std::string& text) {
        saves::replaceGame(saves::readCloudText(text, "the single cloud save"),
                           {.screens = saves::LoadPlan::Screens::SceneOrBigMap, .beforeLeaving = [this] {
                                battle_clock::settleForDownload();
                                show(false);
                            }});
    });
}

void GameSave::uploadCloudSaveFile(std::string_view container) {
    cloud_save::upload(container, [this](const Json::Value& stored) {
        cloudModel.setRecord(stored);
        showPage(kSlotList);
    });
}

void GameSave::getSaveCloudPermission() {
    cloud_save::whenUploadAllowed([this] {
        CommonPopScreen::getInstance()->updateInfoConfirmLayer(
            LL("确定上传此存档记录到云存档吗？此操作会覆盖此前上传的云存档记录。"),
            CommonPopScreen::TYPE_CONFIRM_CANCEL, [this](CommonPopScreen::EventType answer) {
                if (answer == CommonPopScreen::EVENT_CONFIRM) uploadSpecialCloudSaveFile();
            });
    });
}

void GameSave::uploadSpecialCloudSaveFile() {
    const auto body = readSlotBody(selectedSlot + 1);
    if (!body || body->empty()) return GlobalPrompt::showGlobalPrompt(LL("save_unreadable"));
    history->save_busy = false;
    battle_clock::settleForSave();
    cloud_save::uploadWithoutVerify(SecretFile().encryptData(*body),
                                    [this](const Json::Value&) { showPage(kSlotList); });
}
