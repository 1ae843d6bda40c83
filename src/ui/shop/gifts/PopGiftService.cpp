// The pop-up gift service's talk with the game's service: the offers and labels, the limit and discount data it needs
// to price them, the pop and buy logs, the buy-once check and the yuanbao purchase.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/OwedReceipts.h"
#include "net/PayResults.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "pay/QvPayInfo.h"
#include "platform/engine/system/Clock.h"
#include "state/History.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/WaitingView.h"
#include "ui/shop/gifts/LimitGiftForms.h"
#include "ui/shop/gifts/PopGiftImpl.h"

namespace {

// Talks to the service in two ways, JSON posts for the offers, logs and purchases, and forms for
// the limit and discount data. Each load lowers a flag and raises it on its answer, and
// joinIfLoaded lets the waiting step run once all of them are up. A purchase leaves a trail
// through buyLogId: uploadClickLog gets it from the service, and updateClickLog and buyGoldPopGift
// send it back. Offers are shared by pointer between the map, the pop list and the box lists, so a
// count changed through one is seen in all.
constexpr int kSucceeded = 1, kFormAccepted = 1, kGoodsTask = 5;
/// The labels of the configuration's "userLabel", in the order they are read.
constexpr const char* kLabelKinds[] = {"payMoneyLabel", "registerTimeLabel", "payItemLabelList", "holdGoldNumLabel"};
constexpr int kFromBox = 1;

void toast(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(text);
}

// Posts are plain unless the caller says otherwise; buyGoldPopGift, which spends yuanbao, asks for
// Purchase.
void post(Endpoint endpoint, nlohmann::json body, HttpManager::JsonCallback reply,
          HttpManager::Posting posting = HttpManager::Posting::Plain) {
    HttpManager::getInstance()->postJsonNew(funConst->url(endpoint), std::move(body), std::move(reply), {}, {},
                                            posting);
}

}  // namespace

PopGift* PopGift::getInstance() {
    return PopGiftImpl::instance();
}

PopGiftImpl* PopGiftImpl::instance() {
    // Lives as long as the process, whatever its schedules hold.
    return singleNode<PopGiftImpl>();
}

// Looks in the slot instead of calling instance(), so that ending a game does not create the
// service just to empty it.
void PopGiftImpl::gameEnded() {
    if (PopGiftImpl* made = singleNodeSlot<PopGiftImpl>()) made->forgetOffers();
}

void PopGiftImpl::updateGiftBox() {}

// Drops what belongs to the finished game: offers, labels, prices, the offer being bought and its
// log id. The hooks set by init stay, so the same object serves the next game.
void PopGiftImpl::forgetOffers() {
    giftMap.clear();
    giftGoldIds.clear();
    popList.clear();
    rmbBoxList.clear();
    goldBoxList.clear();
    boxShowList.clear();
    userLabels.clear();
    popIndex = 0;
    limitGiftMap.clear();
    discountGoodMap.clear();
    // Raised while no label request is under way. refreshData does not go through getUserLabel, so
    // were this false, joinIfLoaded would wait for an answer nobody asked for. The other two start
    // low because their data is gone.
    labelLoaded = true;
    limitLoaded = discountLoaded = false;
    partyHeroIds.clear();
    ownedItemIds.clear();
    curGift.reset();
    buyLogId.clear();
}

// Resets the state and hangs the service on the pay results. The hooks capture nothing and go
// through instance().
bool PopGiftImpl::init() {
    // Never on a scene: entering lets the count-down run on it.
    onEnter();
    labelLoaded = true;
    limitLoaded = discountLoaded = popShowing = boxShowing = false;
    giftMap.clear();
    giftGoldIds.clear();
    userLabels.clear();
    buyLogId.clear();
    countdownTexts.clear();
    curGift.reset();
    payResultHooks().popGift = [](const ScreenResponse& result) { instance()->onPayResult(result); };
    payResultHooks().updatePayId = [](const std::string& payId) { instance()->updatePayId(payId); };
    payResultHooks().popGiftLimit = [](const Json::Value& entry) {
        if (js::has(entry, "gift_id") && js::has(entry, "user_buy_count"))
            instance()->hearBought(js::getInt(entry, "gift_id"), js::getInt(entry, "user_buy_count"));
    };
    return true;
}

// Takes one label or a list of them; any other JSON, such as null, adds nothing. ["A", "B", "A",
// ""] leaves A and B, since the set drops the repeat and empty labels are refused.
void PopGiftImpl::appendUserLabel(const nlohmann::json& labels) {
    if (labels.is_string()) return appendUserLabel(labels.get<std::string>());
    if (!labels.is_array()) return;
    for (const nlohmann::json& label : labels) appendUserLabel(js::asLooseString(label));
}

// `done` runs after a refusal too, and then works with the offers and labels of the last good
// load, because they are cleared only once a new set has arrived.
void PopGiftImpl::getUserLabelAndGiftConfig(std::function<void()> done) {
    if (modConst->POP_GIFT == 0) return;
    post(Endpoint::GetUserLabelAndPopGiftConfig, nlohmann::json::object(),
         [this, done = std::move(done)](const ServiceReply& reply) {
             if (reply.code() != kSucceeded) {
                 online::sayRefused(reply);
             } else {
                 giftMap.clear();
                 giftGoldIds.clear();
                 userLabels.clear();
                 const nlohmann::json& labels = js::member(reply.body(), "userLabel");
                 for (const char* kind : kLabelKinds) appendUserLabel(js::member(labels, kind));
                 for (const nlohmann::json& offer : js::getArray(reply.body(), "pop_gift_list")) {
                     PopGiftPtr gift = PopGiftData::fromJson(offer);
                     // Read before the next line moves the pointer away, after which `gift` is
                     // empty. If two offers share a giftId, the later one replaces the earlier in
                     // the map.
                     giftGoldIds.insert(gift->goldId);
                     giftMap[gift->giftId] = std::move(gift);
                 }
             }
             if (done) done();
         });
}

// Called by every load as it ends, in whatever order the answers come. If the discounts arrive
// first, limitLoaded is still false and nothing happens; the limit answer then runs `done`.
void PopGiftImpl::joinIfLoaded(const std::function<void()>& done) {
    if (labelLoaded && limitLoaded && discountLoaded && done) done();
}

// Refreshes the labels without touching the offers. A refused answer keeps the old labels, yet the
// flag goes up either way so that whoever waits is not held for ever.
void PopGiftImpl::getUserLabel(const std::function<void()>& done) {
    labelLoaded = false;
    post(Endpoint::GetUserPopGiftLabel, nullptr, [this, done](const ServiceReply& reply) {
        if (reply.code() > 0 && js::getInt(reply.body(), "status") == kSucceeded) {
            userLabels.clear();
            const nlohmann::json& labels = js::member(reply.body(), "userLabel");
            for (const char* kind : kLabelKinds) appendUserLabel(js::member(labels, kind));
        }
        labelLoaded = true;
        joinIfLoaded(done);
    });
}

void PopGiftImpl::getLimitData(const std::function<void()>& done) {
    // Lowered before getDiscountData is called, so both flags are down before either request is
    // sent and an early discount answer cannot join on an old limit flag.
    limitLoaded = false;
    getDiscountData(done);
    limitGiftListForm().send([this, done](const FormReply& reply) {
        // Emptied even when the request failed: limited goods then cannot be bought until a later
        // load succeeds, rather than being sold on old counts.
        limitGiftMap.clear();
        if (reply.transferred && reply.parsed && reply.code() == kFormAccepted) {
            for (const Json::Value& item : js::getArray(reply.json, "itemList")) {
                if (!js::has(item, "gold_id") || js::member(item, "gold_id").isNull()) continue;
                const int goldId = js::getInt(item, "gold_id");
                const PurchaseLimitGift* row = findLimitGift(goldId);
                // Keeps only goods that a loaded offer sells and that have a row of their own,
                // which supplies the charge.
                if (!giftGoldIds.contains(goldId) || !row) continue;
                // Without a charge there is no price, and the offer is not sold.
                const QvPayInfo::QvChargeItem* charge = qvData->gamePay->getPayInfo()->findChargeItem(row->charge_id);
                if (!charge) continue;
                // Stored in whole yuan, as checkPopGiftCanBuy takes it over unchanged: a charge of
                // 1200 fen is kept as 12.
                limitGiftMap[goldId] = {js::getInt(item, "sum_limit"), charge->price / 100};
            }
        }
        limitLoaded = true;
        joinIfLoaded(done);
    });
}

// Runs beside the limit request and shares its `done`. Like the limits, the discounts are emptied
// before the answer is judged, so a failed load leaves none on sale.
void PopGiftImpl::getDiscountData(const std::function<void()>& done) {
    discountLoaded = false;
    FormPost form(Endpoint::GetDiscountBuyInfo, "getdiscountbuyinfo");
    form.add("gamePackage", online::packageName())
        .add("gameToken", qvData->playerToken)
        .add("platform", qvData->getPlatform());
    form.send([this, done](const FormReply& reply) {
        discountGoodMap.clear();
        if (reply.transferred && reply.parsed && reply.json.isObject() && !reply.json.empty() &&
            reply.code() == kFormAccepted) {
            for (const Json::Value& item : js::getArray(reply.json, "userDiscountBuyList")) {
                const int left = js::getInt(item, "fNum");
                if (left == 0) continue;
                const auto found = qvData->discountShopMallMap.find(js::getInt(item, "itemID"));
                // The service names a discount by itemID while offers name goods by gold id, so
                // the mall row translates one into the other and the map is keyed by the gold id.
                if (found == qvData->discountShopMallMap.end() || !giftGoldIds.contains(found->second->gold_id))
                    continue;
                // The stored row carries the number left, which checkPopGiftCanBuy copies into the
                // offer's remainCount.
                discountGoodMap[found->second->gold_id] = found->second->setFnum(left);
            }
        }
        discountLoaded = true;
        joinIfLoaded(done);
    });
}

// The offers are marked before the post and its answer is ignored, so a lost log does not make
// them pop again in this session. popTime is set anew here, so an offer shown for some hours
// counts them from the moment it was shown.
void PopGiftImpl::uploadPopLog(const std::vector<PopGiftPtr>& gifts) {
    nlohmann::json shown = nlohmann::json::array();
    for (const PopGiftPtr& gift : gifts) {
        gift->popTime = engine::Clock::nowSeconds();
        gift->popStatus = kPoppedBefore;
        shown.push_back(gift->popLogEntry());
    }
    post(Endpoint::UploadUserPopGiftPopLog, {{"user_pop_gift_list", shown}}, [](const ServiceReply&) {});
}

// Opens the service's record of a purchase attempt. The waiting view stays up until the answer,
// which brings the id that the later steps of the purchase send.
void PopGiftImpl::uploadClickLog(const PopGiftData& gift) {
    WaitingView::getInstance()->show();
    post(Endpoint::CreateUserPopGiftBuyLog,
         {{"gift_id", gift.giftId},
          {"gold_id", gift.goldId},
          {"type", gift.type},
          {"price_type", gift.priceType},
          {"price", gift.price}},
         [this](const ServiceReply& reply) {
             // Cleared before the answer is judged, so a refused log does not leave the previous
             // attempt's id to be updated in its place.
             buyLogId.clear();
             if (reply.code() == kSucceeded) buyLogId = js::getString(reply.body(), "_id");
             WaitingView::getInstance()->close();
         });
}

// Status 0 goes with a pay id once that is known, and -1 with an empty one when a pay result
// brought no goods. Nothing waits for the answer.
void PopGiftImpl::updateClickLog(int status, const std::string& payId) {
    post(Endpoint::UpdateUserPopGiftBuyLog, {{"status", status}, {"_id", buyLogId}, {"payID", payId}},
         [](const ServiceReply&) {});
}

void PopGiftImpl::updatePayId(const std::string& payId) {
    // Pay ids that arrive while neither the pop-up nor the box is showing are not written to the
    // offer's log.
    if (boxShowing || popShowing) updateClickLog(0, payId);
}

// Runs at most one of its callbacks: `then` when the check is switched off or finds no purchase,
// `notChecked` when the service gave no yes. If the offer was already bought neither runs; the
// counts are corrected, the player is told, and the box or pop-up is brought up to date.
void PopGiftImpl::checkUserPopGiftCount(int giftId, int origin, std::function<void()> then,
                                        std::function<void()> notChecked) {
    if (modConst->POPGIFT_BUY_ONCE == 0) {
        if (then) then();
        return;
    }
    post(Endpoint::CheckUserPopGiftCount, {{"gift_id", giftId}},
         [this, giftId, origin, then = std::move(then), notChecked = std::move(notChecked)](const ServiceReply& reply) {
             // A check that came to no yes says nothing of the offer: the player hears why, in the service's words or
             // the network's, and the offer stays with its Buy, to be tried again.
             if (reply.code() != kSucceeded) {
                 online::sayNotGranted(reply);
                 if (notChecked) notChecked();
                 return;
             }
             const int bought = js::getInt(reply.body(), "user_buy_count");
             if (bought < 1) {
                 if (then) then();
                 return;
             }
             hearBought(giftId, bought);
             toast(LL("libaoyigoumai"));
             if (origin == kFromBox)
                 refreshPopGiftBox();
             else
                 closePopGiftView();
         });
}

// Takes the service's total rather than adding to the local one, so hearing the same news twice
// changes nothing. With a buyCount of 1 and 2 bought, the rest is held at 0 instead of -1. Offers
// not loaded are ignored.
void PopGiftImpl::hearBought(int giftId, int bought) {
    const auto found = giftMap.find(giftId);
    if (found == giftMap.end()) return;
    found->second->userBuyCount = bought;
    found->second->remainCount = std::max(found->second->buyCount - bought, 0);
    if (boxShowing) renderPopGiftBox();
}

void PopGiftImpl::buyGoldPopGift(const PopGiftPtr& gift) {
    // Time is tested again because the offer may have run out while it stood on the screen.
    if (!checkPopGiftCanBuyTime(*gift)) {
        toast(LL("libaochaoshi"));
        refreshPopGiftBox();
        return;
    }
    WaitingView::getInstance()->show();
    post(
        Endpoint::UpdateUserPopGiftGoldBuyLog, {{"gift_id", gift->giftId}, {"_id", buyLogId}},
        [this, gift](const ServiceReply& reply) {
            WaitingView::getInstance()->close();
            if (reply.code() != kSucceeded) {
                online::sayPurchaseUnheard(reply, LL("goumaishibai"), LL("popgift_buy_unheard"));
            } else {
                if (curGift) {
                    ++curGift->userBuyCount;
                    --curGift->remainCount;
                }
                // Yuanbao is taken and goods are granted only after the service's yes, so a
                // refusal changes neither.
                KQDa::addGold(-gift->price);
                grantYuanbaoGift(*gift);
                StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
                toast(LL("goumaichenggong1"));
            }
            // Done after a refusal as well as a success, so the box does not keep showing the
            // state from before the attempt.
            refreshPopGiftBox();
        },
        HttpManager::Posting::Purchase);
}

// Hands over what checkPopGiftCanBuy last found for the offer, by its kind of goods; goods paid
// for with money are granted in onPayResult instead.
void PopGiftImpl::grantYuanbaoGift(const PopGiftData& gift) {
    QvAccountBuy& ledger = *qvData->accountBuy;
    // The ledger entry is made under the goods' own gold id, the one checkPopGiftCanBuy looks up
    // for mall goods, so their rebuy limit takes this purchase into account.
    const auto grant = [&](int item, int num, int level, int goldId, int received) {
        KQDa::GenerateGoodsEffect(item, num, level);
        ledger.AddPayTimes(goldId, true, 0);
        KQDa::SaveGoodsReceiveNum(goldId, received);
        qvData->saveTaskProgressByType(kGoodsTask, item, num, gift.price, true);
    };
    switch (gift.goods()) {
        case PopGoods::Pack:
            // A pack counts its goods in pieces, which the service owes until their receipts fetch them, kept until
            // their answers come: the purchase whose answer was lost brings as many, at Collect All or the next
            // start, and never more.
            owed_receipts::fetchPieces(gift.rewardList);
            // Gold ids that are special, or that lead to no item and give a negative index, move
            // no task forward.
            for (const auto& [goldId, count] : gift.rewardList)
                if (const int item = qvData->getGoodIDFromGoldID(goldId); item >= 0 && !GoldId::isSpecial(goldId))
                    qvData->saveTaskProgressByType(kGoodsTask, item, count, gift.price, true);
            break;
        case PopGoods::MallGoods:
            // Null when the last check did not settle on mall goods, and then nothing is granted.
            if (const GoldMall* goods = gift.goldMallGood)
                grant(goods->good_id, goods->num, goods->level, goods->gold_id, 1);
            break;
        case PopGoods::DiscountGoods:
            if (const DiscountShopMall* goods = gift.discountGood)
                grant(goods->good_id, goods->num, goods->level, goods->gold_id, 1);
            break;
        default: break;
    }
}
