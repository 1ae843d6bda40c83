#pragma once

#include <string>
#include <vector>

namespace Json {
class Value;
}

/// Goods that are sold for money.
class QvGoodCharge {
public:
    struct QvGoodItem {
        int id = 0;         ///< The gold id, under which the ledger counts it.
        int goodIndex = 0;  ///< Row of the item table: "good_id" less one.
        int level = 0;
        int num = 0;           ///< Items in one purchase.
        int level_strict = 0;  ///< The lowest player level.
        int stageIndex = 0;    ///< "gk_id" less one.
        std::string charge_id;
        int jh_id = 0;
        int rebuy = 0;
        bool in_secret_shop = false;
        int is_display = 1;
        std::string priceToDisplay;  ///< The app store's own price text.

        bool isFree() const { return charge_id == "charge0"; }
    };

    void loadJsonValue(const Json::Value& rows);

    int getGoodSize() const { return static_cast<int>(items.size()); }
    /// Null when there is none, as below.
    const QvGoodItem* getGoodItem(int index) const;
    const QvGoodItem* getGoodItemById(int id) const;

    std::vector<QvGoodItem> items;
};

using QvGoodItem = QvGoodCharge::QvGoodItem;
