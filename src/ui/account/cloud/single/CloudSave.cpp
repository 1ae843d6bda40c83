#include "ui/account/cloud/single/CloudSave.h"

#include "app/Localization.h"
#include "battle/BattleReplay.h"
#include "core/DMemoryWriter.h"
#include "core/JsonAccess.h"
#include "core/SecretFile.h"
#include "platform/engine/system/Base64.h"
#include "state/HeldGrants.h"
#include "state/History.h"
#include "state/save/CloudCopy.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "ui/account/cloud/CloudForm.h"
#include "ui/account/saves/BattleClock.h"
#include "ui/common/GlobalPrompt.h"

namespace cloud_save {
namespace {

enum Permission { kSaveOnly = 2, kLoadOnly = 3, kSaveAndLoad = 4 };

bool allows(int permission, bool loading) {
    return permission == kSaveAndLoad || permission == (loading ? kLoadOnly : kSaveOnly);
}

CloudForm permissionForm() {
    return {Endpoint::CloudSavePermission, "getSaveCloudPermission"};
}

/// What the panel says where the account may not use it, as the service's refusal without words.
std::string notAvailable() {
    return LL("该功能暂时无法使用");
}

void sendUpload(CloudForm form, const CloudCopy& copy, Stored done) {
    // The one cloud save is a save that the player loads: once the cloud keeps it, what it holds is had.
    HeldGrants held;
    held.assign(copy.record().grants_held);
    form.addSummary()
        .withFile(engine::base64Encode(copy.bytes()))
        .send([held = std::move(held), done = std::move(done)](const CloudReply& reply) {
            // An upload that came to no word of the service's may have been kept all the same: the player, whose save
            // stays on this device, hears so, and the cloud's records, read again, show which.
            if (!reply.accepted() && !reply.refusedByTheService())
                return GlobalPrompt::showGlobalPrompt(LL("cloud_upload_unheard"));
            if (!reply.accepted()) return reply.sayNotHad();
            written_grants::heldBy(held);
            GlobalPrompt::showGlobalPrompt(LL("shangchuanchenggong"));
            done(js::member(reply.json, "data"));
        });
}

/// The player asked for the upload, and hears why a save that may not go stays on this device.
void sendIfTheAccounts(CloudForm form, std::string_view container, Stored done) {
    const auto copy = CloudCopy::of(std::string(container), "the single cloud save");
    if (!copy) return GlobalPrompt::showGlobalPrompt(LL("save_not_for_this_cloud"));
    sendUpload(std::move(form), *copy, std::move(done));
}

}  // namespace

void askPermission(bool loading, std::function<void(bool, std::optional<int>)> done) {
    permissionForm().send([loading, done = std::move(done)](const CloudReply& reply) {
        // A refusal in the service's words says why: the general word would only stand over them.
        if (!reply.accepted()) {
            reply.sayNotHad(notAvailable());
            return done(false, std::nullopt);
        }
        const int permission = js::getInt(reply.json, "permission");
        const bool allowed = allows(permission, loading);
        if (!allowed) GlobalPrompt::showGlobalPrompt(notAvailable());
        done(allowed, permission);
    });
}

void whenUploadAllowed(std::function<void()> allowed) {
    permissionForm().send([allowed = std::move(allowed)](const CloudReply& reply) {
        if (!reply.accepted()) return reply.sayNotHad(notAvailable());
        if (allows(js::getInt(reply.json, "permission"), false)) allowed();
    });
}

void askSaveInfo(std::function<void(const Json::Value*)> done) {
    CloudForm(Endpoint::CloudSaveFileInfo, "getSaveFileList").send([done = std::move(done)](const CloudReply& reply) {
        if (!reply.accepted()) reply.sayNotHad();
        // An answer of the service, a refusal too, leaves the panel as the records stand.
        if (reply.parsed && reply.transferred) done(reply.accepted() ? &js::member(reply.json, "info") : nullptr);
    });
}

std::optional<std::string> packRunningGame() {
    if (replay.mode == BattleReplay::Mode::Requested || replay.mode == BattleReplay::Mode::Playing) {
        battle_clock::stamp();
        return std::nullopt;
    }
    battle_clock::settleForSave();
    DHistoryParser parser;
    history->getHistory(&parser);
    DMemoryWriter body;
    parser.saveData(&body);
    return SecretFile().encryptData(body.bytes());
}

void upload(std::string_view container, Stored done) {
    sendIfTheAccounts({Endpoint::CloudSaveUpload, "uploadSaveFile", CloudForm::Token::Behind}, container,
                      std::move(done));
}

void uploadWithoutVerify(std::string_view container, Stored done) {
    sendIfTheAccounts({Endpoint::CloudSaveUploadNotCheck, "uploadSaveFile"}, container, std::move(done));
}

void download(std::string tag, bool withDialog, std::function<void(const std::string&)> done) {
    CloudForm(Endpoint::CloudSaveDownload, std::move(tag)).addAccount().download(withDialog, std::move(done));
}

}  // namespace cloud_save
