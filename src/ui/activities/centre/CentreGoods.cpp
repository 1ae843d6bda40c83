// ActivityTotalView: the goods receipts of the recharge and community rewards.

#include "net/OwedReceipts.h"
#include "ui/activities/ActivityTotalView.h"

// Both overloads pack a grant of goods into a GoodsReceipt marked as buying rounds and hand it to
// owed_receipts::send. The one with a reason also records the task and sets the report to Once.
void ActivityTotalView::checkItem(const GoldMall* entry, int getNum, int surplusNum, int itemID,
                                  const std::string& reason) {
    owed_receipts::send(GoodsReceipt{.goods = entry,
                                     .getNum = getNum,
                                     .surplusNum = surplusNum,
                                     .itemId = itemID,
                                     .recordsTask = true,
                                     .report = GoodsReceipt::Report::Once,
                                     .reason = reason,
                                     .grant = {.buysRounds = true}});
}

// Leaves recordsTask, report and reason at their defaults. The community claim comes here with
// getNum 0.
void ActivityTotalView::checkItem(const GoldMall* entry, int getNum, int surplusNum, int itemID) {
    owed_receipts::send(GoodsReceipt{
        .goods = entry, .getNum = getNum, .surplusNum = surplusNum, .itemId = itemID, .grant = {.buysRounds = true}});
}
