#pragma once

#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

#include "ui/items/CheckBoxInfo.h"
#include "ui/items/backpack/BoxRewardItem.h"

/// A blind box (mang he): rewards drawn by their odds, a guaranteed reward after so many openings, and the rewards that
/// the player may pay to name as the custom award.
class BlindBoxData {
public:
    BlindBoxData() = default;
    /// From the "message" of the service's answer.
    explicit BlindBoxData(const nlohmann::json& message);

    /// Empties the lists and the numbers.
    void init() { *this = {}; }
    static bool comp(const std::pair<int, BoxRewardItem>& a, const std::pair<int, BoxRewardItem>& b) {
        return a.first < b.first;
    }

    const std::vector<BoxRewardItem>& getGuaranteedList() const { return guaranteedList; }
    /// By odd, the least likely first.
    const std::vector<std::pair<int, BoxRewardItem>>& getvRewardList() const { return vRewardList; }
    const std::vector<CheckBoxInfo>& getJackPotList() const { return jackPotList; }

    int getBoxID() const { return boxID; }
    void setBoxID(int value) { boxID = value; }
    /// Openings that count towards the guarantee, never more than it needs.
    int getGuaranteedCount() const { return guaranteedCount; }
    void setGuaranteedCount(int value) { guaranteedCount = value; }
    int getGuaranteedNum() const { return guaranteedNum; }
    void setGuaranteedNum(int value) { guaranteedNum = value; }
    bool getIsotherReward() const { return isotherReward; }
    void setIsotherReward(bool value) { isotherReward = value; }

private:
    std::vector<BoxRewardItem> guaranteedList;
    std::vector<std::pair<int, BoxRewardItem>> vRewardList;
    std::vector<CheckBoxInfo> jackPotList;
    int boxID = 0, guaranteedCount = 0, guaranteedNum = 0;
    bool isotherReward = false;
};
