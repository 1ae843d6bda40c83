// ActivityTotalView: the answer to a claim of an accumulated-recharge tier.

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "ui/activities/ActivityTotalView.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr int kClaimed = 1, kRefused = -1;

}  // namespace

bool ActivityTotalView::onUserPayActivityGiftsReply(const Json::Value& reply, bool transferred,
                                                    const Json::Value& tier) {
    if (!transferred) {
        GlobalPrompt::showGlobalPrompt(LL("qingqiushibai"));
        return false;
    }
    if (reply.empty()) return false;
    const int code = js::getInt(reply, "code");
    if (code == kRefused) GlobalPrompt::showGlobalPrompt(LL("lingqushibai"));
    if (code != kClaimed) return false;
    recharge_activity::takeLedger(reply);
    GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
    // A tier shows seven rewards, and all seven are given.
    recharge_activity::grantRewards(tier, recharge_activity::kPayTierRewards, [](const GoldMall& row, int count) {
        checkItem(&row, 0, count, row.gold_id, LL("leichonghuodong"));
    });
    return true;
}
