#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "service/Digests.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {

/// The games whose saves the service keeps: that of the baked variant and those of the modules that its hall offers.
/// Any other name would let one account open as many sets of slots as it likes.
bool servesPackage(const Call& call, const std::string& package) {
    if (package.empty()) return false;
    std::error_code missing;
    for (const auto& folder : std::filesystem::directory_iterator(call.config.resources / "modules", missing))
        if (folder.is_directory() && folder.path().filename() == package) return true;
    std::optional<std::string> text = readFile(call.config.resources / "GameResources" / "function.txt");
    if (!text) return false;
    if (const auto& decrypt = call.config.secrets.decrypt; decrypt) text = decrypt(*text).value_or(*text);
    const Json features = parseJson(*text);
    return features.is_object() && features.value("PackageName", Json()) == package;
}

namespace {

constexpr int kSaveAndLoad = 4;
constexpr int64_t kMillisPerSecond = 1000;
/// The older protocol names no slot.
constexpr const char* kSingleSave = "single";
constexpr const char* kNotServed = "This game keeps no cloud saves here.";

/// The code covers the form from the game token up to the first field that is not signed.
Account checkedAccount(const Call& call) {
    const size_t start = ("&" + call.body).find("&gameToken=");
    size_t end = call.body.npos;
    for (const char* unsignedField : {"&playerToken=", "&saveFile=", "&validateCode="})
        end = std::min(end, call.body.find(unsignedField, start));
    if (end == call.body.npos) throw Refusal(kForbidden, "no validateCode");
    call.checkCode(call.body.substr(start, end - start), Call::Salt::Kq);
    return call.account();
}

/// What the account keeps of the form's game under that name, to read: nothing of a game that it never saved.
const Json& kept(const Call& call, const Account& account, const Record& record) {
    static const Json none = Json::object();
    const Json& kind = recordOf(account, record);
    const auto package = kind.find(call.field("gamePackage"));
    return package != kind.end() && package->is_object() ? *package : none;
}

/// The same, to change; the caller has made sure that the service serves the game.
RecordEntry keptToChange(const Call& call, Account account, const Record& record) {
    RecordEntry section = recordToChange(account, record)[call.field("gamePackage")];
    if (!section->is_object()) section = Json::object();
    return section;
}

/// Saves kept before the service told its games apart stay readable.
bool readable(const Call& call, const Json& saves) {
    return !saves.empty() || servesPackage(call, call.field("gamePackage"));
}

const Json& savesOf(const Call& call, const Account& account) {
    return kept(call, account, kCloudSaves);
}

/// Which file holds each slot's save. Each upload has a file of its own, which the account names from the commit of
/// its row on: a refused call leaves both the row and the file that it names.
const Json& filesOf(const Call& call, const Account& account) {
    return kept(call, account, kCloudSaveFiles);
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
std::string fileOf(const Call& call, const Account& account, const std::string& slot) {
    const Json& named = filesOf(call, account).value(slot, Json());
    return named.is_string() ? named.get<std::string>() : blobKey(call, slot);
}

Json refused(const std::string& message) {
    return {{"code", -1}, {"message", message}};
}

/// The same, marked `"final": true`: what the same copy meets however often it is sent, on which the game lets go of
/// the copy that waited. A copy damaged on its way may come whole the next time, and is refused without the mark.
Json refusedForGood(const std::string& message) {
    Json refusal = refused(message);
    refusal["final"] = true;
    return refusal;
}

Json summaryOf(const Call& call) {
    Json summary;
    for (const char* name : {"sceneName", "eventName", "battleName", "chapterName"}) summary[name] = call.field(name);
    for (const char* name : {"index", "lv", "gameState", "curRound"}) summary[name] = call.number(name);
    return summary;
}

/// A game that the service does not serve gets no store to save into, unless the account kept saves of it before.
Reply permission(Call& call) {
    const Account& account = checkedAccount(call);
    if (!readable(call, savesOf(call, account))) return refused(kNotServed);
    return Json{{"code", 1},
                {"V2", heldRecord(account, kCloudSlots) != false},
                {"permission", numberRecordOf(account, kCloudPermission, kSaveAndLoad)}};
}

/// When the save was made, as the game reads it from the file's own bytes: milliseconds since 1970, up to the end of
/// the year 9999. None (0) from a game that could not tell.
constexpr int64_t kLatestSaveTime = 253'402'300'799'999;
/// The answer to a copy of a save older than the one that the slot keeps, which it sends back.
constexpr int kLaterSaveKept = 2;

int64_t savedAtOf(const Call& call) {
    return call.fields.contains("saveTime") ? call.count("saveTime", 0, kLatestSaveTime) : 0;
}

Reply upload(Call& call) {
    Account account = checkedAccount(call);
    const std::string slot = slotOf(call);
    if (!servesPackage(call, call.field("gamePackage"))) return refusedForGood(kNotServed);
    if (call.field("saveFile").empty()) return refusedForGood("The save is empty.");
    const Json& kept = savesOf(call, account).value(slot, Json::object());
    if (kept.value("ban", false)) return refusedForGood("This save is banned.");
    if (call.fields.contains("fileMd5") &&
        call.md5Of(call.config.secrets.kqMd5Salt, "saveFile") != call.field("fileMd5"))
        return refused("The save was damaged on its way.");
    Json record = summaryOf(call);
    // Devices of one account come back in any order, each with the saves that it made meanwhile: the slot keeps the
    // latest save, by the time that the save was made, not by the time that its copy arrives. A save of the same
    // second takes the place of the one kept, as a device saving twice in a second means it to.
    const int64_t savedAt = savedAtOf(call);
    if (savedAt > 0 && kept.value("saveTime", int64_t{0}) > savedAt)
        return Json{{"code", kLaterSaveKept},
                    {"message", "A later save of this slot is kept."},
                    {"final", true},
                    {"data", kept}};

    record.update(Json{{"id", slot},
                       {"qvid", call.field("qvid")},
                       {"fileMd5", call.field("fileMd5")},
                       {"ban", false},
                       {"time", call.now()},
                       {"updateTime", call.now() * kMillisPerSecond}});
    if (savedAt > 0) record["saveTime"] = savedAt;
    const std::string file = blobKey(call, slot) + "/" + call.sha256Of("saveFile");
    if (!call.store.putBlobAtCommit(file, call.field("saveFile"), fileOf(call, account, slot)))
        throw Refusal(kServerError, "cannot store the file");
    keptToChange(call, account, kCloudSaveFiles)[slot] = file;
    RecordEntry saves = keptToChange(call, account, kCloudSaves);
    saves[slot] = std::move(record);
    return Json{{"code", 1}, {"data", saves[slot]}};
}

Reply listSlots(Call& call) {
    const Json& saves = savesOf(call, checkedAccount(call));
    if (!readable(call, saves)) return refused(kNotServed);
    Json list = Json::array();
    for (const auto& save : saves.items())
        if (save.key() != kSingleSave) list.push_back(save.value());
    return Json{{"code", 1}, {"data", {{"cloudList", list}}}};
}

/// An account with no save is described as level 0, "Nothing uploaded yet", made at no time. The game's panel opens
/// only on a described save, and so does its first upload: it offers this one to load too, and a load is refused with
/// the word that there is no such save, which it shows.
Reply describeSingleSave(Call& call) {
    const Json& saves = savesOf(call, checkedAccount(call));
    if (!readable(call, saves)) return refused(kNotServed);
    const Json nothing{{"sceneName", "Nothing uploaded yet"}, {"eventName", ""}, {"lv", 0}, {"time", 0}};
    return Json{{"code", 1}, {"info", saves.value(kSingleSave, nothing)}};
}

Reply download(Call& call) {
    const Account& account = checkedAccount(call);
    const std::string slot = slotOf(call);
    auto file = savesOf(call, account).contains(slot) ? call.store.openBlob(fileOf(call, account, slot)) : nullptr;
    if (!file) throw Refusal(kBadRequest, "There is no such cloud save.");
    // As a web form's decoder leaves it.
    Reply reply =
        Reply::fromFile(std::move(file), [](char* bytes, size_t size) { std::replace(bytes, bytes + size, '+', ' '); });
    // The upload was checked by its digest, which is kept: a copy that no longer fits it is damaged. It is read
    // through once the call no longer holds the service.
    reply.md5 = savesOf(call, account).at(slot).value("fileMd5", "");
    reply.md5Salt = call.config.secrets.kqMd5Salt;
    return reply;
}

/// A world-boss fight sends its replay and then the game as it stood before it. Nothing reads them back here, and
/// each fight has an id of its own: an account keeps the files of its latest fights, the oldest file going first.
constexpr int64_t kFightSave = 1, kFightReplay = 2;
constexpr size_t kFightFilesKept = 20;

Reply uploadWarVideo(Call& call) {
    Account account = checkedAccount(call);
    if (!servesPackage(call, call.field("gamePackage"))) return refused(kNotServed);
    const int64_t type = call.count("type", kFightSave, kFightReplay);
    const std::string id = call.key("id"), bytes = call.field("saveFile");
    RecordEntry kept = recordToChange(account, kFightFiles)[call.field("gamePackage")];
    Json files = kept->is_array() ? *kept : Json::array();
    const auto same = std::ranges::find_if(
        files, [&](const Json& kept) { return kept.value("id", Json()) == id && kept.value("type", Json()) == type; });
    std::string replaced;
    if (same != files.end() || files.size() >= kFightFilesKept) {
        const auto gone = same != files.end() ? same : files.begin();
        replaced = gone->value("file", std::string());
        files.erase(gone);
    }
    const std::string file = blobKey(call, "war/" + id + "/" + std::to_string(type)) + "/" + call.sha256Of("saveFile");
    if (!call.store.putBlobAtCommit(file, bytes, replaced)) throw Refusal(kServerError, "cannot store the file");
    files.push_back({{"id", id}, {"type", type}, {"file", file}});
    kept = std::move(files);
    return Json{{"code", 1}};
}

/// The hexadecimal digits of a SHA-256, by which each upload's file is named.
constexpr size_t kDigestLength = 64;

/// What Base64 text is made of, and the blanks that a decoder passes over at its ends.
constexpr const char* kBase64Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr const char* kBlanks = " \t\r\n";

// The save server.

Json notServedFile() {
    return {{"status", -1}, {"message", kNotServed}};
}

/// The file that a named save lies in, by its name: each upload has a file of its own, as a cloud save does, which the
/// account names from the commit of its row on. Files from before lie under the name alone.
std::string namedFileOf(const Call& call, const Account& account, const std::string& name) {
    const Json named = recordOf(account, kNamedSaveFiles).value(name, Json());
    return named.is_string() ? named.get<std::string>() : "savefile/" + call.token() + "/" + name;
}

Reply uploadNamedFile(Call& call) {
    if (!servesPackage(call, call.field("gamePackage"))) return notServedFile();
    // Every field is read before anything is kept, so that one that is refused leaves the stored file as it was.
    Json summary = summaryOf(call);
    const std::string name = md5(blobKey(call, slotOf(call))) + ".sav", bytes = call.field("saveFile");
    // The game sends the file as Base64: anything else would come back as no save at all.
    const size_t first = bytes.find_first_not_of(kBlanks), last = bytes.find_last_not_of(kBlanks);
    if (first == bytes.npos || bytes.substr(first, last - first + 1).find_first_not_of(kBase64Letters) != bytes.npos)
        throw BadInput("\"saveFile\" is no Base64 text");
    Account account = call.account();
    const std::string file = "savefile/" + call.token() + "/" + name + "/" + call.sha256Of("saveFile");
    if (!call.store.putBlobAtCommit(file, bytes, namedFileOf(call, account, name)))
        throw Refusal(kServerError, "cannot store the file");
    recordToChange(account, kNamedSaveFiles)[name] = file;
    summary.update(Json{{"saveFile", name}, {"time", call.now() * kMillisPerSecond}});
    keptToChange(call, account, kSaveFiles)[name] = std::move(summary);
    return Json{{"status", 0}};
}

Reply listNamedFiles(Call& call) {
    const Json& files = kept(call, call.account(), kSaveFiles);
    if (!readable(call, files)) return notServedFile();
    Json list = Json::array();
    for (const Json& file : files) list.push_back(file);
    return Json{{"status", 0}, {"data", list}};
}

Reply downloadNamedFile(Call& call) {
    const std::string key = namedFileOf(call, call.account(), call.path.substr(call.path.rfind('/') + 1));
    std::shared_ptr<std::FILE> file = call.store.openBlob(key);
    if (!file) throw Refusal(kNotFound, "no such file");
    Reply reply = Reply::fromBase64File(std::move(file));
    // As a cloud copy is: each upload's file is named by the digest of its text, which it must still fit. Files from
    // before, under the name alone, go out as they are.
    const std::string digest = key.substr(key.rfind('/') + 1);
    if (digest.size() == kDigestLength && digest.find_first_not_of("0123456789abcdef") == digest.npos)
        reply.sha256 = digest;
    return reply;
}

}  // namespace

void addCloudSaves(Routes& routes) {
    routes.add(RouteKind::GamesOwn, "/cloudsave/getpermission", permission);
    // A copy beyond the account's share meets the share however often it goes; the next save of the slot is another.
    routes.add(RouteKind::Players, "/cloudsave/upload", wordedAs(upload, refusedForGood));
    routes.add(RouteKind::Players, "/cloudsave/uploadNotCheck", wordedAs(upload, refusedForGood));
    routes.add(RouteKind::GamesOwn, "/cloudsave/getCloud", listSlots);
    routes.add(RouteKind::GamesOwn, "/cloudsave/getsavefileinfo", describeSingleSave);
    routes.add(RouteKind::Players, "/cloudsave/download", download);
    routes.add(RouteKind::Players, "/cloudsave/uploadWarVideo", wordedAs(uploadWarVideo, refused));
    routes.addSigned(RouteKind::Players, "/uploadsavefile",
                     wordedAs(uploadNamedFile, [](const std::string& message) -> Json {
                         return {{"status", -1}, {"message", message}};
                     }));
    routes.addSigned(RouteKind::GamesOwn, "/getsavefilelist", listNamedFiles);
    routes.addSigned(RouteKind::Players, "/downloadsavefile/", downloadNamedFile);
}

}  // namespace service
