// Goods that were paid for and not received: the one-key collect, and the exchange gifts redeemed.

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/codes/ItemKind.h"
#include "net/FormPost.h"
#include "net/GiftCompletions.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/WaitingView.h"
#include "ui/shop/GoodsCollect.h"
#include "ui/shop/RechargeView.h"

namespace {

QvAccountBuy& ledger() {
    return *qvData->accountBuy;
}

}  // namespace

bool RechargeView::checkCollect() const {
    return goods_collect::anythingWaits();
}

// Sends one request for everything owed. The waiting overlay goes up only when a request is on its
// way, since the reply is what takes it down.
void RechargeView::collectAllGoods() {
    const bool sent = goods_collect::collectAll(goods_collect::Tally::Receipts,
                                                [](bool accepted, const std::vector<CollectResult>& collected) {
                                                    // The shop is looked up again because it may have
                                                    // closed while the request was out; then nothing is
                                                    // left to redraw.
                                                    RechargeView* shop = current();
                                                    if (!shop) return;
                                                    shop->m_collectResults = collected;
                                                    if (accepted) shop->getShenMiData();
                                                    shop->setBtnClickEvent();
                                                    shop->showWaiting(false);
                                                });
    // Nothing was sent, so no reply will come and the call is handed to collectOwed instead.
    if (!sent) return goods_collect::collectOwed();
    showWaiting(true);
}

void RechargeView::collectLiBao(int giftId) {
    WaitingView::getInstance()->show();
    FormPost form(Endpoint::UserExchange, "Post_Exchange_Gift");
    form.add("qvid", StatConfig::getInstance()->getAccountName())
        .add("gamePackage", online::packageName())
        .add("token", qvData->playerToken)
        .add("giftID", giftId)
        .add("claimID", gift_completions::claimOf(giftId))
        .add("platForm", qvData->getPlatform());
    // What a redeemed gift grants is applied whether or not the shop is still open.
    form.send([giftId](const FormReply& reply) {
        // Closed ahead of the early returns below, so a refusal or a missing gift does not leave
        // the waiting view up.
        WaitingView::getInstance()->close();
        // Only the service's yes grants: a gift it refuses (had already, or no such gift) leaves the ledger alone, and
        // the player reads its reason.
        if (!reply.transferred || !reply.parsed || reply.code() != 1)
            return online::sayRefused(reply, LL("qingqiushibai"));
        // Only the id travels with the request; the gift is looked up in the ledger as it stands
        // when the reply arrives.
        const ExGiftAttr* gift = ledger().GetExGiftInfo(giftId);
        if (!gift) return;
        const bool granted = gift_completions::grantOnce(giftId, [gift, giftId] {
            // Read before SaveGoodsReceiveNum below, so each report carries the counter as it was
            // before this grant.
            const int before = KQDa::getGoodReceiveBeforeNum(giftId);
            for (const ExGiftAttr::Line& line : gift->gift_list) {
                // Gift lines number goods from 1 and the item table from 0: good_id 5 is row 4.
                const int item = line.good_id - 1;
                const GoodAttr* attr = qvData->dicItem.find(item);
                // Skips a line whose item the table lacks, and skips gold when the ledger already
                // counts the gift as used; the other lines are still granted.
                if (!attr || (attr->ueid == ItemKind::Gold && ledger().GetExGiftUsed(giftId))) continue;
                KQDa::GenerateGoodsEffect(item, line.count, 0);
                KQDa::reportGoodsReceived(item, giftId, line.count, before, "兑换码礼包领取", true);
            }
            // Marked after the loop, because the loop asks GetExGiftUsed about this same gift to
            // decide on its gold.
            ledger().AddExGiftUsed(giftId);
            KQDa::SaveGoodsReceiveNum(giftId, 1);
        });
        // The success prompt depends on grantOnce reporting a grant, while an open shop reloads
        // its list either way.
        if (granted) GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
        if (RechargeView* shop = current()) shop->getShenMiData();
    });
}
