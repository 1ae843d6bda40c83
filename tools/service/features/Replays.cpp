#include <openssl/evp.h>

#include <algorithm>

#include "service/Digests.h"
#include "service/Routes.h"

namespace service {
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

Reply upload(Call& call) {
    Json entry = call.json();
    if (!entry.is_null() && !entry.is_object()) throw BadInput("the replay's details are no JSON object");
    const std::string name = md5(call.field("replayFile")) + ".rpl";
    entry.update({{"replayFile", name},
                  {"gamePlayerName", call.account().value("name", "Visitor")},
                  {"grade", 1},
                  {"viewers", 0},
                  {"time", call.now()}});
    if (!call.store.putBlob("replay/" + name, fromBase64(call.field("replayFile"))))
        throw Refusal(kServerError, "cannot keep the replay");
    call.store.entry("replays", name) = entry;
    return Json{{"status", 0}};
}

Reply list(Call& call) {
    const Json asked = call.json();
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
    const auto bytes = call.store.blob("replay/" + name);
    if (!bytes) throw Refusal(kNotFound, "no such replay");
    Json& entry = call.store.entry("replays", name);
    entry["viewers"] = entry.value("viewers", 0) + 1;
    return Reply::bytes(*bytes);
}

}  // namespace

void addReplays(Routes& routes) {
    routes.addSigned("/uploadreplay", upload);
    routes.addSigned("/getreplaylist", list);
    routes.addSigned(std::string(kFilePath), download);
}

}  // namespace service
