/*
 * Reads the service's JSON into the records of the select box and the blind box. The select box
 * can be loaded again in place, while a blind box is filled once by its constructor, which also
 * derives the custom award's choices from the rewards.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "ui/items/backpack/BlindBoxData.h"
#include "ui/items/backpack/SelectBoxData.h"

namespace {

int number(const nlohmann::json& value, const char* key) {
    return js::getInt(value, key);
}

}  // namespace

void SelectItemData::loadJson(const nlohmann::json& value) {
    clearData();
    gid = number(value, "gid");
    num = number(value, "num");
    price = number(value, "price");
    propType = number(value, "propType");
}

// Leaves `boxID` as it was; `loadJson` overwrites it right afterwards.
void SelectBoxData::clearData() {
    boxMoney = freeNum = pickLimit = 0;
    rewardList = nullptr;
    items.clear();
}

void SelectBoxData::loadJson(const nlohmann::json& box) {
    clearData();
    boxID = number(box, "boxID");
    boxMoney = number(box, "boxMoney");
    freeNum = pickLimit = number(box, "freeNum");
    if (js::has(box, "reward_list")) rewardList = js::member(box, "reward_list");
    // A missing list stays null, which is no array either, so the box ends up without items.
    if (!rewardList.is_array()) return;
    // Items are keyed by their place in the list, from 0, and indexing creates each one.
    for (size_t i = 0; i < rewardList.size(); ++i) items[static_cast<int>(i)].loadJson(rewardList[i]);
}

BoxRewardItem::BoxRewardItem(const nlohmann::json& value)
    : gid(number(value, "gid")),
      num(number(value, "num")),
      odd(number(value, "odd")),
      price(number(value, "price")),
      propType(number(value, "propType")) {
    id = js::getLooseString(value, "_id");
}

BlindBoxData::BlindBoxData(const nlohmann::json& message) {
    isotherReward = js::getBool(message, "isotherReward");
    // Without a box the numbers stay 0 and the lists empty.
    if (!js::has(message, "box")) return;
    const nlohmann::json& box = js::member(message, "box");
    // Raised to 0 first, because clamping needs an upper bound not below the lower one. 12
    // openings of 10 needed read as 10.
    guaranteedNum = std::max(number(box, "guaranteedNum"), 0);
    guaranteedCount = std::clamp(number(box, "openNum"), 0, guaranteedNum);
    boxID = number(box, "boxID");
    if (js::has(box, "reward_list")) {
        for (const nlohmann::json& entry : js::getArray(box, "reward_list")) {
            BoxRewardItem reward(entry);
            if (reward.getPrice() > 0) {
                CheckBoxInfo& choice = jackPotList.emplace_back();
                choice.setId(reward.getID());
                choice.setGId(reward.getGID());
                choice.setNum(reward.getNum());
                choice.setPrice(reward.getPrice());
                choice.setPriceGId(ChessData::kGoldCurrency);
            }
            // The reward is moved away here, so the choice above must copy its values first.
            vRewardList.emplace_back(reward.getOdd(), std::move(reward));
        }
        // Rewards with equal odds keep the service's order.
        std::ranges::stable_sort(vRewardList, comp);
    }
    for (const nlohmann::json& entry : js::getArray(box, "guaranteed_list")) guaranteedList.emplace_back(entry);
}
