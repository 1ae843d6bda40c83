/*
 * Builds the wheel's forms, judges its information and books what draws and exchanges won.
 * drawForm leaves the sending to its caller, while exchangeItem sends its own form and handles the
 * reply. On success it takes the ledger, runs the caller's callback and then shows the toast. It
 * doesn't fetch the goods itself: the callback has to call fetchGoods, as a caller does after a
 * draw.
 */
#include "ui/activities/centre/LuckyDrawRequests.h"

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GoldMallRow.h"
#include "net/FormPost.h"
#include "net/OwedReceipts.h"
#include "net/data/TaskFile.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/common/GlobalPrompt.h"

namespace lucky_draw {
namespace {

enum ExchangeCode { kExchanged = 1, kTooFewPoints = -2 };

}  // namespace

FormPost drawForm(const std::string& url, const char* tag, int drawId) {
    FormPost form(url, tag);
    form.add("gamePackage", online::packageName()).add("gameToken", qvData->playerToken);
    if (drawId != kNoDraw) form.add("drawID", drawId);
    form.add("platForm", qvData->getPlatform());
    return form;
}

bool infoCame(const FormReply& reply) {
    constexpr int kShown = 1, kNoWheel = 0;
    if (reply.transferred && reply.parsed && reply.json.isObject()) {
        if (reply.code() == kShown) return true;
        // The member itself is tested too, so that just a reply which really holds an integer code
        // can pass silently as "no wheel". Anything else falls through to the message.
        const bool coded = js::member(reply.json, "code").isInt();
        if (coded && reply.code() == kNoWheel && online::reasonOf(reply.json).empty()) return false;
    }
    online::sayNotGranted(reply);
    return false;
}

void fetchGoods(int goldId, int count, const std::string& reason) {
    const GoldMall* row = goldMallRow(goldId);
    // A count below 1 is dropped here as well, so neither the task nor a receipt sees an empty
    // win.
    if (!row || count < 1) return;
    // The task counts the units of the row, as the draws and the exchange always had it.
    qvData->saveTaskProgressByType(taskfile::kGoodsReceived, row->good_id, count, 0, true);
    owed_receipts::send(GoodsReceipt{.goods = row,
                                     .surplusNum = count,
                                     .report = GoodsReceipt::Report::Once,
                                     .reason = reason,
                                     .grant = {.buysRounds = true}});
}

void exchangeItem(int drawId, const DrawExchange& offer, int count,
                  std::function<void(const Json::Value& reply)> exchanged) {
    FormPost(funConst->url(Endpoint::ExchangeItem), "Post_Exchange_Gift")
        .add("gameToken", qvData->playerToken)
        .add("gamePackage", online::packageName())
        .add("platForm", qvData->getPlatform())
        .add("drawID", drawId)
        .add("itemID", offer.itemID)
        .add("itemNum", count)
        .send([exchanged = std::move(exchanged)](const FormReply& reply) {
            // The code counts for something only when the reply came and could be parsed, so the
            // points message needs both.
            const bool answered = reply.transferred && reply.parsed;
            if (!answered || reply.code() != kExchanged) {
                if (answered && reply.code() == kTooFewPoints)
                    return GlobalPrompt::showGlobalPrompt(LL("tuihuanquanbuzu"));
                // The service's refusal in its words, or the request's failure where it gives none; a page or JSON
                // that is not its answer in the network's.
                return online::sayRefused(reply);
            }
            // The ledger comes before the callback, which therefore runs with the reply's sums
            // already taken.
            recharge_activity::takeLedger(reply.json, "saveInfo");
            exchanged(reply.json);
            GlobalPrompt::showGlobalPrompt(LL("duihuanchenggong2"));
        });
}

}  // namespace lucky_draw
