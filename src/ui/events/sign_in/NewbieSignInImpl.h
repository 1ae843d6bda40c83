#pragma once

#include <json/value.h>

#include <array>

#include "ui/events/sign_in/NewbieSignIn.h"

namespace ui {
class Component;
class List;
}  // namespace ui

class NewbieSignInImpl : public NewbieSignIn {
public:
    static constexpr int kFixedDays = 7;

    bool init() override;
    void show(bool visible) override;
    /// Takes the panel off the scene and forgets it; a claim on the way still delivers.
    void close() override;

    int dayCount() const { return days; }
    int firstClaimableDay() const { return firstClaimable; }

private:
    void loadResource();
    void renderUI();
    void render7DaysUI();
    void renderOtherDaysUI();
    void loadDayRewardList(int index, ui::Object* item);
    void getNewbieSignInGifts();
    void onClaimed(const std::string& word);
    const Json::Value& awardOf(int day) const;
    int statusOf(int day) const;

    Json::Value statusCopy;
    int days = 0;
    int firstClaimable = -1;
    std::string claimedWord;  ///< What the last claim of this opening told the player.

    ui::Component* signInView = nullptr;
    ui::Component* rewardsView = nullptr;
    ui::List* moreDays = nullptr;
    std::array<ui::Object*, kFixedDays> dayButtons{};
    ui::Object* claimableDay = nullptr;
    ui::Object* claimButton = nullptr;
};
