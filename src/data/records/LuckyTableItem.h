#pragma once

#include <optional>

#include "data/Table.h"

namespace Json {
class Value;
}

/// The turntable of the lucky draw.
class LuckyTableItem {
public:
    /// One prize.
    struct DrawItemList {
        int itemID = 0, itemNum = 0, itemLevel = 0, isSpclItem = 0, weight = 0;

        /// Nothing unless all five keys are integers.
        static std::optional<DrawItemList> parseJsonValue(const Json::Value& value);
        Json::Value toJsonValue() const;
    };

    struct QvTurnTable {
        int drawID = 0, drawState = 0;
        int cost = 0;                                    ///< Of one draw.
        int tickNum = 0;                                 ///< Draw tickets.
        int getFreeTick_LT10 = 0, getFreeTick_GT10 = 0;  ///< Free tickets below and above ten draws.
        Table<DrawItemList> drawItemList;

        /// Nothing when a prize is malformed.
        static std::optional<QvTurnTable> parseJsonValue(const Json::Value& value);
        Json::Value toJsonValue() const;

        int getTurnTableItemSize() const { return drawItemList.size(); }
        const DrawItemList* getDataItem(int index) const { return drawItemList.find(index); }
    };

    /// Takes the last table of an array. False when it is no array or a table is malformed; the table held before
    /// a malformed one stays.
    bool loadJsonValue(const Json::Value& value);

    QvTurnTable table;
};
