/*
 * Holds the player's ledger in memory: gold, purchases, gift counters, save times and the stages
 * whose offers were shown. `ParseJson` and `toJson` are the two ends of its stored form; mall
 * cycles, gifts and offers arrive through parsers of their own and are not in that form. Some
 * changes call `SavePayRecord` themselves or on request, and the others last only if the caller
 * saves. The mall counts depend on the clock that `setTime` supplies.
 */
#include "pay/QvAccountBuy.h"

#include <json/value.h>

#include <algorithm>

#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/codes/ItemKind.h"

namespace {

constexpr int kFirstStages = 10001, kAllStages = 10004;  ///< Purchases; the second includes the first.
constexpr int kMillisInSecond = 1000;

bool sellsStages() {
    return js::getInt(ChessData::loadFileJsonValue("json/const.json"), "BUY_LEVELS") != 0;
}

/// Replaces `records` with the entries of the list, by their integer `idKey`.
template <class Record, class Read>
bool readList(const Json::Value& list, const char* idKey, std::map<int, Record>& records, Read read) {
    // A value that is no array counts as success and keeps the old records, while an empty array
    // clears them. An entry without an integer id empties the map and fails, so no partial list
    // remains. With duplicate ids the later entry wins.
    if (!list.isArray()) return true;
    records.clear();
    for (const Json::Value& entry : list) {
        if (!js::member(entry, idKey).isInt()) {
            records.clear();
            return false;
        }
        records[js::getInt(entry, idKey)] = read(entry);
    }
    return true;
}

// Looks up without inserting. `operator[]` would create an entry, and in `purchases_` the mere
// presence of one makes `isBuy` true.
template <class Record>
Record recordOf(const std::map<int, Record>& records, int id) {
    const auto found = records.find(id);
    return found == records.end() ? Record() : found->second;
}

}  // namespace

void QvAccountBuy::SetGoldNum(int gold, bool save) {
    gold_ = gold;
    if (save) SavePayRecord(true);
}

bool QvAccountBuy::isBuy(int goodsId) const {
    // Owning 10004 also counts as owning 10001, but only while `BUY_LEVELS` is not 0. The
    // constant's file is asked for last, once both other tests have passed.
    if (goodsId == kFirstStages && purchases_.contains(kAllStages) && sellsStages()) return true;
    return purchases_.contains(goodsId);
}

int QvAccountBuy::GetPayTimes(int goodsId) const {
    return recordOf(purchases_, goodsId).times;
}

void QvAccountBuy::SetPayTimes(int goodsId, int times) {
    // Creates the entry when there is none. `isBuy` looks at the entry and not at the count, so it
    // is true afterwards even for 0 times.
    purchases_[goodsId].times = times;
}

void QvAccountBuy::AddPayTimes(int goodsId, bool save, int amount) {
    Purchase& purchase = purchases_[goodsId];
    ++purchase.times;
    purchase.amount += amount;
    if (save) SavePayRecord(true);
}

int QvAccountBuy::GetYBTimes(int goodsId) const {
    return recordOf(purchases_, goodsId).amount;
}

void QvAccountBuy::DeleteYBTimes(int goodsId, int amount) {
    // The amount stops at 0: taking 5 from 3 leaves 0. An unknown id gets no entry, which would
    // make it count as bought.
    if (const auto found = purchases_.find(goodsId); found != purchases_.end())
        found->second.amount = std::max(found->second.amount - amount, 0);
}

int QvAccountBuy::GetCurCyclePayTimes(int objectId, int cycle) const {
    const DataMallTimes record = recordOf(cycles_, objectId);
    // With `cycle` 0 or less the count does not expire. Both times are cut from milliseconds to
    // seconds: at 90500 ms the clock reads 90, so a cycle that ends at 90 is over and the count is
    // 0.
    const bool isOver =
        cycle > 0 && serverMillis_ / kMillisInSecond >= nextCycleTimet(record.reftime / kMillisInSecond, cycle);
    return isOver ? 0 : record.extimes;
}

void QvAccountBuy::ParseShopExchangeJson(const Json::Value& records) {
    // An empty or unusable value keeps the known cycles; any other replaces them all. An object's
    // member names are ignored, as the key is the row's own `objectid`.
    if (records.empty() || !(records.isObject() || records.isArray())) return;
    cycles_.clear();
    for (const Json::Value& row : records) {
        DataMallTimes record;
        record.ParseJson(row);
        cycles_[record.objectid] = record;
    }
}

void QvAccountBuy::setTime(const Json::Value& time) {
    serverMillis_ = js::asInt64(time, serverMillis_);
}

bool QvAccountBuy::ParseJson(const Json::Value& ledger, bool skipSaveSlots) {
    gold_ = js::getInt(ledger, "gold_num");
    // Tells a balance of 0 from one that was not in the ledger, which `gold_` alone cannot.
    goldRead_ = js::member(ledger, "gold_num").isNumeric();
    if (const Json::Value& slots = js::member(ledger, "sav_list"); !skipSaveSlots && slots.isArray()) {
        slotsRead_ = js::getBool(ledger, "sav_init");
        slotTimes_.clear();
        for (const Json::Value& time : slots) slotTimes_.push_back(js::asString(time));
    }
    const auto purchase = [](const Json::Value& entry) {
        return Purchase{js::getInt(entry, "times"), js::getInt(entry, "amount")};
    };
    const auto counter = [](const Json::Value& entry) {
        return GiftCounter{js::getInt(entry, "times"), js::getInt(entry, "used")};
    };
    // A failure here comes after the gold, and perhaps the slots, have changed; one in the gift
    // list comes after the purchases have too. A caller that needs all or nothing uses
    // `takeLedger`.
    if (!readList(js::member(ledger, "buy_list"), "id", purchases_, purchase)) return false;
    if (!readList(js::member(ledger, "gift_list"), "giftID", giftCounters_, counter)) return false;

    // An empty list keeps the stages already shown, unlike `buy_list`, where an empty array clears
    // the purchases.
    if (const Json::Value& shown = js::getArray(ledger, "eggs_list"); !shown.empty()) {
        shownEggs_.clear();
        for (const Json::Value& stage : shown) shownEggs_.push_back(js::asInt(stage));
    }
    return true;
}

bool QvAccountBuy::takeLedger(const Json::Value& ledger) {
    // Checked first because `ParseJson` itself does not fail when the gold is missing.
    if (!js::member(ledger, "gold_num").isNumeric()) return false;
    // Parsed into a copy, so a list that fails halfway leaves this ledger untouched. The slot
    // times are skipped and stay this object's own.
    QvAccountBuy taken = *this;
    if (!taken.ParseJson(ledger, true)) return false;
    *this = std::move(taken);
    return true;
}

Json::Value QvAccountBuy::SavePayRecJson() const {
    Json::Value ledger;
    ledger["gold_num"] = gold_;
    // Arrays from the start, so that an empty list is written as one. `readList` clears its
    // records for an empty array but would keep the old ones for a null.
    ledger["buy_list"] = ledger["gift_list"] = ledger["eggs_list"] = Json::arrayValue;
    for (const auto& [id, purchase] : purchases_) {
        Json::Value& entry = ledger["buy_list"].append(Json::Value());
        entry["id"] = id;
        entry["times"] = purchase.times;
        entry["amount"] = purchase.amount;
    }
    for (const auto& [id, counter] : giftCounters_) {
        Json::Value& entry = ledger["gift_list"].append(Json::Value());
        entry["giftID"] = id;
        entry["times"] = counter.times;
        entry["used"] = counter.used;
    }
    for (const int stage : shownEggs_) ledger["eggs_list"].append(stage);
    return ledger;
}

Json::Value QvAccountBuy::toJson() const {
    Json::Value ledger = SavePayRecJson();
    ledger["sav_init"] = slotsRead_;
    Json::Value& slots = ledger["sav_list"] = Json::arrayValue;
    for (const std::string& time : slotTimes_) slots.append(time);
    return ledger;
}

bool QvAccountBuy::ParseExGift(const Json::Value& gifts) {
    // A value that is no array keeps the present gifts. Past this point it is all or nothing: one
    // malformed row empties the list.
    if (!gifts.isArray()) return false;
    gifts_.clear();
    for (const Json::Value& row : gifts) {
        auto gift = ExGiftAttr::parse(row);
        if (!gift) {
            gifts_.clear();
            return false;
        }
        gifts_.push_back(std::move(*gift));
    }
    return true;
}

// The pointer leads into `gifts_` and is valid only until `ParseExGift` or `GenerateExchangeGift`
// changes that list.
const ExGiftAttr* QvAccountBuy::GetExGiftInfo(int giftId) const {
    const auto found = std::ranges::find(gifts_, giftId, &ExGiftAttr::giftID);
    return found == gifts_.end() ? nullptr : &*found;
}

int QvAccountBuy::GetExGiftTimes(int giftId) const {
    return recordOf(giftCounters_, giftId).times;
}

int QvAccountBuy::GetExGiftUsed(int giftId) const {
    return recordOf(giftCounters_, giftId).used;
}

void QvAccountBuy::AddExGiftUsed(int giftId) {
    const auto found = giftCounters_.find(giftId);
    // A gift without a counter is not recorded, and one already used causes no second save.
    if (found == giftCounters_.end() || found->second.used != 0) return;
    found->second.used = 1;
    SavePayRecord(true);
}

bool QvAccountBuy::IsGoldExGift(int giftId) const {
    const ExGiftAttr* gift = GetExGiftInfo(giftId);
    if (!gift || gift->gift_list.size() != 1) return false;
    // `good_id` counts from 1 and the item table from 0, so a `good_id` of 1 looks up item 0.
    const GoodAttr* item = qvData->dicItem.find(gift->gift_list.front().good_id - 1);
    return item && item->ueid == ItemKind::Gold;
}

void QvAccountBuy::ParseEggs(const Json::Value& rows) {
    eggs_.clear();
    for (const Json::Value& row : rows) eggs_.push_back(EggsInfo::parse(row));
}

// `isOpen` picks the switch that an offer must have set. The first match for the stage itself
// wins, if it may replay or the stage was not shown yet. Otherwise an offer for any stage (999) is
// taken, unless 999 or 1000 is in the shown list. So for stage 12, already shown and with `replay`
// 0, a 999 offer can still come up. The pointer is valid until `ParseEggs` runs again.
const EggsInfo* QvAccountBuy::findEgg(int stage, int EggsInfo::*isOpen) const {
    for (const EggsInfo& offer : eggs_)
        if (offer.*isOpen && offer.game_scene == stage && (offer.replay || !isEggShown(stage))) return &offer;
    if (isEggShown(EggsInfo::kAnyStageShown) || isEggShown(EggsInfo::kAnyStageShownToo)) return nullptr;
    for (const EggsInfo& offer : eggs_)
        if (offer.*isOpen && offer.game_scene == EggsInfo::kAnyStage) return &offer;
    return nullptr;
}

const EggsInfo* QvAccountBuy::getLowHPEgg(int stage) const {
    // Only the switch is tested; comparing the hit points with `lowhp` is left to the caller.
    return findEgg(stage, &EggsInfo::open_lowhp);
}

const EggsInfo* QvAccountBuy::getMaxRoundEgg(int stage) const {
    return findEgg(stage, &EggsInfo::open_maxround);
}

void QvAccountBuy::AddEggsList(int stage) {
    // Keeps each stage at most once. Nothing is saved here.
    if (!isEggShown(stage)) shownEggs_.push_back(stage);
}

bool QvAccountBuy::isEggShown(int stage) const {
    return std::ranges::find(shownEggs_, stage) != shownEggs_.end();
}

bool QvAccountBuy::RemoveEggsList(int stage) {
    // True only when the stage was in the list, so a caller can tell whether there is a change to
    // save.
    return std::erase(shownEggs_, stage) > 0;
}
