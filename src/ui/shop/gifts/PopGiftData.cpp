/*
 * Turns one offer object from the service's JSON into a shared `PopGiftData` record, and turns
 * part of such a record back into an element of the pop log. Reading goes field by field through
 * the `js::` helpers; times are cut from milliseconds to seconds and the rule labels become sets.
 * What the log element carries is therefore the stored value, with times scaled up again and not
 * the service's exact milliseconds.
 */
#include "ui/shop/gifts/PopGiftData.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"

namespace {

/// Milliseconds of the service, as whole seconds toward zero.
int64_t secondsOf(const nlohmann::json& offer, const char* key) {
    // Truncation drops the part of a second on both sides of zero: 1999 gives 1 and -1500 gives
    // -1.
    const double seconds = std::trunc(js::getDouble(offer, key) / 1000.0);
    // The full maximum would round up to 2^63 as a double, which the cast below cannot represent.
    // Half of it stays in range and leaves room to add hours to a time.
    constexpr double kMost = static_cast<double>(std::numeric_limits<int64_t>::max() / 2);
    return static_cast<int64_t>(std::clamp(seconds, -kMost, kMost));
}

std::vector<std::set<std::string>> readRules(const nlohmann::json& rules) {
    std::vector<std::set<std::string>> groups;
    if (!rules.is_array()) return groups;
    for (const nlohmann::json& inner : rules) {
        std::set<std::string> group;
        // An inner value that is no array is read as an empty one, so it yields an empty group.
        for (const nlohmann::json& label : inner.is_array() ? inner : nlohmann::json::array())
            if (label.is_string()) group.insert(label.get<std::string>());
        // A rule for everyone stands alone.
        if (group.contains(kAllUsers)) return {{kAllUsers}};
        // An empty group would hold for every player, since it has no label to fail, so it is
        // dropped: [["a","b"],[],["c"]] becomes {a,b} and {c}.
        if (!group.empty()) groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace

std::shared_ptr<PopGiftData> PopGiftData::fromJson(const nlohmann::json& offer) {
    auto gift = std::make_shared<PopGiftData>();
    PopGiftData& g = *gift;
    g.giftId = js::getInt(offer, "gift_id");
    g.giftName = js::getString(offer, "gift_name");
    g.trigger = js::getInt(offer, "trigger");
    g.ruleMatch = readRules(js::member(offer, "rule_match"));
    g.type = js::getInt(offer, "type");
    g.imgGift = js::getString(offer, "img_gift");
    g.imgWoman = js::getString(offer, "img_woman");
    g.imgTitle = js::getString(offer, "img_title");
    g.uiType = js::getInt(offer, "ui_type");
    g.goldId = js::getInt(offer, "gold_id");
    // A "gid" listed twice keeps the later "num", and the map orders the rewards by id, whatever
    // order the service sent.
    for (const nlohmann::json& reward : js::getArray(offer, "reward_list"))
        g.rewardList[js::getInt(reward, "gid")] = js::getInt(reward, "num");
    g.priceType = js::getInt(offer, "price_type");
    g.price = js::getInt(offer, "price");
    g.buyCount = js::getInt(offer, "buy_count");
    g.priority = js::getInt(offer, "priority");
    g.info = js::getString(offer, "info");
    g.showType = js::getInt(offer, "show_type");
    g.showStart = secondsOf(offer, "show_start");
    g.showEnd = secondsOf(offer, "show_end");
    g.showTime = js::getInt(offer, "show_time");
    g.gkid = js::getInt(offer, "gkid");
    g.startTime = secondsOf(offer, "start_time");
    g.endTime = secondsOf(offer, "end_time");
    g.popStatus = js::getInt(offer, "pop_status");
    g.userBuyCount = js::getInt(offer, "user_buy_count");
    g.popTime = secondsOf(offer, "pop_time");
    // Gives the record a count before the buy check has run: 3 allowed and 1 bought leave 2.
    g.remainCount = g.buyCount - g.userBuyCount;
    return gift;
}

nlohmann::json PopGiftData::popLogEntry() const {
    // The times are multiplied as doubles because a clamped second count times 1000 would overflow
    // int64_t. A time that arrived as 1999 ms is logged as 1000.
    return {{"gift_id", giftId},
            {"type", type},
            {"price_type", priceType},
            {"price", price},
            {"buy_count", buyCount},
            {"user_buy_count", userBuyCount},
            {"show_type", showType},
            {"show_start", static_cast<double>(showStart) * 1000.0},
            {"show_end", static_cast<double>(showEnd) * 1000.0},
            {"show_time", showTime}};
}
