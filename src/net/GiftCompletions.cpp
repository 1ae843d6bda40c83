#include "net/GiftCompletions.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/JsonAccess.h"
#include "net/KeptList.h"
#include "net/StatConfig.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"

namespace gift_completions {
namespace {

/// A claim of an exchange gift by the account that made it: sent with its claim's id, then, once the service has
/// passed it, granted, and kept until the service has the word that it was.
struct Kept {
    static constexpr KeptListId kList = KeptListId::GiftCompletions;
    int giftId = 0;
    std::string owner;
    /// The claim's own id, which the service remembers with the gift as it passes it, so that the same claim sent
    /// again after its answer was lost passes again, and no other does.
    std::string claim;
    /// The claim is out and the service's pass of it has not been heard: nothing is granted yet.
    bool asked = false;

    void fields(auto& f) {
        f("giftId", giftId);
        f("owner", owner);
        f.ifSet("claim", claim);
        f.ifSet("asked", asked);
    }
    bool sound() const { return giftId > 0; }
    bool is(int gift, const std::string& account) const { return giftId == gift && owner == account; }
};

using Gifts = kept_list::Entries<Kept>;

Gifts::iterator find(Gifts& gifts, int giftId, const std::string& owner) {
    return std::ranges::find_if(gifts, [&](const Kept& kept) { return kept.is(giftId, owner); });
}

/// The list, in its file and in its copy. A gift granted whose word the service has not had yet stays known to the
/// device where the file is lost, emptied or changed, so that a new playthrough is neither offered it nor granted it
/// again: the service lets a pass that the game never told as granted go to one claim more, as one whose answer was
/// lost with the file.
bool storeKept(const Gifts& gifts) {
    const Json::Value list = kept_list::toList(gifts);
    if (!engine::UserDefault::setString(kCopyKey, js::dump(list)))
        engine::log::warn("cannot keep the copy of {}", kept_list::nameOf(Kept::kList).file);
    return kept_list::store(gifts);
}

/// The list as its file holds it, and what of the copy the file lacks. An entry leaves both at once, so that only
/// what the file lost is in the copy alone.
Gifts loadKept() {
    Gifts gifts = kept_list::load<Kept>();
    Json::Value copy;
    if (!js::parse(engine::UserDefault::getString(kCopyKey), copy) || !copy.isArray()) return gifts;
    bool damaged = false, unchecked = false;
    size_t restored = 0;
    for (Kept& kept : kept_list::fromList<Kept>(copy, damaged, unchecked))
        if (find(gifts, kept.giftId, kept.owner) == gifts.end()) {
            gifts.add(std::move(kept));
            ++restored;
        }
    if (restored == 0) return gifts;
    engine::log::warn("{} lacked {} of its entries: they are taken from its copy", kept_list::nameOf(Kept::kList).file,
                      restored);
    kept_list::store(gifts);
    return gifts;
}

/// An id that no other claim of the device has had, in this run or another: the clock of a headless run stands still
/// and its rolls repeat, so the id comes from the system's own randomness.
std::string newClaimId() {
    std::random_device device;
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", device(), device(), device(), device());
}

void drop(const Kept& gift) {
    Gifts gifts = loadKept();
    if (gifts.letGo([&](const Kept& kept) { return kept.is(gift.giftId, gift.owner); }) > 0) storeKept(gifts);
}

/// Only the service's last word settles the word: its yes, or a refusal that it marks final. No answer, a page, a
/// time-out or a refusal that may pass leaves it kept, to go again; the gift was granted all the same, and the
/// service's own record of the claim keeps it from being offered again. A word sent twice is answered as the first.
void post(const Kept& gift) {
    StatConfig* client = StatConfig::getInstance();
    if (!client) return;
    client->exchangeGiftComplete(gift.giftId, [gift](bool settled) {
        if (settled) return drop(gift);
        engine::log::warn("the service has not yet marked exchange gift {} redeemed: it goes again", gift.giftId);
    });
}

}  // namespace

std::string claimOf(int giftId) {
    const std::string owner = kept_list::ownerNow();
    Gifts gifts = loadKept();
    if (const auto kept = find(gifts, giftId, owner); kept != gifts.end() && !kept->claim.empty()) return kept->claim;
    Kept claim{.giftId = giftId, .owner = owner, .claim = newClaimId(), .asked = true};
    gifts.letGo([&](const Kept& kept) { return kept.is(giftId, owner); });
    gifts.add(claim);
    storeKept(gifts);
    return claim.claim;
}

std::string openClaims() {
    const std::string owner = kept_list::ownerNow();
    std::vector<std::string> claims;
    for (const Kept& gift : loadKept())
        if (gift.owner == owner && gift.asked && !gift.claim.empty()) claims.push_back(gift.claim);
    return fmt::format("{}", fmt::join(claims, ","));
}

bool grantOnce(int giftId, const std::function<void()>& grant) {
    const std::string owner = kept_list::ownerNow();
    Gifts gifts = loadKept();
    const auto found = find(gifts, giftId, owner);
    if (found != gifts.end() && !found->asked) return false;
    Kept& kept = found != gifts.end() ? *found : gifts.add(Kept{.giftId = giftId, .owner = owner});
    kept.asked = false;
    const Kept gift = kept;
    storeKept(gifts);
    grant();
    post(gift);
    return true;
}

bool waits(int giftId) {
    Gifts gifts = loadKept();
    const auto kept = find(gifts, giftId, kept_list::ownerNow());
    return kept != gifts.end() && !kept->asked;
}

void resend() {
    const std::string owner = kept_list::ownerNow();
    if (owner.empty()) return;
    for (const Kept& gift : loadKept())
        if (gift.owner == owner && !gift.asked) post(gift);
}

void readAtTheStart() {
    loadKept();
}

}  // namespace gift_completions
