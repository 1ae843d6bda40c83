#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Json {
class Value;
}

/// One pay item of a group-buy package: a gold id, an amount of gold and two items with their counts.
struct TbItemInfo {
    int32_t goldID = 0, goldNum = 0;
    int32_t itemID_1 = 0, itemNum_1 = 0, itemID_2 = 0, itemNum_2 = 0;

    /// Null unless all six keys hold JSON integers.
    static std::unique_ptr<TbItemInfo> parseJsonValue(const Json::Value& value);
    Json::Value toJsonValue() const;
};

/// A group-buy package (tuan gou): which group buy it is, the game package it belongs to and its pay items. Its
/// `groupBuyID` names the group buy in every request of the group-buy tab.
struct TbPackageId {
    int32_t groupBuyID = 0;
    std::string gamePackage;
    std::vector<TbItemInfo> items;

    /// Null when one of its items fails; a package without "data" has no items.
    static std::unique_ptr<TbPackageId> parseJsonValue(const Json::Value& value);
    /// "data" is null rather than an empty array when there are no items.
    Json::Value toJsonValue() const;
    /// The first item of that gold id, or null.
    const TbItemInfo* findTbItemByGoldId(int goldId) const;
    int getTbItemSize() const { return static_cast<int>(items.size()); }
    /// `index` must lie within the items.
    const TbItemInfo& getDataItem(int index) const { return items.at(static_cast<size_t>(index)); }
};

/// The group-buy part of the payment catalogue, from "json/GroupBuyPayList.json".
class TeamBuyPayInfo {
public:
    using TbPackageId = ::TbPackageId;
    using TbItemInfo = ::TbItemInfo;

    /// Each package of the array replaces the one held, so the last one stays, or none when the last one fails. False,
    /// keeping what is held, when the value is no array.
    bool loadJsonValue(const Json::Value& value);
    /// Null once a load has ended on a package that failed.
    const TbPackageId* getTbPackageId() const { return tbPackageId.get(); }

private:
    std::unique_ptr<TbPackageId> tbPackageId = std::make_unique<TbPackageId>();
};
