#pragma once

#include <json/value.h>

#include <functional>
#include <string>
#include <vector>

struct GoldMall;

/// The community activities (she qu huo dong): points that the service counts for each player, and reward tiers that
/// open at thresholds. What the activity centre's tab and the community screen share; their differences are
/// parameters.
namespace community {

/// How a tier shows, in the order in which the rows of a list are decided.
enum class TierState {
    Claimed,
    Claimable,
    NextTarget,  ///< The first tier that the points do not reach.
    Beyond,      ///< Any tier after that one, whatever its own state.
};

/// The states of the tiers in their listed order.
std::vector<TierState> tierStates(const Json::Value& tiers, int points);
/// The threshold's font size on the tier: smaller for longer numbers.
float thresholdFontSize(int threshold);
/// The ids of the activities that have a tier to claim, each once, in the list's order.
Json::Value claimableActivities(const Json::Value& activities);
/// A copy ordered by an integer key; equal keys keep their order.
Json::Value sortedBy(const Json::Value& list, const char* key);
/// The picture of a tier, "img/taskKqItem/<pgNumImg>"; empty when it has none or the name would leave its folder.
std::string tierPicture(const Json::Value& tier);
/// One of the activity's own pictures under "img/taskKqBg/", with the same check.
std::string activityPicture(const Json::Value& activity, const char* key);

/// Hears the service's yes alone, a reply whose "status" is above 0: the whole reply, read with the older library.
using Granted = std::function<void(Json::Value& reply)>;
/// Runs for every other end of a request that went, once the player has been told why: the service's refusal in its
/// own words, or that the network erred, or that it is needed where no peer answered.
using Otherwise = std::function<void()>;

/// The player's activities; not sent while "OPEN_SHEQU_HUODONG" is 0. False when nothing was sent. Under the wait
/// spinner when `attended`, as the Guild's button waits on it; without it for a screen that shows meanwhile, which
/// hears every failure once the player has been told.
bool requestActivities(Granted granted, Otherwise otherwise = {}, bool attended = false);
/// The same list, read of the game's own accord for a button and its badge: no spinner, and a list that does not come
/// is no word to the player, who asked for nothing.
bool readActivitiesQuietly(Granted granted);
/// Claims the tier of threshold `pgNum`; sent whatever the switch says.
bool claimTier(int actID, int pgNum, Granted granted, Otherwise otherwise = {});

/// Applies the goods of a successful claim's "message": its ledger, the special goods, and a goods receipt for each
/// gold-mall good (`receipt`). False when a goods id of -1 cut the list short; the goods before it stay granted.
bool grantClaim(const Json::Value& message, const std::function<void(const GoldMall& row, int num)>& receipt);

}  // namespace community
