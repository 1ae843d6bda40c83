// ActivityTotalView: the answer to a claim of an accumulated-recharge tier.

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "ui/activities/ActivityTotalView.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr int kClaimed = 1;

}  // namespace

bool ActivityTotalView::onUserPayActivityGiftsReply(const FormReply& reply, const Json::Value& tier) {
    if (!reply.transferred || !reply.parsed || reply.code() != kClaimed) {
        // The service's refusal in its words, whatever its code, or the claim's where it gives none; a page or JSON
        // that is not its answer in the network's.
        online::sayRefused(reply, LL("lingqushibai"));
        return false;
    }
    recharge_activity::takeLedger(reply.json);
    GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
    // A tier shows seven rewards, and all seven are given.
    recharge_activity::grantRewards(tier, recharge_activity::kPayTierRewards, [](const GoldMall& row, int count) {
        checkItem(&row, 0, count, row.gold_id, LL("leichonghuodong"));
    });
    return true;
}
