// ActivityViewImplement: goods that the activity services award. None of these touches the screen, so a reply that
// comes after it has closed still grants.

#include "data/ChessData.h"
#include "net/GoodsReceipt.h"
#include "net/KQDa.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/centre/LuckyDrawRequests.h"

namespace {

/// The screen's goods mark the rounds that a bought-rounds item lists.
constexpr GoodsGrant kScreenGrant{.buysRounds = true};

}  // namespace

void ActivityViewImplement::getGoodsToBackpack(int goldId, int times, const std::string& reason) {
    lucky_draw::fetchGoods(goldId, times, reason);
}

void ActivityViewImplement::GenerateGoodsEffect(int goodsIndex, int count, int level) {
    KQDa::GenerateGoodsEffect(goodsIndex, count, level, kScreenGrant);
}

void ActivityViewImplement::SaveGoodsReceiveNum(int goldId) {
    KQDa::SaveGoodsReceiveNum(goldId, 1);
}

void ActivityViewImplement::checkItem(const GoldMall* record, int gotCount, int grantCount, int shopId,
                                      const std::string& reason) {
    GoodsReceipt{.goods = record,
                 .getNum = gotCount,
                 .surplusNum = grantCount,
                 .itemId = shopId,
                 .recordsTask = true,
                 .report = GoodsReceipt::Report::Once,
                 .reason = reason,
                 .grant = kScreenGrant}
        .send();
}

void ActivityViewImplement::checkBoughtItem(const GoldMall* record, int grantCount, const std::string& reason) {
    GoodsReceipt{.goods = record,
                 .getNum = KQDa::getGoodReceiveBeforeNum(record->gold_id),
                 .surplusNum = grantCount,
                 .recordsTask = true,
                 .ofPurchases = true,
                 .report = GoodsReceipt::Report::Once,
                 .reason = reason,
                 .grant = kScreenGrant}
        .send();
}
