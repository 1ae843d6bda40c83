#pragma once

#include <json/value.h>

#include <set>
#include <string>

#include "core/Lifetime.h"
#include "platform/engine/base/Ref.h"
#include "ui/activities/ActivitySignInView.h"

namespace widgets {
class ListView;
class Widget;
}  // namespace widgets

class ActivitySignInViewImpl : public ActivitySignInView {
public:
    bool init() override;
    void show(bool visible) override;

    widgets::ListView* tabs() const { return tabList; }
    widgets::ListView* grid() const { return giftGrid; }
    widgets::Widget* giftPopup() const { return popup; }
    int selectedTab() const { return selected; }
    /// The first day of the shown event that is claimable now or still to come; -1 for none.
    int currentDay() const { return today; }

private:
    void initcsbFiles();
    void loadTabs();
    void loadGifts(int tab);
    void testCountDown(float) {}
    void showGiftDetail(int day, const Json::Value& activity);
    void getActivitySignInGifts(const Json::Value& activity);
    void onClaimed(const std::string& activityId, const Json::Value& activity, int day, const Json::Value& status);
    widgets::Widget* cellOf(int day) const;
    void markDays(int days, int current);
    void showBanner(const Json::Value& activity, int day);
    void setClaimable(bool claimable);
    /// The claim of the shown event while a day can be claimed, and otherwise the word of why not.
    void claimOrSayWhyNot(const Json::Value& activity);

    engine::Ref<widgets::Widget> tabTemplate;
    widgets::ListView* tabList = nullptr;
    widgets::ListView* giftGrid = nullptr;
    widgets::ListView* goodsList = nullptr;
    int selected = 0;
    std::string activityId;
    int today = -1;
    bool claimOpen = false;
    /// The events whose day this screen has claimed today.
    std::set<std::string> claimedToday;
    Lifetime lifetime;
};
