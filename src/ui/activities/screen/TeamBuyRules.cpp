/*
 * Works out the numbers behind the group buy page and keeps its claim times in files. The tier
 * lookups feed reachedTier, whose tier gives the price that addRefunds sets against what was paid,
 * while progress drives litLamps. Claim times leave through claimTimeBytes and come back through
 * readClaimFile and readClaimTime, so both directions must agree on the padded size and the layout
 * of the text. A time of 0 stands for no claim. The refund totals belong to the caller and grow
 * from one entry to the next.
 */
#include "ui/activities/screen/TeamBuyRules.h"

#include <json/value.h>

#include <cstdio>
#include <ctime>
#include <optional>

#include <fmt/chrono.h>

#include "app/Localization.h"
#include "core/Arithmetic.h"
#include "core/ChessFile.h"
#include "core/DamagedFile.h"
#include "core/JsonAccess.h"
#include "data/records/ShopRecords.h"
#include "platform/engine/system/Log.h"
#include "ui/common/DamagedFileNotice.h"

// Half is added away from zero before the cut: 2.5 becomes 3.0 and gives 3, -2.5 gives -3.
int Round(double x) {
    return truncateToInt(x > 0 ? x + 0.5 : x - 0.5);
}

namespace team_buy {
namespace {

// Shared by the writer's padding and the reader's size check; with another value, files already on
// the device would count as damaged.
constexpr size_t kClaimFileBytes = 50;
constexpr double kTicketShare = 0.1;  ///< Of the final price, tickets may pay this much without a refund.
constexpr int kLampQuarters = 4;

}  // namespace

int tierBuyers(const TeamBuy& entry, int tier) {
    switch (tier) {
        case 1: return entry.buyNumber1ST;
        case 2: return entry.buyNumber2ST;
        case 3: return entry.buyNumber3ST;
        case 4: return entry.buyNumber4ST;
        case 5: return entry.buyNumber5ST;
        default: return 0;
    }
}

// Tier 0 must give a price and not fail: addRefunds looks the price up before it tests whether a
// tier was reached.
int tierPrice(const TeamBuy& entry, int tier) {
    switch (tier) {
        case 1: return entry.buyCost1ST;
        case 2: return entry.buyCost2ST;
        case 3: return entry.buyCost3ST;
        case 4: return entry.buyCost4ST;
        case 5: return entry.buyCost5ST;
        default: return 0;
    }
}

double progress(const TeamBuy& entry) {
    // Without a top tier count there is nothing to divide by, so a single buyer fills the bar.
    if (entry.buyNumber5ST == 0) return entry.nowBuyNumber > 0 ? 1 : 0;
    return static_cast<double>(entry.nowBuyNumber) / entry.buyNumber5ST;
}

int litLamps(const TeamBuy& entry) {
    const double ratio = progress(entry);
    if (ratio >= 1) return kTiers;
    // The first lamp is lit from the start and each full quarter adds one: 600 buyers of 1000 give
    // 1 + int(2.4) = 3.
    return 1 + static_cast<int>(ratio * kLampQuarters);
}

int reachedTier(const TeamBuy& entry) {
    for (int tier = kTiers; tier >= 2; --tier) {
        const int buyers = tierBuyers(entry, tier);
        // Going down from the top, the first match is the highest. A tier asking for 0 buyers is
        // skipped, or it would match at once.
        if (buyers != 0 && buyers <= entry.nowBuyNumber) return tier;
    }
    return 0;
}

bool addRefunds(const TeamBuy& entry, const Json::Value& purchases, Refunds& totals) {
    bool bought = false, refunding = true;
    for (const Json::Value& purchase : purchases) {
        if (js::getInt(purchase, "itemID") != entry.itemID) continue;
        bought = true;
        if (!refunding) continue;
        const int tier = reachedTier(entry);
        const int price = tierPrice(entry, tier);
        const int paid = js::getInt(purchase, "costNum");
        if (tier == 0 || paid == price) {
            refunding = false;
            continue;
        }
        // With a price of 80, 100 paid and 20 tickets: 20 - 8 gives 12 tickets back, and 100 - 80
        // - 12 gives 8 gold. With 5 tickets the result is -3, so no tickets return and the gold is
        // 20.
        const int tickets = Round(js::getInt(purchase, "tickNum") - price * kTicketShare);
        const int gold = tickets > 0 ? Round(paid - price - tickets) : Round(paid - price);
        if (gold <= 0) {
            totals = {};
            refunding = false;
            continue;
        }
        totals.gold += gold;
        if (tickets > 0) totals.tickets += tickets;
    }
    return bought;
}

std::string claimTimeBytes(int64_t seconds) {
    std::string bytes = fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(static_cast<std::time_t>(seconds)));
    bytes.resize(kClaimFileBytes, '\0');
    return bytes;
}

int64_t readClaimTime(std::string_view bytes) {
    const std::string text(bytes.substr(0, bytes.find('\0')));
    std::tm local{};
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &local.tm_year, &local.tm_mon, &local.tm_mday, &local.tm_hour,
                    &local.tm_min, &local.tm_sec) != 6)
        return 0;
    // A tm counts years from 1900 and months from 0.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // Written as the zone's clock showed it, summer time or not; read back alike, so that a claim made in summer is not
    // an hour later.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    return seconds == -1 ? 0 : seconds;
}

int64_t readClaimFile(const char* name) {
    const KeptFile kept = readKeptFile(name);
    if (!kept.text && !kept.damaged) return 0;
    // The game writes the claim time padded to its size: a file of another size was cut short or written over.
    const int64_t moment = kept.text && kept.text->size() == kClaimFileBytes ? readClaimTime(*kept.text) : 0;
    // A damaged file goes aside, and the claim it held counts no more on this device.
    if (moment == 0) {
        // The file is moved aside within this call's arguments, so dropping the log line would
        // leave the damaged file in place.
        engine::log::warn("the group buy's claim time in {} does not read: no claim is counted, and it is kept as {}",
                          name, setDamagedFileAside(ChessFile::getResourcePath(name, true, kGameResource)));
        tellOfDamagedFile(name, LL("claim_time_damaged"));
    }
    return moment;
}

int64_t localMidnight(int64_t seconds) {
    std::tm local = fmt::localtime(static_cast<std::time_t>(seconds));
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // Midnight can lie on the other side of a summer time change from the given moment, so mktime
    // decides anew.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace team_buy
