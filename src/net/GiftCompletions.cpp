#include "net/GiftCompletions.h"

#include <fmt/format.h>
#include <json/value.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "core/DamagedFile.h"
#include "core/Digest.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/StatConfig.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "ui/common/DamagedFileNotice.h"

namespace gift_completions {
namespace {

constexpr const char* kFile = "gift_completions.json";

struct Kept {
    int giftId = 0;
    /// The SHA-256 of the token of the account that redeemed: the gift is that account's, and the token itself stays
    /// out of the file.
    std::string owner;

    /// What the entry's "check" holds: a byte changed on the device would otherwise read as another gift, or another
    /// account's, and the gift be offered again.
    std::string check() const { return sha256Hex(fmt::format("{}|{}", giftId, owner)); }
};

std::string path() {
    return keptFilePath(kFile);
}

std::string ownerNow() {
    return qvData->playerToken.empty() ? "" : sha256Hex(qvData->playerToken);
}

void store(const std::vector<Kept>& gifts) {
    Json::Value kept(Json::arrayValue);
    for (const Kept& gift : gifts) {
        Json::Value& entry = kept.append(Json::Value());
        entry["giftId"] = gift.giftId;
        entry["owner"] = gift.owner;
        entry["check"] = gift.check();
    }
    if (!engine::FileUtils::writeFile(path(), js::dump(kept))) engine::log::warn("cannot write {}", kFile);
}

/// A file that reads as no list, or that holds an entry whose check fails, goes aside whole, where nothing kept later
/// writes over it, and the player hears of it; the sound entries of the latter stay kept.
std::vector<Kept> load() {
    const KeptFile file = readKeptFile(kFile, KeptForm::Plain);
    if (!file.text && !file.damaged) return {};
    Json::Value kept;
    const bool list = file.text && js::parse(*file.text, kept) && kept.isArray();
    std::vector<Kept> gifts;
    bool damaged = !list;
    for (const Json::Value& entry : list ? kept : Json::Value(Json::arrayValue)) {
        const Kept gift{js::getInt(entry, "giftId"), js::getString(entry, "owner")};
        if (gift.giftId > 0 && js::getString(entry, "check") == gift.check())
            gifts.push_back(gift);
        else
            damaged = true;
    }
    if (damaged) {
        engine::log::warn("{} is damaged: it is kept as {}", kFile, setDamagedFileAside(path()));
        tellOfDamagedFile(kFile, LL("gift_completions_damaged"));
        if (!gifts.empty()) store(gifts);
    }
    return gifts;
}

bool isKept(const std::vector<Kept>& gifts, const Kept& gift) {
    return std::ranges::any_of(gifts, [&](const Kept& k) { return k.giftId == gift.giftId && k.owner == gift.owner; });
}

void drop(const Kept& gift) {
    std::vector<Kept> gifts = load();
    const auto dropped =
        std::erase_if(gifts, [&](const Kept& k) { return k.giftId == gift.giftId && k.owner == gift.owner; });
    if (dropped > 0) store(gifts);
}

/// Only the service's yes settles the word: no answer, a page, a time-out or a refusal leaves it kept, to go again. A
/// refusal too, since the gift was granted all the same and must not be offered again. A word sent twice is answered
/// as the first was.
void post(const Kept& gift) {
    StatConfig* client = StatConfig::getInstance();
    if (!client) return;
    client->exchangeGiftComplete(gift.giftId, [gift](bool marked) {
        if (marked) return drop(gift);
        engine::log::warn("the service has not yet marked exchange gift {} redeemed: it goes again", gift.giftId);
    });
}

}  // namespace

bool grantOnce(int giftId, const std::function<void()>& grant) {
    const Kept gift{giftId, ownerNow()};
    std::vector<Kept> gifts = load();
    if (isKept(gifts, gift)) return false;
    gifts.push_back(gift);
    store(gifts);
    grant();
    post(gift);
    return true;
}

bool waits(int giftId) {
    return isKept(load(), Kept{giftId, ownerNow()});
}

void resend() {
    const std::string owner = ownerNow();
    if (owner.empty()) return;
    for (const Kept& gift : load())
        if (gift.owner == owner) post(gift);
}

void readAtTheStart() {
    load();
}

}  // namespace gift_completions
