#include "net/GoodsReceipt.h"

#include "data/ChessData.h"
#include "data/Endpoint.h"
#include "net/FormPost.h"
#include "net/StatConfig.h"
#include "net/data/TaskFile.h"

namespace {

constexpr int kAccepted = 1;

}  // namespace

FormPost GoodsReceipt::form(int itemId, int getNum, int surplusNum) {
    const StatConfig* client = StatConfig::getInstance();
    FormPost form(Endpoint::CheckItem, "Post_Pay_Recoder");
    form.add("qvid", client ? client->getAccountName() : "")
        .add("packageName", online::packageName())
        .add("imei", "")
        .add("gameToken", qvData->playerToken)
        .add("platform", qvData->getPlatform())
        .add("itemID", itemId)
        .add("getNum", getNum)
        .add("surplusNum", surplusNum)
        .sign();
    return form;
}

void GoodsReceipt::send(std::function<void(bool granted)> done) const {
    if (!goods) return;
    FormPost post = form(itemId < 0 ? goods->gold_id : itemId, getNum, surplusNum);
    if (spinner) post.withSpinner();
    post.send([receipt = *this, done = std::move(done)](const FormReply& reply) {
        const bool accepted = reply.transferred && reply.parsed && reply.code() == kAccepted;
        if (accepted) receipt.grantUnits();
        if (done) done(accepted);
    });
}

void GoodsReceipt::grantUnits() const {
    const int goldId = goods->gold_id;
    const int units = std::max(grantsOwed ? KQDa::getGoodsReceiveNum(goldId) : surplusNum, 0);
    if (recordsTask && units > 0)
        qvData->saveTaskProgressByType(taskfile::kGoodsReceived, goods->good_id, goods->num * units, 0, true);

    const int first = KQDa::getGoodReceiveBeforeNum(goldId);
    for (int unit = 0; unit < units; ++unit) {
        const int before = KQDa::getGoodReceiveBeforeNum(goldId);
        KQDa::GenerateGoodsEffect(goods->good_id, goods->num, goods->level, grant);
        KQDa::SaveGoodsReceiveNum(goldId, 1);
        if (report == Report::EachUnit)
            KQDa::reportGoodsReceived(goods->good_id, goldId, goods->num, before, reason, true);
    }
    if (report == Report::Once) KQDa::reportGoodsReceived(goods->good_id, goldId, units, first, reason, true);
}
