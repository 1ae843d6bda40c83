#pragma once

#include <string>
#include <vector>

namespace Json {
class Value;
}

struct ActivityBonus {
    static constexpr int kGold = -1;

    int goodIndex;  ///< Row of the item table, or `kGold`.
    int num;
    int needThumbs;
    bool claimed;
    bool noGoods;  ///< A surprise.
};

/// An activity of the share service.
struct ShareActivity {
    enum Type { kRepeatingThumbs = 1, kEndingThumbs = 2, kGift = 3, kDaily = 4, kDailyToo = 5 };

    /// Takes over the keys that are there with the right type.
    void initModelFromJson(const Json::Value& activity);

    bool countsThumbs() const { return type == kRepeatingThumbs || type == kEndingThumbs; }
    bool isDaily() const { return type == kDaily || type == kDailyToo; }
    int lastPage() const;
    /// The caption of the count-down, with the hours and minutes left.
    std::string countDownText() const;

    int type = 0;
    std::string id, title, desc;
    std::string wxUrl, wxImg, wxTitle, wxDesc;
    /// Seconds left; for a daily activity, not 0 once today's bonus is claimed.
    double time = 0;
    int totalThumbs = 0;
    int nextIndex = 0;
    bool claimed = false;
    bool hasCountDown = false;
    int pageSize = 0, page = 0;
    std::vector<ActivityBonus> bonuses;
    int bonusCount = 0;  ///< Malformed entries included.
    int claimedCount = 0;

private:
    void setupTypeConfig(int newType);
    void readBonuses(const Json::Value& list);
};

/// Grants what a claim's reply lists, and gives a line for each entry. Gold comes with the pay records, which are
/// asked for.
std::string gotGoods(const Json::Value& bonuses);
