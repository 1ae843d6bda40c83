#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class HistoryActor;
class ServiceReply;

/// One general's terms for the wash (xi guo), as the services send them: from which level, the price, the free washes,
/// and which fruits give back which ability.
struct WashFruitConfig {
    int hid = -1;  ///< The general's id.
    int level_limit = -1;
    int reversible = -1;     ///< 0: paid per point; else a flat fee after `count` free washes.
    int currency_type = -1;  ///< 1: gold; else the special goods `currency_id`.
    int currency_id = -1;
    int price_gold = -1;
    int price_specialItem = -1;
    /// The fruits tried, as item ids counted from 1, for power, intelligence, defence, explosion and fortune.
    std::vector<int> power_order, intellegence_order, defence_order, explosion_order, fortune_order;
    int isdisplay = -1;
    int count = -1;
    std::string warnInfo;

    const std::vector<int>& order(int ability) const;
    bool isGold() const { return currency_type == 1; }
    bool isFlatFee() const { return reversible != 0; }
    int unitPrice() const { return isGold() ? price_gold : price_specialItem; }
};

/// Power, intelligence, defence, explosion, fortune, in the units that the screens show.
using FiveValues = std::array<int, 5>;

namespace wash {

using Configs = std::map<int, WashFruitConfig>;

/// Asks for every general's terms. When the services send some, they also set the gold and the special goods, and
/// `done` gets the terms that are shown, by general id. On a failure or an empty list only `none` runs, with the reply
/// for a screen that tells it. A wash that the services charged and list as owed, its answer lost, is applied first,
/// once.
void requestConfigs(std::function<void(Configs)> done, std::function<void(const ServiceReply&)> none = {});
/// The terms of a reply, by general id; null when the reply is refused or lists none.
std::optional<Configs> readConfigs(const nlohmann::json& reply);

/// The fruits, by item index, that give back `excess` (shown units over the start values) and `extra`.
std::map<int, int> fruitsFor(const WashFruitConfig& config, FiveValues excess, FiveValues extra);
/// Gives the general `generalId` back the fruits of a wash and his start values `after`, from `before`, as shown.
void applyWash(int generalId, const FiveValues& before, const FiveValues& after, const std::map<int, int>& fruits);
/// What one wash is charged in price units: the points per point, else one once the free washes are spent.
int priceUnits(const WashFruitConfig& config, int washes, const FiveValues& excess);

/// A wash of one general. The services charge it; the game changes the general only once they agree.
class Wash {
public:
    enum class Check { Ready, NothingToGive, NoPoints, GoldShort, ItemShort };
    /// `Unheard`: no word of the service's came, which may have charged the wash all the same; the terms, read again,
    /// bring it as owed, once.
    enum class Outcome { Washed, Refused, Unheard };
    struct Result {
        Outcome outcome;
        /// Item index and count of each fruit given back.
        std::vector<std::pair<int, int>> received;
    };

    /// `before` is what the screen shows, `after` the start values; `fruits` by item index.
    Wash(HistoryActor& general, WashFruitConfig config, FiveValues before, FiveValues after, std::map<int, int> fruits,
         FiveValues excess);

    /// Counts a flat-fee wash, and takes the count back when the player cannot pay.
    Check check();
    /// The request's body.
    nlohmann::json body() const;
    /// Sends it after a `Ready` check. The fruits and the new values are in place before `done` runs. A wash that came
    /// to no yes is told by the one rule of purchases: the service's refusal in its words, and any other answer, none
    /// too, as a wash that may have gone through, which the caller settles by reading the terms again before it offers
    /// the same wash; that word waits for the read, and is told only where the wash does not come with the terms. A
    /// wash that cannot go out is never answered: without a login it tells the player why (`online::sayNotSent`), and
    /// one turned away as the same wash is still out leaves the word to that one's answer.
    void send(std::function<void(const Result&)> done);

private:
    void apply() const;

    int generalId_;
    WashFruitConfig config_;
    FiveValues before_, after_, excess_;
    std::map<int, int> fruits_;
    int units_ = 0;
    bool counted_ = false;
};

}  // namespace wash
