#include "ui/account/cloud/single/CloudSave.h"

#include "app/Localization.h"
#include "battle/BattleReplay.h"
#include "core/DMemoryWriter.h"
#include "core/JsonAccess.h"
#include "core/SecretFile.h"
#include "platform/engine/system/Base64.h"
#include "state/History.h"
#include "state/save/CloudCopy.h"
#include "state/save/DHistoryParser.h"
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

/// Whether there is an answer to read.
bool reportTransfer(const CloudReply& reply, bool evenUnreadable) {
    const bool notFound = reply.httpCode == CloudForm::kHttpNotFound;
    if (notFound) GlobalPrompt::showGlobalPrompt(LL("meiyouwangluo"));
    if (reply.parsed ? !reply.transferred : evenUnreadable && !notFound)
        GlobalPrompt::showGlobalPrompt(LL("qingqiushibai"));
    return reply.parsed && reply.transferred;
}

void sendUpload(CloudForm form, const CloudCopy& copy, Stored done) {
    form.addSummary()
        .withFile(engine::base64Encode(copy.bytes()))
        .send([done = std::move(done)](const CloudReply& reply) {
            if (!reportTransfer(reply, true)) return;
            if (!reply.accepted()) return GlobalPrompt::showGlobalPrompt(reply.message());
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
        std::optional<int> permission;
        // A refusal in the service's words says why: the general word would only stand over them.
        const bool toldWhy = reportTransfer(reply, false) && !reply.accepted() && !reply.message().empty();
        if (toldWhy) GlobalPrompt::showGlobalPrompt(reply.message());
        if (reply.accepted()) permission = js::getInt(reply.json, "permission");
        const bool allowed = permission && allows(*permission, loading);
        if (!allowed && !toldWhy) GlobalPrompt::showGlobalPrompt("该功能暂时无法使用");
        done(allowed, permission);
    });
}

void whenUploadAllowed(std::function<void()> allowed) {
    permissionForm().send([allowed = std::move(allowed)](const CloudReply& reply) {
        if (reply.accepted() && allows(js::getInt(reply.json, "permission"), false)) allowed();
    });
}

void askSaveInfo(std::function<void(const Json::Value*)> done) {
    CloudForm(Endpoint::CloudSaveFileInfo, "getSaveFileList").send([done = std::move(done)](const CloudReply& reply) {
        if (reportTransfer(reply, true)) done(reply.accepted() ? &js::member(reply.json, "info") : nullptr);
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
