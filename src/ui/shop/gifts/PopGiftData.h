#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pay/QvGoodCharge.h"

struct GoldMall;
struct DiscountShopMall;

/// What a pop-up gift offer sells, by its "type".
enum class PopGoods : int {
    Pack = 1,           ///< Its own `rewardList`; for money, sold as the charge goods `goldId`.
    MallGoods = 2,      ///< An entry of the yuanbao mall.
    DiscountGoods = 3,  ///< An entry of the discount shop.
    ChargeGoods = 4,    ///< Charge goods, bought once unless they may be bought again.
    LimitedGoods = 5,   ///< Goods of the limited offers.
};

/// "price_type": real money (yuan) or yuanbao.
inline constexpr int kPaidInMoney = 1, kPaidInYuanbao = 2;
/// "show_type": until the end, within the show window, or some hours after popping.
inline constexpr int kShowUntilEnd = 1, kShowInWindow = 2, kShowHoursAfterPop = 3;
/// "pop_status".
inline constexpr int kNeverPopped = 0, kPoppedBefore = 1;
/// The rule label that every player has.
inline constexpr const char* kAllUsers = "ALL_USER";

/// One gift offer of the pop-up gift service, as its configuration sends it. Times are in seconds.
struct PopGiftData {
    int giftId = 0;
    std::string giftName;
    int trigger = 0;
    /// Groups of labels: the offer triggers on the first group whose labels all hold.
    std::vector<std::set<std::string>> ruleMatch;
    int type = 0;  ///< A `PopGoods`.
    std::string imgGift, imgWoman, imgTitle;
    int uiType = 0;
    int goldId = 0;
    std::map<int, int> rewardList;  ///< Goods id to count.
    int priceType = 0;
    int price = 0;  ///< Yuan or yuanbao; the buy check replaces it with the catalogue's price for money.
    int buyCount = 0, priority = 0;
    std::string info;
    int showType = 0;
    int64_t showStart = 0, showEnd = 0;
    int showTime = 0;  ///< Hours.
    int gkid = 0;      ///< The stage, from 1, from which it may trigger.
    int64_t startTime = 0, endTime = 0;
    int popStatus = 0, userBuyCount = 0;
    int64_t popTime = 0;

    // Set by the buy check.
    std::optional<QvGoodItem> chargeGood;
    const GoldMall* goldMallGood = nullptr;
    DiscountShopMall* discountGood = nullptr;
    int64_t offerEndTime = 0;
    int remainCount = 0;

    bool paidInYuanbao() const { return priceType == kPaidInYuanbao; }
    PopGoods goods() const { return static_cast<PopGoods>(type); }

    static std::shared_ptr<PopGiftData> fromJson(const nlohmann::json& offer);
    /// The pop log's element of the offer.
    nlohmann::json popLogEntry() const;
};

/// The limit of a limited-offer goods: purchases left in its period, and its price in yuan.
struct LimitGiftData {
    int sumLimit = 0;
    int price = 0;
};
