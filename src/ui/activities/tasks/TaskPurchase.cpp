// ActivityTaskViewImpl: a task bought with real money, from its button to the goods and the panel drawn again.

#include <optional>

#include "app/ScreenResponse.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/PayResults.h"
#include "platform/ui/Ui.h"
#include "ui/activities/MoneyPurchase.h"
#include "ui/activities/tasks/ActivityTaskViewImpl.h"

namespace {

constexpr const char* kBoughtReason = "商城购买成功";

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
    const std::optional<int> paid = money_purchase::complete(money_purchase::Buyer::DailyTask, response, kBoughtReason);
    if (!paid) return;
    // The tasks of what was paid are done at the service; they are offered no more, whatever the list read after.
    taskData.paidFor(*paid);
    if (!mainComponent || !mainComponent->isVisible()) return;
    showGranted();
}
