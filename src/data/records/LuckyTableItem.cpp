/*
 * Converts the lucky draw's turntable between JSON and records. Two key tables pair each JSON name
 * with an integer member, and both reading and writing loop over them, so the two directions keep
 * the same names. `loadJsonValue` parses each table with its prizes and stores the result only
 * when the whole table parsed.
 */
#include "data/records/LuckyTableItem.h"

#include "data/ConfigKeys.h"

namespace {

using Prize = LuckyTableItem::DrawItemList;
using TurnTable = LuckyTableItem::QvTurnTable;

constexpr const char* kPrizesKey = "drawItemList";

// A key added here is written out and also becomes mandatory: a prize without it is rejected.
constexpr config::Key<Prize, int> kPrizeKeys[] = {
    {"itemID", &Prize::itemID},         {"itemNum", &Prize::itemNum}, {"itemLevel", &Prize::itemLevel},
    {"isSpclItem", &Prize::isSpclItem}, {"weight", &Prize::weight},
};

constexpr config::Key<TurnTable, int> kTableKeys[] = {
    {"drawID", &TurnTable::drawID},
    {"drawState", &TurnTable::drawState},
    {"cost", &TurnTable::cost},
    {"tickNum", &TurnTable::tickNum},
    {"getFreeTick_LT10", &TurnTable::getFreeTick_LT10},
    {"getFreeTick_GT10", &TurnTable::getFreeTick_GT10},
};

template <class Record, class Keys>
Json::Value toObject(const Record& record, const Keys& keys) {
    Json::Value object;
    for (const auto& key : keys) object[std::string(key.name)] = record.*key.member;
    return object;
}

}  // namespace

std::optional<Prize> Prize::parseJsonValue(const Json::Value& value) {
    Prize prize;
    for (const auto& key : kPrizeKeys) {
        if (!config::isInteger(js::member(value, key.name))) return std::nullopt;
        prize.*key.member = js::getInt(value, key.name);
    }
    return prize;
}

Json::Value Prize::toJsonValue() const {
    return toObject(*this, kPrizeKeys);
}

std::optional<TurnTable> TurnTable::parseJsonValue(const Json::Value& value) {
    TurnTable table;
    // No integer check is made here, unlike for the prizes, so a wrong value in these keys does
    // not reject the table.
    for (const auto& key : kTableKeys) table.*key.member = js::getInt(value, key.name);
    for (const Json::Value& element : js::getArray(value, kPrizesKey)) {
        const std::optional<Prize> prize = Prize::parseJsonValue(element);
        // One bad prize rejects the whole table. Skipping it would shift the prizes behind it,
        // which `getDataItem` finds by position.
        if (!prize) return std::nullopt;
        table.drawItemList.push_back(*prize);
    }
    return table;
}

Json::Value TurnTable::toJsonValue() const {
    Json::Value object = toObject(*this, kTableKeys);
    // The lookup creates the entry as null and the first `append` turns it into an array, so a
    // table without prizes is written with a null.
    Json::Value& prizes = object[kPrizesKey];
    for (const Prize& prize : drawItemList) prizes.append(prize.toJsonValue());
    return object;
}

// For a good table, a malformed one and another good one, the last is kept and the result is
// false. An empty array leaves `table` unchanged and returns true.
bool LuckyTableItem::loadJsonValue(const Json::Value& value) {
    if (!value.isArray()) return false;
    bool allParsed = true;
    for (const Json::Value& element : value) {
        if (std::optional<TurnTable> parsed = TurnTable::parseJsonValue(element)) {
            table = std::move(*parsed);
        } else {
            allParsed = false;
        }
    }
    return allParsed;
}
