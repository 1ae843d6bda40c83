// Collecting bought goods in the mall: the goods receipt of one goods, and the one-key collect of them all.
#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/records/ShopRecords.h"
#include "net/GoodsReceipt.h"
#include "net/KQDa.h"
#include "platform/ui/Ui.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/RedDots.h"
#include "ui/common/badges/RedDotNode.h"
#include "ui/shop/GoodsCollect.h"
#include "ui/shop/mall/ShoppingMallImpl.h"

namespace {

// The values are the pages of the button's ctrl_state controller, so their numbers must match the
// page.
enum CollectState { kSomethingWaits = 0, kNothingWaits = 1 };

}  // namespace

// Sends a receipt for one goods and runs the callback only once it is granted. With null goods
// nothing is sent and the callback never runs, so a caller must not count on it.
void ShoppingMallImpl::checkItem(const GoldMall* goods, int getNum, int surplusNum, int itemID,
                                 std::function<void()> done) {
    if (!goods) return;
    // The grant needs no screen; what it redraws does.
    GoodsReceipt{.goods = goods,
                 .getNum = getNum,
                 .surplusNum = surplusNum,
                 .itemId = itemID,
                 .grantsWaiting = true,
                 .report = GoodsReceipt::Report::Once,
                 .reason = "//商城检查道具//"}
        .send(lifetime.guard([done = std::move(done)](bool granted) {
            // The callback may be empty, and calling an empty std::function would throw.
            if (granted && done) done();
        }));
}

// More than a question: with a shop table it also rebuilds countsToCollect for all shops. It sets
// a mark of 1 where dealMallGoods adds up pieces, so goods with 5 and 2 waiting in one category
// leave 1 here and 7 there.
bool ShoppingMallImpl::checkCollect() {
    if (qvData->dicGoldMallClass.empty()) return goods_collect::anythingWaits();
    bool waits = false;
    for (auto& [shopId, categories] : countsToCollect) categories.clear();
    for (const auto& [shopId, shop] : qvData->dicGoldMallClass)
        for (const auto& [objectId, goods] : shop.goods)
            if (KQDa::getGoodsReceiveNum(goods.gold_id) > 0 && !goods.classIds.empty()) {
                countsToCollect[shopId][goods.classIds[0]] = 1;
                // The loop goes on after the first find, since each category needs its own mark.
                waits = true;
            }
    // Waiting catalogue goods light the button too, though they enter no category's count.
    return waits || !goods_collect::waitingCatalogueGoods().empty();
}

void ShoppingMallImpl::collectAllGoods() {
    const bool sent =
        goods_collect::collectAll(goods_collect::Tally::Pieces,
                                  lifetime.guard([this](bool accepted, const std::vector<CollectResult>& collected) {
                                      // Kept for a refused reply as well, replacing the results of
                                      // the collect before it.
                                      collectResults = collected;
                                      if (accepted) onCollectAllReply(0);
                                  }));
    // When no collect was sent, what is owed is collected instead.
    if (!sent) goods_collect::collectOwed();
}

// The yuanbao goods are reloaded whichever mall is open, then the open one if it is of another
// kind. The button comes last, because checkCollect writes its marks over the counts that the
// reload made.
void ShoppingMallImpl::onCollectAllReply(int /*code*/) {
    loadGoldMallGoodsData(true);
    if (curShopKind == kCoinMall) loadCoppersMallGoodsData();
    if (curShopKind == kExchangeMall) loadExchangeMallGoodsData();
    if (curShopKind == kDiscountMall) loadDiscountMallGoodsData();
    setCollectAllBtn();
}

void ShoppingMallImpl::setCollectAllBtn() {
    auto* button = part<ui::Component>("btn_yiJianLingQu");
    const bool waits = checkCollect();
    // The button stays clickable in both states: it collects all goods, or without a sound just
    // what is owed.
    button->setPage("ctrl_state", waits ? kSomethingWaits : kNothingWaits);
    if (waits)
        bindClick(button, [this] { collectAllGoods(); });
    else
        bindSilentClick(button, [] { goods_collect::collectOwed(); });
    // Follows checkCollect, which has just rebuilt the counts.
    for (auto& [shopId, node] : shopDotNodes) RedDots::getInstance()->refreshSingleDot(node);
}
