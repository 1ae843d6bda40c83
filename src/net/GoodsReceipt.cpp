#include "net/GoodsReceipt.h"

#include "data/ChessData.h"
#include "data/Endpoint.h"
#include "net/FormPost.h"
#include "net/OwedReceipts.h"
#include "net/StatConfig.h"
#include "net/data/TaskFile.h"

namespace {

constexpr int kAccepted = 1;

}  // namespace

namespace {

/// A receipt of a stage's win names the playthrough whose win owes its goods, the stage and the battle won.
FormPost receiptForm(int itemId, int getNum, int surplusNum, const char* owed, const std::string& receiptId,
                     const std::string& game = {}, int stage = 0, const std::string& win = {}) {
    const StatConfig* client = StatConfig::getInstance();
    FormPost form(Endpoint::CheckItem, "Post_Pay_Recoder");
    form.add("qvid", client ? client->getAccountName() : "")
        .add("packageName", online::packageName())
        .add("imei", "")
        .add("gameToken", qvData->playerToken)
        .add("platform", qvData->getPlatform())
        .add("itemID", itemId)
        .add("getNum", getNum)
        .add("surplusNum", surplusNum);
    if (owed) form.add("owed", owed);
    if (!receiptId.empty()) form.add("receiptID", receiptId);
    if (!game.empty()) form.add("game", game);
    if (!game.empty() && stage > 0) form.add("stage", stage);
    if (!game.empty() && stage > 0 && !win.empty()) form.add("win", win);
    form.sign();
    return form;
}

}  // namespace

FormPost GoodsReceipt::form(int itemId, int getNum, int surplusNum) {
    return receiptForm(itemId, getNum, surplusNum, nullptr, {});
}

FormPost GoodsReceipt::form(const std::string& receiptId) const {
    return receiptForm(itemId < 0 ? goods->gold_id : itemId, getNum, surplusNum,
                       countsAsBought() ? "0"
                       : inPieces       ? "2"
                                        : "1",
                       receiptId, countsAsBought() ? std::string() : game, stage, win);
}

void GoodsReceipt::send(std::function<void(bool granted)> done) const {
    if (!goods) return;
    // A reward's receipt is kept until its answer comes: the service has the goods owed until one reaches the game.
    if (!countsAsBought()) return owed_receipts::send(*this, std::move(done));
    FormPost post = form();
    if (spinner) post.withSpinner();
    post.send([receipt = *this, done = std::move(done)](const FormReply& reply) {
        const bool accepted = reply.transferred && reply.parsed && reply.code() == kAccepted;
        if (accepted) receipt.grantUnits();
        if (done) done(accepted);
    });
}

void GoodsReceipt::grantUnits() const {
    const int goldId = goods->gold_id;
    // Pieces of a reward count nowhere but in the bag and the goods task: no purchase is received by them.
    if (inPieces) return qvData->checkinGoodsToBag({{goldId, std::max(surplusNum, 0)}}, ChessData::kNoPurchase);
    const int units = std::max(grantsWaiting ? KQDa::getGoodsReceiveNum(goldId) : surplusNum, 0);
    if (recordsTask && units > 0)
        qvData->saveTaskProgressByType(taskfile::kGoodsReceived, goods->good_id, goods->num * units, 0, true);

    // Only purchases count as received: a reward counted there would take the place of a purchase of the same row.
    int received = KQDa::getGoodReceiveBeforeNum(goldId);
    const int first = received;
    for (int unit = 0; unit < units; ++unit) {
        KQDa::GenerateGoodsEffect(goods->good_id, goods->num, goods->level, grant);
        if (countsAsBought()) KQDa::SaveGoodsReceiveNum(goldId, 1);
        if (report == Report::EachUnit)
            KQDa::reportGoodsReceived(goods->good_id, goldId, goods->num, received, reason, true);
        received = KQDa::getGoodReceiveBeforeNum(goldId);
    }
    if (report == Report::Once) KQDa::reportGoodsReceived(goods->good_id, goldId, units, first, reason, true);
}
