#include "ui/shop/GoodsCollect.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <utility>

#include "app/Localization.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/codes/ItemKind.h"
#include "data/records/GoodAttr.h"
#include "data/records/ShopRecords.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/OwedReceipts.h"
#include "net/data/TaskFile.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "platform/engine/base/Immortal.h"
#include "state/History.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"

namespace goods_collect {
namespace {

constexpr int kCollectAccepted = 0;

using Done = std::function<void(bool accepted, const std::vector<CollectResult>& collected)>;

QvAccountBuy& ledger() {
    return *qvData->accountBuy;
}

std::vector<CollectResult> grantWaiting(const Granting& granting, const std::vector<Waiting>& catalogue) {
    const bool pieces = granting.tally == Tally::Pieces;
    const auto grant = [&granting](int item, int count, int level) {
        if (granting.effect)
            granting.effect(item, count, level);
        else
            KQDa::GenerateGoodsEffect(item, count, level);
    };
    std::vector<CollectResult> collected;
    for (const GoldMall* goods : mallGoods()) {
        const int n = KQDa::getGoodsReceiveNum(goods->gold_id);
        if (n <= 0) continue;
        for (int i = 0; i < n; ++i) grant(goods->good_id, goods->num, goods->level);
        qvData->saveTaskProgressByType(taskfile::kGoodsReceived, goods->good_id, goods->num * n, 0, false);
        KQDa::SaveGoodsReceiveNum(goods->gold_id, n);
        // The list names what arrived: each purchase brings `num` of the item.
        collected.push_back({goods->good_id, goods->num * n});
        qvData->checkSpecialGoods(goods->gold_id, pieces ? n : goods->num * n);
    }
    // What the request named of the catalogue, no more than still waits now.
    for (const auto& [goods, named] : catalogue) {
        const bool isGold = qvData->dicItem[goods->goodIndex].ueid == ItemKind::Gold;
        const bool grants = !isGold || granting.goldGoodsGiveGold;
        int count = KQDa::getGoodsReceiveNum(goods->id);
        if (isGold) count = funConst->OpenTransactionOrder ? ledger().GetYBTimes(goods->id) : 0;
        count = std::min(named, count);
        if (count <= 0) continue;
        for (int i = 0; i < count; ++i) {
            if (funConst->OpenTransactionOrder) ledger().DeleteYBTimes(goods->id, 1);
            if (grants) grant(goods->goodIndex, goods->num, 0);
        }
        if (grants) {
            qvData->saveTaskProgressByType(taskfile::kGoodsReceived, goods->goodIndex, goods->num * count, 0, false);
            collected.push_back({goods->goodIndex, goods->num * count});
        }
        KQDa::SaveGoodsReceiveNum(goods->id, count);
        qvData->checkSpecialGoods(goods->id, pieces ? count : goods->num * count);
    }
    qvData->updateTaskDataToServer();
    return collected;
}

/// What one Collect All fetches, and how it tells the player.
struct Collect {
    Shown shown;
    /// Nothing is said where nothing came: the screen tells of goods of its own.
    bool quiet = false;
    /// The purchases, where some waited as it began.
    std::optional<Granting> purchases;
};

/// The callers of the Collect All under way, none while none is: a tap while it is out joins it, and hears how it
/// ended, so that the player hears once what came.
std::optional<std::vector<Done>>& underWay() {
    return engine::immortal<std::optional<std::vector<Done>>>();
}

/// Adds lines to a list of goods, an item's pieces on its one line.
void addTo(std::vector<CollectResult>& goods, const std::vector<CollectResult>& more) {
    for (const CollectResult& line : more) {
        const auto same = std::ranges::find(goods, line.id, &CollectResult::id);
        if (same == goods.end())
            goods.push_back(line);
        else
            same->num += line.num;
    }
}

/// Tells the player what came: the goods, in the screen's list; else why nothing could come, the purchases' refusal
/// or want of an answer first; else that nothing waited, which only the service can tell.
void tell(const Collect& collect, const std::vector<CollectResult>& goods, const ServiceReply* purchases,
          const owed_receipts::Fetched& owed) {
    if (!goods.empty()) {
        if (!collect.shown || !collect.shown(goods))
            CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoodId(goods);
        return;
    }
    if (collect.quiet) return;
    if (purchases && purchases->code() != kCollectAccepted) return online::sayRefused(*purchases);
    if (owed.unanswered) return online::sayRefused(*owed.unanswered);
    if (!online::serviceWasReached()) return online::sayUnreachable();
    GlobalPrompt::showGlobalPrompt(LL("yiwukelingqudaoju"));
}

void finish(const Collect& collect, const owed_receipts::Fetched& owed, bool accepted,
            std::vector<CollectResult> collected, const ServiceReply* purchases) {
    addTo(collected, owed.goods);
    // Ended before its callers hear of it, so that a tap that one of them answers begins another. They redraw first,
    // so that the word stands over what they redraw.
    const std::vector<Done> waiting = std::move(*underWay());
    underWay().reset();
    for (const Done& done : waiting)
        if (done) done(accepted, collected);
    tell(collect, collected, purchases, owed);
}

/// Reports what waits of the purchases now, once what rewards owed has come, and grants it on the service's yes.
void collectPurchases(const Collect& collect, const owed_receipts::Fetched& owed) {
    nlohmann::json items = nlohmann::json::array();
    for (const GoldMall* goods : mallGoods())
        if (const int n = KQDa::getGoodsReceiveNum(goods->gold_id); n > 0)
            items.push_back({{"getNum", ledger().GetPayTimes(goods->gold_id) - n},
                             {"surplusNum", n},
                             {"gold_id", goods->gold_id},
                             {"owed", 0}});
    std::vector<Waiting> catalogue = waitingCatalogueGoods();
    // Collected meanwhile, by another tap of the screen's.
    if (items.empty() && catalogue.empty()) return finish(collect, owed, false, {}, nullptr);
    // The service counts what a playthrough received of the catalogue's goods as of the mall's, so that its receipts
    // follow the bag. Gold is the account's, and waits in the ledger alone.
    for (const auto& [goods, count] : catalogue)
        if (qvData->dicItem[goods->goodIndex].ueid != ItemKind::Gold)
            items.push_back({{"getNum", ledger().GetPayTimes(goods->id) - count},
                             {"surplusNum", count},
                             {"gold_id", goods->id},
                             {"owed", 0}});

    const auto onReply = [collect, owed, catalogue = std::move(catalogue)](const ServiceReply& reply) {
        // Nothing is granted without the service's yes.
        const bool accepted = reply.code() == kCollectAccepted;
        finish(collect, owed, accepted,
               accepted ? grantWaiting(*collect.purchases, catalogue) : std::vector<CollectResult>(), &reply);
    };
    const auto withheld = [collect, owed] { finish(collect, owed, false, {}, &ServiceReply::notSent()); };
    nlohmann::json body{{"itemlist", items.empty() ? nlohmann::json() : items}};
    if (!HttpManager::getInstance()->postJson("/checkitemlist", std::move(body), onReply,
                                              settings::get(settings::kApiHost), withheld))
        withheld();
}

/// Begins a Collect All, or joins the one under way. What rewards left owing comes first, by receipts of its own,
/// which the list of purchases leaves alone ("owed": 0).
void start(Collect collect, Done done) {
    if (underWay()) return underWay()->push_back(std::move(done));
    underWay().emplace().push_back(std::move(done));
    owed_receipts::resend([collect = std::move(collect)](const owed_receipts::Fetched& owed) {
        if (!collect.purchases) return finish(collect, owed, false, {}, nullptr);
        collectPurchases(collect, owed);
    });
}

}  // namespace

std::vector<const GoldMall*> mallGoods() {
    std::vector<const GoldMall*> goods;
    if (!qvData->dicGoldMallClass.empty()) {
        for (const auto& entry : qvData->goldMallById) goods.push_back(entry.second);
        return goods;
    }
    const int table = history->var(Var::GoldMall);
    const bool additional = table > 0 && table - 1 < static_cast<int>(qvData->goldMallAdditional.size());
    for (const GoldMall& row : additional ? qvData->goldMallAdditional[table - 1].rows : qvData->dicGoldMall)
        goods.push_back(&row);
    return goods;
}

std::vector<Waiting> waitingCatalogueGoods() {
    std::vector<Waiting> waiting;
    for (const QvGoodItem& goods : qvData->gamePay->getGoodCharge()->items) {
        const GoodAttr* item = qvData->dicItem.find(goods.goodIndex);
        if (goods.isFree() || !item) continue;
        int count = KQDa::getGoodsReceiveNum(goods.id);
        if (item->ueid == ItemKind::Gold) count = funConst->OpenTransactionOrder ? ledger().GetYBTimes(goods.id) : 0;
        if (!goods.is_display && !(ledger().isBuy(goods.id) && count > 0)) continue;
        if (count > 0) waiting.push_back({&goods, count});
    }
    return waiting;
}

bool anythingWaits() {
    const auto mallWaits = [](const GoldMall* goods) { return KQDa::getGoodsReceiveNum(goods->gold_id) > 0; };
    return std::ranges::any_of(mallGoods(), mallWaits) || !waitingCatalogueGoods().empty();
}

void collectOwed(Shown shown) {
    start({.shown = std::move(shown)}, {});
}

void collectOwedBeside() {
    start({.quiet = true}, {});
}

bool collectAll(Tally tally, Done done) {
    return collectAll(Granting{.tally = tally}, std::move(done));
}

bool collectAll(Granting granting, Done done) {
    if (!anythingWaits()) return false;
    Shown shown = std::move(granting.shown);
    start({.shown = std::move(shown), .purchases = std::move(granting)}, std::move(done));
    return true;
}

}  // namespace goods_collect
