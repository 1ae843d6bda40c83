#include <algorithm>

#include "service/Digests.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kSaveAndLoad = 4;
constexpr int64_t kMillisPerSecond = 1000;
/// The older protocol names no slot.
constexpr const char* kSingleSave = "single";

/// The code covers the form from the game token up to the first field that is not signed.
Json& checkedAccount(const Call& call) {
    const size_t start = ("&" + call.body).find("&gameToken=");
    size_t end = call.body.npos;
    for (const char* unsignedField : {"&playerToken=", "&saveFile=", "&validateCode="})
        end = std::min(end, call.body.find(unsignedField, start));
    if (end == call.body.npos) throw Refusal(kForbidden, "no validateCode");
    call.checkCode(call.body.substr(start, end - start), Call::Salt::Kq);
    return call.account();
}

Json& packageSection(const Call& call, const char* name) {
    Json& section = checkedAccount(call)[name][call.field("gamePackage")];
    if (section.is_null()) section = Json::object();
    return section;
}

Json& savesOf(const Call& call) {
    return packageSection(call, "cloudSaves");
}

/// Which file holds each slot's save. Each upload has a file of its own, which the account names from the commit of
/// its row on: a refused call leaves both the row and the file that it names.
Json& filesOf(const Call& call) {
    return packageSection(call, "cloudSaveFiles");
}

/// The game keeps a cloud copy of its numbered slots, the automatic save among them, and of nothing else: a slot
/// beyond them would only fill the account.
constexpr int64_t kFirstSlot = 1, kLastSlot = 100;

std::string slotOf(const Call& call) {
    return call.fields.contains("index") ? std::to_string(call.count("index", kFirstSlot, kLastSlot)) : kSingleSave;
}

std::string blobKey(const Call& call, const std::string& name) {
    return "cloudsave/" + call.token() + "/" + call.field("gamePackage") + "/" + name;
}

/// Saves from before each upload had a file of its own lie under the slot's key.
std::string fileOf(const Call& call, const std::string& slot) {
    const Json& named = filesOf(call).value(slot, Json());
    return named.is_string() ? named.get<std::string>() : blobKey(call, slot);
}

void keep(const Call& call, const std::string& key) {
    if (!call.store.putBlob(key, call.field("saveFile"))) throw Refusal(kServerError, "cannot store the file");
}

Json refused(const std::string& message) {
    return {{"code", -1}, {"message", message}};
}

Json summaryOf(const Call& call) {
    Json summary;
    for (const char* name : {"sceneName", "eventName", "battleName", "chapterName"}) summary[name] = call.field(name);
    for (const char* name : {"index", "lv", "gameState", "curRound"}) summary[name] = call.number(name);
    return summary;
}

Reply permission(Call& call) {
    const Json& account = checkedAccount(call);
    return Json{{"code", 1},
                {"V2", account.value("cloudSlots", true)},
                {"permission", account.value("cloudPermission", kSaveAndLoad)}};
}

Reply upload(Call& call) {
    Json& saves = savesOf(call);
    const std::string slot = slotOf(call);
    if (call.field("saveFile").empty()) return refused("The save is empty.");
    if (saves.value(slot, Json::object()).value("ban", false)) return refused("This save is banned.");
    if (call.fields.contains("fileMd5") &&
        md5(call.config.secrets.kqMd5Salt + call.field("saveFile")) != call.field("fileMd5"))
        return refused("The save was damaged on its way.");

    Json record = summaryOf(call);
    record.update(Json{{"id", slot},
                       {"qvid", call.field("qvid")},
                       {"fileMd5", call.field("fileMd5")},
                       {"ban", false},
                       {"time", call.now()},
                       {"updateTime", call.now() * kMillisPerSecond}});
    const std::string file = blobKey(call, slot) + "/" + sha256(call.field("saveFile"));
    if (!call.store.putBlobAtCommit(file, call.field("saveFile"), fileOf(call, slot)))
        throw Refusal(kServerError, "cannot store the file");
    filesOf(call)[slot] = file;
    saves[slot] = std::move(record);
    return Json{{"code", 1}, {"data", saves[slot]}};
}

Reply listSlots(Call& call) {
    Json list = Json::array();
    for (const auto& save : savesOf(call).items())
        if (save.key() != kSingleSave) list.push_back(save.value());
    return Json{{"code", 1}, {"data", {{"cloudList", list}}}};
}

/// An account with no save is described as level 0, which the game does not offer to load.
Reply describeSingleSave(Call& call) {
    const Json nothing{{"sceneName", "Nothing uploaded yet"}, {"eventName", ""}, {"lv", 0}, {"time", call.now()}};
    return Json{{"code", 1}, {"info", savesOf(call).value(kSingleSave, nothing)}};
}

Reply download(Call& call) {
    const std::string slot = slotOf(call);
    auto text = savesOf(call).contains(slot) ? call.store.blob(fileOf(call, slot)) : std::nullopt;
    if (!text) throw Refusal(kBadRequest, "There is no such cloud save.");
    // As a web form's decoder leaves it.
    std::ranges::replace(*text, '+', ' ');
    return Reply::bytes(*text);
}

Reply uploadWarVideo(Call& call) {
    checkedAccount(call);
    keep(call, blobKey(call, "war/" + call.field("id") + "/" + call.field("type")));
    return Json{{"code", 1}};
}

// The save server.

Reply uploadNamedFile(Call& call) {
    Json& files = call.account()["saveFiles"][call.field("gamePackage")];
    const std::string name = md5(blobKey(call, slotOf(call))) + ".sav";
    keep(call, "savefile/" + call.token() + "/" + name);
    files[name] = summaryOf(call);
    files[name].update(Json{{"saveFile", name}, {"time", call.now() * kMillisPerSecond}});
    return Json{{"status", 0}};
}

Reply listNamedFiles(Call& call) {
    Json list = Json::array();
    for (const Json& file : call.account()["saveFiles"][call.field("gamePackage")]) list.push_back(file);
    return Json{{"status", 0}, {"data", list}};
}

Reply downloadNamedFile(Call& call) {
    const auto text = call.store.blob("savefile/" + call.token() + call.path.substr(call.path.rfind('/')));
    if (!text) throw Refusal(kNotFound, "no such file");
    return Reply::bytes(fromBase64(*text));
}

}  // namespace

void addCloudSaves(Routes& routes) {
    routes.add("/cloudsave/getpermission", permission);
    routes.add("/cloudsave/upload", upload);
    routes.add("/cloudsave/uploadNotCheck", upload);
    routes.add("/cloudsave/getCloud", listSlots);
    routes.add("/cloudsave/getsavefileinfo", describeSingleSave);
    routes.add("/cloudsave/download", download);
    routes.add("/cloudsave/uploadWarVideo", uploadWarVideo);
    routes.addSigned("/uploadsavefile", uploadNamedFile);
    routes.addSigned("/getsavefilelist", listNamedFiles);
    routes.addSigned("/downloadsavefile/", downloadNamedFile);
}

}  // namespace service
