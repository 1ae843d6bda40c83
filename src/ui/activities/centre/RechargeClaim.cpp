// ActivityTotalView: the answer to a claim of an accumulated-recharge tier.

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "pay/QvAccountBuy.h"
#include "ui/activities/ActivityTotalView.h"
#include "ui/activities/community/CommunityRules.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr int kClaimed = 1, kRefused = -1;
constexpr int kEndOfRewards = -1;
/// A tier shows seven rewards, and all seven are given.
constexpr int kRewardSlots = 7;
constexpr const char* kOrdinals[kRewardSlots] = {"1ST", "2ST", "3ST", "4ST", "5ST", "6ST", "7ST"};

}  // namespace

void ActivityTotalView::onUserPayActivityGiftsReply(const Json::Value& reply, bool transferred, int tier) {
    if (!transferred) return GlobalPrompt::showGlobalPrompt(LL("qingqiushibai"));
    if (reply.empty()) return;
    const int code = js::getInt(reply, "code");
    if (code == kRefused) return GlobalPrompt::showGlobalPrompt(LL("lingqushibai"));
    if (code != kClaimed) return;
    const Json::Value& ledger = js::member(reply, "saveinfo");
    if (ledger.isObject() && qvData->accountBuy) {
        QvAccountBuy checked = *qvData->accountBuy;
        if (checked.ParseJson(ledger, true)) qvData->accountBuy->ParseJson(ledger, true);
    }
    GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
    getUserPayActivityList();
    const Json::Value& claimed = js::at(payActivityItemList, tier);
    for (const char* ordinal : kOrdinals) {
        const int id = js::getInt(claimed, std::string("rewardID_") + ordinal, kEndOfRewards);
        const int count = js::getInt(claimed, std::string("rewardNum_") + ordinal);
        if (id == kEndOfRewards) break;
        if (community::isSpecialGoods(id)) {
            qvData->checkGamebackgroundIsFirst(id);
            qvData->specialItemCounts[id] += count;
        } else if (const GoldMall* row =
                       qvData->dicGoldMall.findIf([id](const GoldMall& r) { return r.gold_id == id; })) {
            checkItem(row, 0, count, row->gold_id, LL("leichonghuodong"));
        }
    }
}
