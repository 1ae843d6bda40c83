#pragma once

#include <json/value.h>

#include <string>
#include <vector>

/// One prize on the wheel: a gold-mall id, its count, and the place the service keys it by.
struct DrawItem {
    int itemID = 0;
    int itemNum = 0;
    int index = 0;
};

/// The wheel shows its prizes by ascending `index`.
bool sortUserDrawItem2(const DrawItem& a, const DrawItem& b);

/// An offer of the turntable's exchange shop.
struct DrawItemExchange {
    int itemID = -1;
    int itemNum = 0;  ///< Takes in all.
    int exchangeCost = 0;
};

/// One prize won by a draw; `rewardIndex` is its place on the wheel (ten-times draws only).
struct RewardItem {
    int rewardID = 0;
    int rewardNum = 0;
    int rewardIndex = 0;
};

/// The lucky turntable (xing yun zhuan pan) as the service last described it, and the wheel's turning. The service
/// rolls the prizes and charges the draws; this only reads its answers and says what a draw will cost.
class LuckyTurntable {
public:
    static constexpr int kPrizes = 8;
    static constexpr int kDegreesPerPlace = 360 / kPrizes;

    /// Takes a successful answer of "/getUserDrawInfo_new". Keys that are missing keep what they held, so a damaged
    /// answer never zeroes the gold or the tickets.
    void readDrawInfo(const Json::Value& reply);
    /// Takes the counts that a successful draw answers with.
    void readDrawResult(const Json::Value& reply);
    /// The price of one draw, or of ten, in the special item, tickets, gold or tickets and gold.
    std::string getDrawRequirementString(bool tenTimes) const;

    /// The 45-degree steps of the next spin, which ends on `position` after `fullTurns` whole turns, counted from
    /// where the wheel stands now; remembers how far the wheel then stands from its start.
    int spinTo(int position, int fullTurns);
    int turnRoundNum = 0;
    int spinRemainder = 0;

    /// Books an accepted exchange of `count` at `index` of the exchange table; false outside it.
    bool exchanged(int index, int count);
    /// Exchanges left at `index`; -1 when the service named no such entry.
    int exchangesLeft(int index) const;

    /// The item id (from 1) of a gold-mall id; -1 for an unknown one. 99993 to 99996 are the ingot bags of item 107.
    static int getGoodID(int goldId);
    /// "Items/<image>.png" of a prize; an unknown one shows the first gold-mall row's goods.
    static std::string prizeImage(int goldId);
    /// The goods name that the log and the exchange shop show; empty for an unknown id.
    static std::string goodsName(int goldId);
    /// The name of the goods as the exchange shop sells them, one pack at a time: with the pack's pieces beside it
    /// where it holds more than one.
    static std::string packName(const std::string& name, int goldId);

    int goldNum = 0;
    bool hasGold = false;  ///< An answer carried the gold.
    int drawNum = 0;       ///< Tickets held.
    int drawId = 0;
    int exchangeNum = 0;  ///< Exchange points held.
    int drawCost = 0;     ///< Gold for one draw.
    int tickNum = 0;      ///< Tickets for one draw.
    int otherPid = 0;     ///< A special item that pays for draws; 0 for none.
    int otherNum = 0;
    std::string drawName, context;
    std::vector<DrawItem> drawItems;
    std::vector<DrawItemExchange> exchangeItems;
    std::vector<int> exchangeCounts;
};
