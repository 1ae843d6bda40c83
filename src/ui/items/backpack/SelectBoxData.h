#pragma once

#include <map>
#include <nlohmann/json.hpp>

#include "ui/items/backpack/SelectItemData.h"

/// An optional box (zi xuan li bao): the player picks `freeNum` of its goods, and may buy more picks for gold.
struct SelectBoxData {
    int boxID = 0;
    int boxMoney = 0;  ///< the gold of one more pick; none are sold at 0 or less
    int freeNum = 0;
    /// How many goods the player must pick: `freeNum` and the picks bought.
    int pickLimit = 0;
    nlohmann::json rewardList;
    /// By position in the box.
    std::map<int, SelectItemData> items;

    /// Keeps the box's id.
    void clearData();
    void loadJson(const nlohmann::json& box);
};
