#pragma once

#include <functional>
#include <optional>
#include <string>

/// What the service says of a stage's rewarded starts: how many there are in a period, and what a further one costs.
struct StageStartInfo {
    enum Status {
        kUnknown = 0,
        kLimited = 1,
        kOpen = 2,
        kRefused = -11,
        kRewardsUsedUp = -12,
        kWithoutRewards = -13,
        kClosed = -14,
        kLastRefusal = -16,
    };
    enum CostType { kIngots = 1, kSpecialItem = 2, kItemAndIngots = 3 };

    /// Whether the read brought the service's word on the stage's starts: their count, or one of its statuses from
    /// `kLastRefusal` to `kRefused`. No answer, another peer's page, JSON of another shape and the service's refusal
    /// of the read itself bring none, and `err_msg` says why.
    bool heard() const;
    /// The service has turned the start down, and `err_msg` says why.
    bool isRefusal() const { return status <= kRefused && status >= kLastRefusal; }

    int status = kUnknown;
    /// What the player reads of an exchange that came to no yes: the service's words where it refused, the game's word
    /// that the request failed where it refused without any, and the network's where no answer of the service came.
    std::string err_msg;
    /// The sign that the answer issues for the battle's reward request, cut to what a save holds.
    std::optional<std::string> sign;
    int time_limit = -1;  ///< The period: for ever, a day, a week or a month.
    int maxNum = 0;       ///< Negative for no limit.
    int sumNum = 0, freeNum = 0, cfgFreeNum = 0, userPayPlayNum = 0;
    int costType = 0;
    int costID = 0, payNum = 0, curTicketNum = 0;           ///< The price, and what the player holds of it.
    int costSiID = 0, paySiNum = 0, curTicketGoodsNum = 0;  ///< The item of a double price,
    int payGoldNum = 0, curTicketGoldNum = 0;               ///< and its ingots, which are `costID`.
    bool reached = true;  ///< Whether the request reached the service, which answered, if only with an error.
    /// A start of a priced stage that came to no word of the service's, which may have taken its price all the same.
    bool mayHaveBeenPaid = false;
};

/// The two exchanges before a stage, each in the older or the newer form as the stage asks. Both answer also when
/// nothing could be sent. The sign that an answer issues is the caller's to keep (`keepSign`), so that an answer that
/// arrives after its screen has closed changes nothing.
namespace stage_start {

using Callback = std::function<void(const StageStartInfo&)>;

/// For the stage of the current scene.
void getUserStartGKInfo(int bossId, Callback done);
/// Registers the start.
void getRewardInfoBeforeStart(int bossId, Callback done);

/// The same for another stage, by its id (its scene + 1), such as one that the challenge screen shows.
void getUserStartGKInfoOf(int stage, Callback done);
void getRewardInfoBeforeStartOf(int stage, Callback done);

/// Keeps the answer's sign, if it issued one, for the battle's reward request.
void keepSign(const StageStartInfo& answer);
/// Tells the player why a start was not granted: that the network is needed where nothing reached the service, else
/// the answer's `err_msg`.
void tellNotStarted(const StageStartInfo& answer);

/// Whether the stage takes the newer forms.
bool checkSceneIsWard();
bool checkSceneIsWard(int stage);

}  // namespace stage_start
