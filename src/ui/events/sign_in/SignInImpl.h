#pragma once

#include <json/value.h>

#include <array>
#include <vector>

#include "ui/events/sign_in/SignIn.h"

namespace ui {
class Component;
class List;
}  // namespace ui

class SignInImpl : public SignIn {
public:
    enum Layout { kEmpty = 0, kThreeDays = 1, kShortList = 2, kLongList = 3 };
    static constexpr int kButtonDays = 3;
    static constexpr int kShortListDays = 19;

    bool init() override;
    void show(bool visible) override;
    /// Takes the panel off the scene and forgets it; a claim on the way still delivers.
    void close() override;

    /// The index in "actAry" of the activity shown, -1 before the first rendering.
    int selectedActivity() const { return selected; }
    int todayIndex() const { return today; }
    /// The activity of each tab: an activity without days has none.
    const std::vector<int>& tabActivities() const { return tabs; }

private:
    void loadResource();
    void renderUI();
    void renderSingleActUI();
    void renderEmptyUI();
    void render3DaysUI();
    void renderOtherDaysUI();
    void loadDayRewardList(int index, ui::Object* item);
    void showDay(ui::Object* item, int day);
    void selectTab(int tab);
    void getActSignInGifts();
    void onClaimed(int activity, int day, const std::string& word);
    const Json::Value& activity() const;
    int tabOf(int activityIndex) const;

    Json::Value record;
    Json::Value activities;
    std::vector<int> tabs;
    int selected = -1;
    int dayCount = 0;
    int today = -1;
    std::string claimedWord;  ///< What the last claim of this opening told the player.

    ui::Component* daysView = nullptr;
    ui::List* tabList = nullptr;
    ui::List* currentDays = nullptr;
    std::array<ui::Object*, kButtonDays> dayButtons{};
    ui::Object* todayItem = nullptr;
    ui::Object* signButton = nullptr;
};
