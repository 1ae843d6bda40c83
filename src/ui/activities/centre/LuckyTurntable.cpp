/*
 * Keeps what the service last told of the wheel and derives from it the price text, the steps of
 * the next spin and the exchanges left. readDrawInfo takes the full answer and calls
 * readDrawResult for gold and tickets, the part that a draw's answer refreshes alone.
 * exchangeItems and exchangeCounts share their positions, so one index picks the same offer in
 * both. spinTo carries a remainder from spin to spin and must be called once for each real turn.
 * The static helpers turn gold-mall ids into items, pictures and names and keep no state.
 */
#include "ui/activities/centre/LuckyTurntable.h"

#include <algorithm>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "ui/activities/screen/RechargeActivityRequests.h"

namespace {

constexpr int kIngotBagsFrom = 99993, kIngotBagsTo = 99996;
// An item id counted from 1; its row in dicItem is 106.
constexpr int kIngotBagItem = 107;
constexpr int kDrawsOfTen = 10;

/// Takes an integer member only when the answer has one.
void take(const Json::Value& reply, const char* key, int& field) {
    const Json::Value& value = js::member(reply, key);
    // A value of another type, such as the string "5", is treated like a missing one, and the
    // field keeps what it held.
    if (value.isNumeric()) field = js::asInt(value);
}

std::string word(const char* key, int amount) {
    return LL(key) + std::to_string(amount);
}

}  // namespace

bool sortUserDrawItem2(const DrawItem& a, const DrawItem& b) {
    return a.index < b.index;
}

void LuckyTurntable::readDrawResult(const Json::Value& reply) {
    const std::optional<int> gold = recharge_activity::ledgerGold(reply);
    // Set anew by each answer. When it is false, goldNum may still hold an older sum, so readers
    // must test this first.
    hasGold = gold.has_value();
    if (gold) goldNum = *gold;
    take(reply, "drawNum", drawNum);
}

void LuckyTurntable::readDrawInfo(const Json::Value& reply) {
    readDrawResult(reply);
    take(reply, "drawID", drawId);
    take(reply, "exchangeNum", exchangeNum);
    take(reply, "cost", drawCost);
    take(reply, "tickNum", tickNum);
    // Only a positive value is taken, so an answer with 0 or without the key leaves the earlier
    // special item in force.
    if (js::getInt(reply, "otherPid") > 0) otherPid = js::getInt(reply, "otherPid");
    if (js::getInt(reply, "otherNum") > 0) otherNum = js::getInt(reply, "otherNum");
    drawName = js::getString(reply, "drawName");
    if (js::member(reply, "context").isString()) context = js::getString(reply, "context");

    exchangeItems.clear();
    for (const Json::Value& entry : js::getArray(reply, "exchangeItemList"))
        exchangeItems.push_back({.itemID = js::getInt(entry, "itemID", -1),
                                 .itemNum = js::getInt(entry, "itemNum"),
                                 .exchangeCost = js::getInt(entry, "exchangeCost")});
    drawItems.clear();
    for (const Json::Value& prize : js::getArray(reply, "drawItemList"))
        drawItems.push_back({.itemID = js::getInt(prize, "itemID"),
                             .itemNum = js::getInt(prize, "itemNum"),
                             .index = js::getInt(prize, "index")});
    // A prize's place on the wheel is its position after this sort, not its index: indices 3, 1, 7
    // land on places 1, 0, 2. Equal indices keep the order of the answer.
    std::stable_sort(drawItems.begin(), drawItems.end(), sortUserDrawItem2);

    // Must follow the filling of exchangeItems. Every offer starts with its full number, then the
    // player's own exchanges are taken off: 10 in all with 3 taken leaves 7. Entries that match no
    // offer are skipped.
    exchangeCounts.clear();
    for (const DrawItemExchange& entry : exchangeItems) exchangeCounts.push_back(entry.itemNum);
    for (const Json::Value& taken : js::getArray(reply, "userExchangeList")) {
        const int id = js::getInt(taken, "itemID", -1);
        const auto entry = std::find_if(exchangeItems.begin(), exchangeItems.end(),
                                        [id](const DrawItemExchange& e) { return e.itemID == id; });
        if (entry == exchangeItems.end()) continue;
        exchangeCounts[entry - exchangeItems.begin()] = entry->itemNum - js::getInt(taken, "itemNum");
    }
}

// Tries the ways to pay in a fixed order: the special item if there is one, tickets for all draws,
// tickets and gold for ten draws, then gold alone.
std::string LuckyTurntable::getDrawRequirementString(bool tenTimes) const {
    const int draws = tenTimes ? kDrawsOfTen : 1;
    if (otherPid != 0) return word("zhuanpanx", draws * otherNum);
    // With tickNum still 0, as before the first answer, this test already holds for any drawNum
    // from 0 up. The division below is therefore not reached with a zero divisor.
    if (drawNum >= draws * tickNum) return word("choujiangquanx", draws * tickNum);
    if (tenTimes && drawNum >= tickNum) {
        // The tickets pay for as many draws as they cover, the gold for the rest.
        const int covered = drawNum / tickNum;
        return word("choujiangquanx", covered) + word("yuanbaox", (kDrawsOfTen - covered) * drawCost);
    }
    return word("yuanbaox", draws * drawCost);
}

// Works in places of 45 degrees. From the start, position 3 with 2 turns gives 16 + 3 + 0 = 19
// steps and leaves a remainder of 5, the steps back to the start. Position 1 with 2 turns then
// gives 16 + 1 + 5 = 22; 41 steps in all are five turns and one place.
int LuckyTurntable::spinTo(int position, int fullTurns) {
    // Positions outside 0 to 7 end on the last place.
    const int step = position >= 0 && position < kPrizes - 1 ? position : kPrizes - 1;
    turnRoundNum = kPrizes * fullTurns + step + spinRemainder;
    spinRemainder = kPrizes - step;
    return turnRoundNum;
}

bool LuckyTurntable::exchanged(int index, int count) {
    if (index < 0 || index >= static_cast<int>(exchangeCounts.size())) return false;
    exchangeCounts[index] -= count;
    return true;
}

int LuckyTurntable::exchangesLeft(int index) const {
    return index >= 0 && index < static_cast<int>(exchangeCounts.size()) ? exchangeCounts[index] : -1;
}

// Ids here count from 1 while good_id is a zero-based row, hence the added one: good_id 41 gives
// 42. Callers take the one off again before they read dicItem.
int LuckyTurntable::getGoodID(int goldId) {
    if (goldId >= kIngotBagsFrom && goldId <= kIngotBagsTo) return kIngotBagItem;
    const GoldMall* row = goldMallRow(goldId);
    return row ? row->good_id + 1 : -1;
}

std::string LuckyTurntable::prizeImage(int goldId) {
    // This function works with zero-based rows throughout, so the bag's id loses its one here.
    int item = kIngotBagItem - 1;
    if (goldId < kIngotBagsFrom || goldId > kIngotBagsTo) {
        const GoldMall* row = goldMallRow(goldId);
        if (!row && !qvData->dicGoldMall.empty()) row = &qvData->dicGoldMall[0];
        item = row ? row->good_id : 0;
    }
    // The sample's tables may lack the bag of ingots: then the default picture shows.
    return loadMissedItemImgPath(
        qvData->dicItem.inRange(item) ? "Items/" + std::to_string(qvData->dicItem[item].image_id) + ".png" : "");
}

std::string LuckyTurntable::goodsName(int goldId) {
    const int item = getGoodID(goldId);
    return item > 0 && qvData->dicItem.inRange(item - 1) ? qvData->dicItem[item - 1].name : std::string();
}

std::string LuckyTurntable::packName(const std::string& name, int goldId) {
    // The pieces in a single pack, which decide whether the name needs a number beside it.
    const int pieces = piecesOf(goldId, 1);
    return pieces > 1 ? checkedFormat(LL("goods_pack_of"), name, pieces) : name;
}
