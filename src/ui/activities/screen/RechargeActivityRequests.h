#pragma once

#include <functional>
#include <optional>
#include <string>

#include <json/value.h>

struct FormReply;
struct GoldMall;

/// The recharge activities of the game's services: accumulated recharges (leichong), whose tiers ask for a sum, and
/// daily recharges, whose gifts ask for a sum on one day or for a number of days with a recharge. The activity screen
/// and the recharge panels of the activity centre send the same forms; each reads the replies by its own rules.
///
///     recharge_activity::claimPayGift(actId, tier.summoney, [](const FormReply& reply) { ... });
namespace recharge_activity {

using Callback = std::function<void(const FormReply&)>;

/// A reward id that ends a tier's or a gift's rewards.
inline constexpr int kNoReward = -1;
/// A tier of an accumulated recharge has up to seven rewards.
inline constexpr int kPayTierRewards = 7;

// Accumulated recharges. The callbacks hear of every reply, failures included.

/// "payActivityList", "payActivityItemList" (the tiers) and "userRewardList" (the tiers reached, "status" 0 while
/// unclaimed).
void getPayActivityList(Callback done);
/// "summoney": what the player has recharged within the activity, in fen.
void getPaySumMoney(int activityId, Callback done);
/// Claims the tier of that threshold; "code" -1 refuses, and "saveinfo" is the ledger after the claim.
void claimPayGift(int activityId, int sumMoney, Callback done);

// Daily recharges.

/// "dayPayActivityList", "dayPayItemList" (gifts for a sum on one day), "dayNumItemList" (gifts for a number of days),
/// "userDayPayList" and "userDayNumList" (the gifts reached).
void getDayPayActivityList(Callback done);
/// "sumMoney" in fen and "sumDay".
void getDayPaySumMoneyAndDays(int activityId, Callback done);
void claimDayPayGift(int activityId, int sumMoney, int curDay, Callback done);
void claimDayNumGift(int activityId, int sumDay, Callback done);

// The spending rebate (VIP), which the screens' forms carry no validation code.

/// "Level", "goldNum" (the gold counted for VIP) and "getList" (the levels whose gift may be claimed).
void getVipInfo(Callback done);
/// "saveInfo" is the ledger after the claim.
void claimVipReward(int level, Callback done);
/// The gold of the VIP table's row of that level, kept within the table; 0 without a table.
int vipThreshold(int level);
bool listsLevel(const Json::Value& levels, int level);

/// Whether a read of the activities came with the service's yes; else tells the player why it did not, in the
/// service's words or the network's (`online::sayNotGranted`), so that no screen of theirs stands empty or keeps a
/// figure without a word.
bool answered(const FormReply& reply);
/// Whether a claim met the service's refusal, as a claim whose earlier answer was lost after the service granted it
/// meets "That reward was claimed.": the list is then read again, so that it shows what the service holds and offers
/// no Claim that the service refuses.
bool refusedClaim(const FormReply& reply);

/// Lets `handle` hear what the activity centre hears: an account logged in elsewhere shows its popup and ends the
/// game, and a reply that says to drop it is dropped.
Callback withStatusSteps(Callback handle);

/// The player's record of a daily gift, the first for the activity with that value under `valueKey` ("summoney" of a
/// day's gift, "sumDay" of a number of days); null when the gift is not reached.
const Json::Value* dayGiftRecord(const Json::Value& records, int activityId, const char* valueKey, int value);

/// The key of a reward column, from 1: "rewardID_3ST", "rewardNum_3ST".
std::string rewardIdKey(int column);
std::string rewardNumKey(int column);

/// Hands the reply's "saveinfo" to the purchase ledger (`QvAccountBuy::takeLedger`); a reply without one leaves the
/// ledger as it is.
void takeLedger(const Json::Value& reply, const char* key = "saveinfo");
/// The gold that the reply's ledger under `key` names; none where the ledger or its number is missing, which must not
/// read as no gold at all.
std::optional<int> ledgerGold(const Json::Value& reply, const char* key = "saveInfo");

/// The goods receipt of a reward of the gold mall, reported as a recharge activity's; the goods come once the service
/// accepts, whether or not a screen is still open.
void receiveMallReward(const GoldMall& row, int count);

/// Grants columns 1 to `columns` of a tier or gift, up to the first empty one: special goods are counted at once (a
/// showcase board announced first), goods of the gold mall come with `receipt`; an id that no row carries is skipped.
void grantRewards(const Json::Value& gift, int columns,
                  const std::function<void(const GoldMall& row, int count)>& receipt = receiveMallReward);

}  // namespace recharge_activity
