/*
 * Routes payment news to whichever screens asked for it, through one shared set of hooks. A pay
 * result goes by raised flag, and each flag is spent by one delivery; order ids and limit entries
 * need no flag and reach whatever hooks are filled. Hooks run synchronously, before the delivering
 * call returns.
 */
#include "net/PayResults.h"

#include <json/value.h>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Log.h"

namespace {

struct Waiter {
    const char* name;
    bool* flag;
    PayResultHook PayResultHooks::*hook;
};

// Table order is delivery order: a hook that raises a flag further down has it served with this
// same result, while one further up waits for the next.
constexpr Waiter kWaiters[] = {
    {"recharge shop", &rechargeNeedCallBack, &PayResultHooks::recharge},
    {"month cards", &monthCardNeedCallback, &PayResultHooks::monthCard},
    {"pop-up gifts", &popGiftNeedCallBack, &PayResultHooks::popGift},
    {"mall view", &shoppingMallNeedCallback_yv, &PayResultHooks::mallView},
    {"treasure hunt", &actXunLongTanBaoNeedCallback, &PayResultHooks::treasureHunt},
    {"daily tasks", &activityTaskNeedCallback, &PayResultHooks::activityTask},
    {"welfare fund", &activityTotalNeedCallback, &PayResultHooks::activityWelfare},
};

}  // namespace

PayResultHooks& payResultHooks() {
    return engine::immortal<PayResultHooks>();
}

void deliverPayResult(const ScreenResponse& result) {
    for (const Waiter& waiter : kWaiters) {
        // Lowered before its hook runs, so a hook that raises its own flag again keeps it for the
        // next payment.
        if (!*waiter.flag) continue;
        *waiter.flag = false;
        // Copied: a hook may start the next payment and fill itself anew.
        const PayResultHook hook = payResultHooks().*waiter.hook;
        if (hook)
            hook(result);
        else
            engine::log::warn("the {} waited for a pay result but has nowhere to take it", waiter.name);
    }
}

void deliverRecordedOrder(const std::string& payId) {
    // Held by copy, so the hook may replace itself while running.
    if (const auto hook = payResultHooks().updatePayId) hook(payId);
}

void deliverLimitHeard(const Json::Value& refusal) {
    // The type is tested first because JsonCpp's member lookup raises an error on a string or
    // array.
    if (!refusal.isObject() || !refusal.isMember("limit") || !refusal["limit"].isObject()) return;
    // Copied: a hook may fill itself anew.
    for (const auto& hook : {payResultHooks().rechargeLimit, payResultHooks().mallViewLimit,
                             payResultHooks().treasureHuntLimit, payResultHooks().popGiftLimit})
        if (hook) hook(refusal["limit"]);
}
