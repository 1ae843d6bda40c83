#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Json {
class Value;
}
struct TeamBuy;

/// The nearest whole number, halves away from zero.
int Round(double x);

/// The rules of the group buy (tuan gou) that do not depend on the page.
namespace team_buy {

inline constexpr int kTiers = 5;

/// The buyers that tier 1 to 5 asks for, and its price in gold; 0 outside.
int tierBuyers(const TeamBuy& entry, int tier);
int tierPrice(const TeamBuy& entry, int tier);
/// How full the item's bar is: its buyers against the top tier's, 1 or more once reached.
double progress(const TeamBuy& entry);
/// The lit lamps, 1 to 5. They follow quarters of the top tier's buyers, not the other tiers' own counts.
int litLamps(const TeamBuy& entry);
/// The highest tier from 2 whose buyers have all come; 0 when only the first is reached.
int reachedTier(const TeamBuy& entry);

struct Refunds {
    int gold = 0, tickets = 0;
};
/// Adds what the player's purchases of the entry's item get back once the group buy ends, from what they paid above
/// the price of the tier reached and the tickets beyond a tenth of it. A purchase that gives nothing back stops the
/// row's; one whose gold would be none or negative empties the totals. True when the player bought the item.
bool addRefunds(const TeamBuy& entry, const Json::Value& purchases, Refunds& totals);

/// A claim's time as its file holds it: the local time, "%Y-%m-%d %H:%M:%S", then zero bytes up to 50.
std::string claimTimeBytes(int64_t seconds);
/// 0 when the bytes do not read.
int64_t readClaimTime(std::string_view bytes);
/// The claim's time from its file in the writable folder: 0 when there is none, and with a warning when its bytes do
/// not read.
int64_t readClaimFile(const char* name);
/// The start of the local calendar day of that moment.
int64_t localMidnight(int64_t seconds);

/// Both ends count.
inline bool within(int64_t moment, int64_t begin, int64_t end) {
    return begin <= moment && moment <= end;
}

}  // namespace team_buy
