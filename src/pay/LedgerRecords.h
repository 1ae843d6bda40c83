#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Json {
class Value;
}

/// A special offer, made when a battle goes badly.
struct EggsInfo {
    static constexpr int kAnyStage = 999;
    /// Either of these in the shown list closes the offers for any stage.
    static constexpr int kAnyStageShown = 999, kAnyStageShownToo = 1000;
    static constexpr int kPaidInGold = 1;

    std::string title;
    int game_scene = 0;
    int goodItemid = 0;             ///< A goods item of the payment catalogue.
    int realprice = 0;              ///< In fen.
    int cd_currency = 0;            ///< `kPaidInGold`, or else money.
    int open_lowhp = 0, lowhp = 0;  ///< A percentage of the hit points.
    int open_maxround = 0, maxround = 0;
    int replay = 0;  ///< Not 0: may show again.
    int pay_control = 0;

    static EggsInfo parse(const Json::Value& row);
};

/// A gift that the player can redeem.
struct ExGiftAttr {
    struct Line {
        int good_id = 0;  ///< From 1.
        int count = 0;
    };

    int giftID = 0;
    std::string giftName, remark;
    std::vector<Line> gift_list;

    static std::optional<ExGiftAttr> parse(const Json::Value& row);
    Json::Value toJson() const;
};

/// The purchases of one mall object in its current cycle.
struct DataMallTimes {
    int objectid = 0, gold_id = 0;
    int extimes = 0;
    int64_t reftime = 0;  ///< When the cycle is counted from, in milliseconds.

    void ParseJson(const Json::Value& row);
};
