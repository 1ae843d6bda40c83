#pragma once

#include <functional>
#include <string>

class ScreenResponse;
namespace Json {
class Value;
}

// The newer screens that wait for the result of a payment they started. Such a screen raises its flag as it hands the
// purchase to the payment controller; `StatConfig` hands the result to the screen stack, then to the hook of every
// raised flag, once, and lowers the flag. A payment's success comes once the service has answered its report, or could
// not be reached: a screen that asks the service again then finds the order paid. A payment that the service refused
// comes as a failure, whatever the channel said, and grants nothing. The hooks are filled by their screens and run
// outside any screen's guard: a hook applies what was bought whether or not its screen still shows.

inline bool rechargeNeedCallBack = false;          ///< The recharge shop.
inline bool monthCardNeedCallback = false;         ///< The month cards.
inline bool popGiftNeedCallBack = false;           ///< The pop-up gifts.
inline bool shoppingMallNeedCallback_yv = false;   ///< The mall view.
inline bool actXunLongTanBaoNeedCallback = false;  ///< The treasure hunt.
inline bool activityTaskNeedCallback = false;      ///< The daily tasks.
inline bool activityTotalNeedCallback = false;     ///< The welfare fund of the activity centre.

using PayResultHook = std::function<void(const ScreenResponse& result)>;

/// Where each flag's result goes. Empty until its screen is built and fills it.
struct PayResultHooks {
    PayResultHook recharge, monthCard, popGift, mallView, treasureHunt, activityTask, activityWelfare;
    /// Hears the id of every payment order that the service has recorded: the pop-up gifts log theirs.
    std::function<void(const std::string& payId)> updatePayId;
    /// Hear the entry of limited goods as their list shows it now, which the service's refusal of an order or a
    /// check beyond their limit brings: each screen that shows the goods' times shows what is left, whether or not the
    /// refused purchase was its own.
    std::function<void(const Json::Value&entry)> rechargeLimit, mallViewLimit, treasureHuntLimit, popGiftLimit;
};

PayResultHooks& payResultHooks();

/// Hands a pay result to the hooks of the raised flags. A flag raised with no hook is lowered, with a warning.
void deliverPayResult(const ScreenResponse& result);
void deliverRecordedOrder(const std::string& payId);
/// Hands the "limit" of a refusal, where it has one, to the screens that show limited goods.
void deliverLimitHeard(const Json::Value& refusal);
