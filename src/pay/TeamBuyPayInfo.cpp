/*
 * Reads and writes the group-buy packages of the payment catalogue. Parsing runs from the array to
 * its packages and on to their items, and a failure travels back up as null: one bad item fails
 * its whole package. The package's own two fields are read leniently, the numbers of its items
 * strictly.
 */
#include "pay/TeamBuyPayInfo.h"

#include <json/value.h>

#include <algorithm>

#include "core/JsonAccess.h"

namespace {

/// Whole numbers as written: 3.0 or "3" is not one.
bool isWholeNumber(const Json::Value& value) {
    // The type test is needed because `isInt` alone accepts 3.0. `isInt` then checks the range:
    // 3000000000 is an integer in JSON but too large for `asInt`.
    return (value.type() == Json::intValue || value.type() == Json::uintValue) && value.isInt();
}

}  // namespace

std::unique_ptr<TbItemInfo> TbItemInfo::parseJsonValue(const Json::Value& value) {
    if (!value.isObject()) return nullptr;
    auto item = std::make_unique<TbItemInfo>();
    const std::pair<const char*, int32_t TbItemInfo::*> fields[] = {
        {"goldID", &TbItemInfo::goldID},     {"goldNum", &TbItemInfo::goldNum},
        {"itemID_1", &TbItemInfo::itemID_1}, {"itemNum_1", &TbItemInfo::itemNum_1},
        {"itemID_2", &TbItemInfo::itemID_2}, {"itemNum_2", &TbItemInfo::itemNum_2},
    };
    for (const auto& [key, field] : fields) {
        const Json::Value& number = js::member(value, key);
        if (!isWholeNumber(number)) return nullptr;
        (*item).*field = number.asInt();
    }
    return item;
}

Json::Value TbItemInfo::toJsonValue() const {
    Json::Value value(Json::objectValue);
    value["goldID"] = goldID;
    value["goldNum"] = goldNum;
    value["itemID_1"] = itemID_1;
    value["itemNum_1"] = itemNum_1;
    value["itemID_2"] = itemID_2;
    value["itemNum_2"] = itemNum_2;
    return value;
}

std::unique_ptr<TbPackageId> TbPackageId::parseJsonValue(const Json::Value& value) {
    auto package = std::make_unique<TbPackageId>();
    package->gamePackage = js::getString(value, "gamePackage");
    package->groupBuyID = js::getInt(value, "groupBuyID");
    for (const Json::Value& entry : js::getArray(value, "data")) {
        std::unique_ptr<TbItemInfo> item = TbItemInfo::parseJsonValue(entry);
        // Two good items and a bad one give null, not a package of two, so no caller sees a
        // shortened package.
        if (!item) return nullptr;
        package->items.push_back(*item);
    }
    return package;
}

Json::Value TbPackageId::toJsonValue() const {
    Json::Value value(Json::objectValue);
    value["gamePackage"] = gamePackage;
    value["groupBuyID"] = groupBuyID;
    value["data"] = Json::Value();
    // The first `append` turns the null set above into an array.
    for (const TbItemInfo& item : items) value["data"].append(item.toJsonValue());
    return value;
}

const TbItemInfo* TbPackageId::findTbItemByGoldId(int goldId) const {
    const auto found = std::ranges::find(items, goldId, &TbItemInfo::goldID);
    return found == items.end() ? nullptr : &*found;
}

bool TeamBuyPayInfo::loadJsonValue(const Json::Value& value) {
    if (!value.isArray()) return false;
    // An empty array leaves the held package in place and still gives true. A pointer from
    // `getTbPackageId` ends with the package that is replaced here.
    for (const Json::Value& entry : value) tbPackageId = TbPackageId::parseJsonValue(entry);
    return true;
}
