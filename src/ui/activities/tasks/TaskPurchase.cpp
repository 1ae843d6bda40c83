// ActivityTaskViewImpl: a task bought with real money, from its button to the goods and the panel drawn again.

#include "app/ScreenResponse.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/PayResults.h"
#include "platform/ui/Ui.h"
#include "ui/activities/MoneyPurchase.h"
#include "ui/activities/tasks/ActivityTaskViewImpl.h"

extern int actID;

namespace {

constexpr const char* kBoughtReason = "商城购买成功";
constexpr int kOrdinary = 1;

/// The result of a task's payment reaches the view that shows, or else only grants.
void listenForPayResults() {
    if (payResultHooks().activityTask) return;
    payResultHooks().activityTask = [](const ScreenResponse& result) {
        if (ActivityTaskView* view = singleNodeSlot<ActivityTaskView>())
            return view->onPayResult(const_cast<ScreenResponse*>(&result));
        money_purchase::complete(money_purchase::Buyer::DailyTask, result, kBoughtReason);
    };
}

}  // namespace

void ActivityTaskViewImpl::buyWithMoney(const Json::Value& task) {
    const int goldId = js::getInt(js::at(js::getArray(task, "condition"), 0), "cid");
    listenForPayResults();
    money_purchase::buy({.buyer = money_purchase::Buyer::DailyTask, .goldId = goldId});
}

void ActivityTaskViewImpl::onPayResult(void* result) {
    if (!result) return;
    const auto& response = *static_cast<const ScreenResponse*>(result);
    if (!money_purchase::complete(money_purchase::Buyer::DailyTask, response, kBoughtReason)) return;
    if (!mainComponent || !mainComponent->isVisible()) return;
    taskData.getActivityDataFromServer(-1, lifetime.guard([this](Json::Value& message) {
        const Json::Value& activities = js::member(message, listKind() == kOrdinary ? "actList" : "newuserList");
        Json::Value activity = js::at(activities, 0);
        for (const Json::Value& each : activities)
            if (js::getInt(each, "dayTaskActivityID") == actID) activity = each;
        showActivity(activity);
    }));
}
