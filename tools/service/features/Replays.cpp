#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "service/Digests.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {

/// In features/CloudSaves.cpp: whether the service serves the game of that package.
bool servesPackage(const Call& call, const std::string& package);

namespace {

constexpr std::string_view kFilePath = "/replayfile/";
constexpr int kMostWatched = 1;

std::string fromBase64(const std::string& text) {
    std::string bytes(text.size(), '\0');
    const int size =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (size < 3) throw Refusal(kBadRequest, "the replay is no Base64");
    return bytes.substr(0, size - text.ends_with('=') - text.ends_with("=="));
}

/// What the list shows of an upload, as the game sends it; any other member would only fill the list.
constexpr const char* kUploadedMembers[] = {"checkpoint",    "gamePackage", "mode",  "platform",
                                            "replayVersion", "rounds",      "score", "version"};
/// Uploads go on as long as a player wins: each account's latest are listed, the oldest going first. That is many more
/// than the stages of a campaign (the sample has nine) in each of its modes.
constexpr size_t kReplaysKept = 100;

Json entryOf(const Call& call) {
    const Json& sent = call.json();
    if (!sent.is_null() && !sent.is_object()) throw BadInput("the replay's details are no JSON object");
    Json entry = Json::object();
    for (const char* name : kUploadedMembers)
        if (sent.is_object() && sent.contains(name)) entry[name] = sent[name];
    return entry;
}

/// The list of every player keeps the latest uploads, the oldest going first: an account's own list of names keeps its
/// file until a new one of its own takes its place.
void makeRoomInList(Call& call, const std::string& name) {
    const Json& listed = call.store.peek("replays");
    if (!listed.is_object() || listed.size() < Shares::sharedList("replays")->mostEntries || listed.contains(name))
        return;
    std::string oldest;
    int64_t oldestTime = INT64_MAX;
    for (auto entry = listed.begin(); entry != listed.end(); ++entry)
        if (const int64_t time = entry->is_object() ? entry->value("time", int64_t{0}) : 0; time < oldestTime)
            std::tie(oldest, oldestTime) = std::pair(entry.key(), time);
    call.store.dropEntry("replays", oldest);
}

/// The name of the account's oldest replay when a new one must take its place; empty while there is room.
std::string makeRoom(Call& call, RecordEntry names) {
    if (names->size() < kReplaysKept) return {};
    const std::string oldest = names->front().is_string() ? names->front().get<std::string>() : std::string();
    names.erase(size_t{0});
    call.store.dropEntry("replays", oldest);
    return oldest;
}

Reply upload(Call& call) {
    Json entry = entryOf(call);
    if (!servesPackage(call, call.field("gamePackage"))) throw BadInput("this game keeps no replays here");
    const std::string bytes = fromBase64(call.field("replayFile"));
    // Named after the uploader as well, so that no other account's upload of the same bytes takes its place.
    const std::string name = md5(call.token() + "/" + call.field("replayFile")) + ".rpl";
    Account account = call.account();
    RecordEntry names = listRecordToChange(account, kReplays);
    const auto before = std::ranges::find(*names, Json(name));
    const bool again = before != names->end();
    if (again) names.erase(static_cast<size_t>(before - names->begin()));
    const std::string replaced = makeRoom(call, names);
    if (!again && !call.store.putBlobAtCommit("replay/" + name, bytes, replaced.empty() ? "" : "replay/" + replaced))
        throw Refusal(kServerError, "cannot keep the replay");
    entry.update({{"replayFile", name},
                  {"gamePlayerName", textRecordOf(account, kName, "Visitor")},
                  {"grade", 1},
                  {"viewers", 0},
                  {"time", call.now()},
                  {"fileSha256", sha256(bytes)}});
    makeRoomInList(call, name);
    call.store.entry("replays", name) = entry;
    names.push_back(name);
    return Json{{"status", 0}};
}

Reply list(Call& call) {
    const Json& asked = call.json();
    std::vector<Json> found;
    for (const Json& entry : call.store.peek("replays")) {
        const auto fits = [&](const char* key) {
            return !asked.contains(key) || asked[key] == entry.value(key, Json());
        };
        if (fits("gamePackage") && fits("replayVersion") && fits("checkpoint") && fits("mode")) found.push_back(entry);
    }
    const char* order = call.number("sortType") == kMostWatched ? "viewers" : "time";
    std::stable_sort(found.begin(), found.end(),
                     [order](const Json& a, const Json& b) { return a.at(order) > b.at(order); });
    return Json{{"status", 0}, {"data", found}};
}

Reply download(Call& call) {
    const std::string name = call.path.substr(kFilePath.size());
    auto file = call.store.peekEntry("replays", name).is_object() ? call.store.openBlob("replay/" + name) : nullptr;
    if (!file) throw Refusal(kNotFound, "no such replay");
    Json& entry = call.store.entry("replays", name);
    entry["viewers"] = entry.value("viewers", 0) + 1;
    // As a cloud copy is: one that no longer fits the digest of its upload is answered as damaged. Those kept before
    // the digest was go out as they are.
    Reply reply = Reply::fromFile(std::move(file));
    reply.sha256 = entry.value("fileSha256", "");
    reply.kept = "replay";
    return reply;
}

}  // namespace

void addReplays(Routes& routes) {
    routes.addSigned(RouteKind::Players, "/uploadreplay", wordedAs(upload, [](const std::string& message) -> Json {
                         return {{"status", -1}, {"message", message}};
                     }));
    routes.addSigned(RouteKind::GamesOwn, "/getreplaylist", list);
    routes.addSigned(RouteKind::GamesOwn, std::string(kFilePath), download);
}

}  // namespace service
