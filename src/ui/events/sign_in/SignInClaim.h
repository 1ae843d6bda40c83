#pragma once

#include <json/value.h>

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Node;
}
namespace widgets {
class Widget;
}

/// The rules that every sign-in screen shares: the claim of today's reward, the delivery of the claimed goods, and
/// the look of a day.
namespace sign_in {

/// A day's state in the service's "status" arrays.
inline constexpr int kClaimable = 1;
inline constexpr int kClaimed = 4;

/// The pages of a day's "ctrl_state".
enum DayPage { kLaterPage = 0, kClaimedPage = 1, kClaimablePage = 2 };
DayPage pageOf(int status);

enum class Kind {
    Newcomer,  ///< "/sign/newBieGetAward"
    Activity,  ///< "/sign/getActivitySignAward", for one activity
};

/// One claim, with what the screen showed when it was sent: the reply delivers from this copy, so a status request
/// that empties the stored document in between loses nothing.
struct Claim {
    Kind kind = Kind::Newcomer;
    std::string activityId;  ///< The activity's "activityID"; unused for the newcomer.
    Json::Value awards;      ///< The days' "cfgAwards"."award" as shown.
    std::string reason;      ///< The "change_reason" of the goods received.
    /// Off for the older screen, which reads even a reply that says the account is logged in elsewhere.
    bool precheck = true;
    /// Counts one unit received; by default the receive counter of `KQDa`. A screen that counts its own units also
    /// reads its receipts' replies without the check for a login elsewhere.
    std::function<void(int goldId)> countUnit;
    /// Runs when the service handled the claim yet gave nothing: no day claimable, or no goods. Guard it.
    std::function<void()> notClaimed;
};

/// What an accepted claim came back with.
struct Claimed {
    int awardIndex = -1;
    Json::Value status;  ///< The days' states after the claim.
    std::string word;    ///< What the player was told of it, the day's "awardTips".
};

/// The word of the claim button once no day can be claimed. After a claim in the same opening it is that claim's
/// word again, which takes the place of the same word still showing: the later taps of a triple tap tell nothing else
/// than the first. Where the last read of the status brought none, it is why, in the service's words or the
/// network's: nothing then says that the next day is not due.
std::string unclaimableWord(Kind kind, const std::string& claimedWord);

/// A Claim of the older screens: greyed while no day can be claimed, and still heard, so that a second Claim of a day
/// claimed tells the player so (`closedClaimWord`) rather than nothing at all. It sends nothing then.
void offerClaim(widgets::Widget* button, bool claimable);
/// What a greyed Claim says: that today's day is claimed already, or that the next one is not due yet, or why the
/// status did not come (`unclaimableWord`).
std::string closedClaimWord(Kind kind, bool claimedToday);

/// Sends the claim. On success the goods are delivered, the day's "awardTips" is toasted, `onClaimed` runs and the
/// sign-in's status is asked for again; a refusal toasts the service's message and grants nothing. Only `onClaimed`
/// may touch a screen: guard it.
void send(Claim claim, std::function<void(const Claimed&)> onClaimed = {});

/// Asks the sign-in's status again as its screen opens, which shows what the last read kept: where the service cannot
/// be reached, the player learns so at once, before a claim that could not go.
void askAsTheScreenOpens(Kind kind);
/// Whether the last read of the sign-in's status brought none, for want of the service or refused in words that may
/// pass, and waits to go again: the screen then shows what an earlier read kept, or nothing, which says nothing of
/// whether the sign-in runs.
bool statusWaitsForTheService(Kind kind);
/// The name of the sign-in's status read (`kNewcomerStatusRead`, `kActivityStatusRead`).
const char* statusRead(Kind kind);

/// Takes the ledger of the reply, counts special goods at once and fetches the mall's goods with a receipt each.
void deliver(const Json::Value& saveinfo, const Json::Value& goods, const std::string& reason,
             const std::function<void(int goldId)>& countUnit = {});

/// "folder/name.png" for a picture that the service names, or the default item picture for a name that is not plain
/// or a file that is missing.
std::string picture(const std::string& folder, const Json::Value& name);
/// How a goods of a day reads in a list of goods.
struct GoodsShown {
    std::string icon, name, info, count;
    int itemRow = -1;  ///< The item table's row of an item, whose detail it opens; -1 for the other kinds.
};
/// Looks the goods up as a special goods, an item, an avatar or an avatar frame, in that order; nothing when no table
/// knows it.
std::optional<GoodsShown> describeGoods(int goldId, int num);

/// Puts a day's state and picture on a day button, and its goods on its click.
void showDay(widgets::Widget* day, int status, const Json::Value& award, const std::string& folder, bool listsByGoldId);

}  // namespace sign_in
