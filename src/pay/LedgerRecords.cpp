/*
 * Turns JSON rows into the records of offers, gifts and mall purchases, and gifts back into rows.
 * Gifts are strict: a row without a list, or with a line whose `good_id` is no integer, gives no
 * gift at all. Offers and mall records have no such check and go field by field.
 * `ExGiftAttr::toJson` writes the keys that `parse` reads, so the two must change together.
 */
#include "pay/LedgerRecords.h"

#include <json/value.h>

#include "core/JsonAccess.h"

EggsInfo EggsInfo::parse(const Json::Value& row) {
    // Pairs each key with the member it fills, so another number needs only one more row here.
    constexpr std::pair<const char*, int EggsInfo::*> kNumbers[] = {{"game_scene", &EggsInfo::game_scene},
                                                                    {"goodItemid", &EggsInfo::goodItemid},
                                                                    {"realprice", &EggsInfo::realprice},
                                                                    {"cd_currency", &EggsInfo::cd_currency},
                                                                    {"open_lowhp", &EggsInfo::open_lowhp},
                                                                    {"lowhp", &EggsInfo::lowhp},
                                                                    {"open_maxround", &EggsInfo::open_maxround},
                                                                    {"maxround", &EggsInfo::maxround},
                                                                    {"replay", &EggsInfo::replay},
                                                                    {"pay_control", &EggsInfo::pay_control}};
    EggsInfo offer;
    offer.title = js::getString(row, "title");
    for (const auto& [key, field] : kNumbers) offer.*field = js::getLooseInt(row, key);
    return offer;
}

std::optional<ExGiftAttr> ExGiftAttr::parse(const Json::Value& row) {
    if (!js::member(row, "gift_list").isArray()) return std::nullopt;
    ExGiftAttr gift{js::getInt(row, "giftID"), js::getString(row, "giftName"), js::getString(row, "remark"), {}};
    for (const Json::Value& line : row["gift_list"]) {
        // One bad line rejects the whole gift: of three lines with the second lacking its
        // `good_id`, none is kept.
        if (!js::member(line, "good_id").isInt()) return std::nullopt;
        gift.gift_list.push_back({js::getInt(line, "good_id"), js::getInt(line, "count")});
    }
    return gift;
}

Json::Value ExGiftAttr::toJson() const {
    Json::Value row;
    row["giftID"] = giftID;
    row["giftName"] = giftName;
    row["remark"] = remark;
    // Set to an array first, so a gift without lines still passes the array check in `parse` when
    // it is read back.
    Json::Value& lines = row["gift_list"] = Json::arrayValue;
    for (const Line& line : gift_list) {
        Json::Value& entry = lines.append(Json::Value());
        entry["good_id"] = line.good_id;
        entry["count"] = line.count;
    }
    return row;
}

// Each field's present value is its own default, so a key that the row lacks leaves the field
// unchanged.
void DataMallTimes::ParseJson(const Json::Value& row) {
    objectid = js::getInt(row, "objectid", objectid);
    gold_id = js::getInt(row, "gold_id", gold_id);
    extimes = js::getInt(row, "extimes", extimes);
    reftime = js::getInt64(row, "reftime", reftime);
}
