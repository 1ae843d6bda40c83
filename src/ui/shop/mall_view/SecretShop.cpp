// The secret shop: exchange gifts that the services list for the account, claimed once for free, and the goods sold
// for real money, bought through the payment road and collected one purchase at a time.
#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/Money.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "net/GiftCompletions.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "pay/LedgerRecords.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/ui/Ui.h"
#include "screens/classic/store/StoreRules.h"
#include "state/History.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/common/ComformScreenController.h"
#include "ui/shop/mall_view/ShoppingMallViewImp.h"

using store::OfferState;

namespace {

// Counted in bytes of the reply's text: 99999 is still read, 100000 is turned away before the
// ledger changes.
constexpr size_t kLongestGiftList = 100000;
/// Pages of a secret card's "ctrl_btnType".
enum SecretAction { kForSale = 0, kClaim = 1, kBought = 3 };
constexpr int kPriceShown = 2;  ///< The page of "ctrl_canBuy" that shows a price in yuan.

// A missing owner or controller is passed over, and a page that is already selected is not set
// again.
void turn(ui::Component* owner, std::string_view controller, int page) {
    if (ui::Controller* found = owner ? owner->getController(controller) : nullptr)
        if (found->getSelectedIndex() != page) found->setSelectedIndex(page);
}

void rebind(widgets::Widget* widget, const void* tag, std::function<void()> action) {
    widget->removeClickListener(tag);
    widget->addClickListener([action = std::move(action)](ui::Event&) { action(); }, tag);
}

void playLabelSound() {
    if (modConst->NEW_PLAY_SOUNDS == 1)
        playSoundNew("CLICK_LABEL");
    else
        playSound(0);
}

// Gives 0 when the pay data is not loaded or does not know the charge id, so a card can be built
// either way.
int chargePrice(const QvGoodItem& goods) {
    const auto* charge = qvData->gamePay ? qvData->gamePay->getPayInfo()->findChargeItem(goods.charge_id) : nullptr;
    return charge ? charge->price : 0;
}

/// What a claimed gift gives, once for the account; gold only once for the account however often the gift is had.
void grantGift(int giftId) {
    // A gift that the ledger does not list gives nothing and leaves every counter alone.
    const ExGiftAttr* gift = store::ledger().GetExGiftInfo(giftId);
    if (!gift) return;
    gift_completions::grantOnce(giftId, [gift, giftId] {
        // Read once, ahead of the loop and of `AddExGiftUsed` below, so each gold entry of this
        // gift is judged by the state before this claim. Read after that call, it would withhold
        // the gold of a first claim.
        const bool used = store::ledger().GetExGiftUsed(giftId);
        const int before = KQDa::getGoodReceiveBeforeNum(giftId);
        for (const auto& entry : gift->gift_list) {
            // The gift lists goods by an id one above the item table's index: good_id 13 is item
            // 12, which `reportReceipt` turns back into 13.
            const int item = entry.good_id - 1;
            const GoodAttr* attr = qvData->dicItem.find(item);
            // Only the entry is skipped, for an unknown item or gold already had; the rest of the
            // gift is still given.
            if (!attr || (attr->ueid == ItemKind::Gold && used)) continue;
            ShoppingMallViewImp::generateGoodsEffect(item, entry.count, 0);
            ShoppingMallViewImp::reportReceipt(item, -1, entry.count, before, giftId, "元宝商城领取");
        }
        store::ledger().AddExGiftUsed(giftId);
        store::SaveGoodsReceiveNum(giftId);
    });
}

}  // namespace

// Takes the item table's index and posts it one higher, so item 12 goes out as good_id 13.
// `before` must be read by the caller ahead of saving the receipt, while the number after is read
// here, at the moment of the call.
void ShoppingMallViewImp::reportReceipt(int item, int goldIdShown, int count, int before, int counterId,
                                        const char* reason) {
    analytics::Properties properties{{"good_id", item + 1},
                                     {"change_type", LL("huoqu")},
                                     {"change_num", count},
                                     {"change_before", before},
                                     {"change_after", KQDa::getGoodReceiveBeforeNum(counterId)},
                                     {"change_reason", reason},
                                     {"good_name", qvData->getNameFromGoodID(item + 1)}};
    // A negative value means the goods came from no charge, as with claimed gifts, which pass -1;
    // the property is then left out altogether.
    if (goldIdShown >= 0) properties["gold_id"] = goldIdShown;
    analytics::post("item_changed", std::move(properties));
}

void ShoppingMallViewImp::downloadExchangeGift() {
    // Claims still open are sent again before the list is asked for, and those open when the form
    // is built go along in its "claims" field.
    gift_completions::resend();
    FormPost(Endpoint::GetGoods, "Post_Exchange_Gift")
        .add("qvid", StatConfig::getInstance()->getAccountName())
        .add("gamePackage", online::packageName())
        .add("platForm", qvData->getPlatform())
        .add("token", qvData->playerToken)
        .add("claims", gift_completions::openClaims())
        .withSpinner()
        .send([watch = lifetime.watch(), this](const FormReply& reply) {
            // The gifts are the service's to list: without its list the shop keeps those it listed before, and the
            // player is told why.
            if (!reply.transferred || !reply.parsed || !reply.json.isArray()) return online::sayNotGranted(reply);
            if (reply.text.size() >= kLongestGiftList) {
                ComformScreenController* dialog = ComformScreenController::getInstance();
                dialog->setDeterminMenue(LL("购买失败"), {}, ComformScreenController::TWO_BUTTONS);
                return dialog->show(true);
            }
            // Parsed into a local first, so a list that fails halfway leaves the ledger's gifts
            // untouched.
            QvAccountBuy offered;
            if (!offered.ParseExGift(reply.json)) return online::sayNotGranted(reply);
            store::ledger().GenerateExchangeGift(&offered);
            // The ledger takes the new gifts even when the view has closed; only the redraw needs
            // the view.
            if (watch) refreshSecretShopList();
        });
}

// Rebuilds all cards from the ledger and the catalogue, and is called again after each claim or
// collect. Inserting at the front decides the order: gifts A and B, then offers X with none
// pending, Y with 2 and Z with 1, end up as Z, Y, B, A, X. What can be collected therefore leads,
// gifts follow, and the remaining offers close the list in their own order.
void ShoppingMallViewImp::refreshSecretShopList() {
    refreshGoldNum();
    auto* tabs = ui::require<ui::List>(shop(), "list_shopType");
    if (tabs->numChildren() > 1) turn(tabs->getChildAt<ui::Component>(1), "ctrl_selected", 1);

    secretMallGoods.clear();
    for (const ExGiftAttr* gift : store::openGifts())
        secretMallGoods.insert(
            secretMallGoods.begin(),
            SecretMallGood{.kind = SecretMallGood::kGift, .giftId = gift->giftID, .giftName = gift->giftName});
    for (const store::PaidOffer& offer : store::paidOffers()) {
        const QvGoodItem& goods = *offer.goods;
        SecretMallGood card{.chargeId = goods.id,
                            .good = HistoryGood(goods.goodIndex, goods.level),
                            .price = chargePrice(goods),
                            .receiveNum = offer.pending,
                            .state = static_cast<int>(offer.state)};
        // One pending purchase is enough to move the card ahead of the gifts.
        secretMallGoods.insert(offer.pending >= 1 ? secretMallGoods.begin() : secretMallGoods.end(), std::move(card));
    }
    // Set last, because `loadSecretMallGoodsList` reads the finished vector by index.
    ui::require<ui::List>(shop(), "list_secretMallGoods")->setNumItems(static_cast<int>(secretMallGoods.size()));
}

// Fills one card, which may have shown goods of the other kind before, so both branches set the
// type page, the button page and the click actions anew. The actions capture ids and prices by
// value, never the entry, since a refresh clears the vector under it.
void ShoppingMallViewImp::loadSecretMallGoodsList(int index, ui::Component* card) {
    if (index < 0 || index >= static_cast<int>(secretMallGoods.size())) return;
    const SecretMallGood& entry = secretMallGoods[index];
    auto* info = card->getChild<ui::Component>("view_goodInfo");
    auto* description = card->getChild<ui::Component>("view_textDescription")->getChild("text_description");
    auto* claim = card->getChild<ui::Component>("btn_lingqu");

    if (entry.kind == SecretMallGood::kGift) {
        // The empty action replaces the details click that paid goods may have left on this card.
        rebind(info, this, [] {});
        info->getChild("load_img")->setIcon("libao.png");
        info->getChild("text_name")->setText(entry.giftName);
        turn(card, "ctrl_type", 1);
        card->getChild("text_type")->setText(LL("礼包"));
        description->setText("---");
        turn(card, "ctrl_btnType", kClaim);
        // `onSecretGiftClaimClick` switches the button off while its request runs, so a card that
        // is filled again has to switch it on.
        claim->setTouchEnabled(true);
        rebind(claim, this, [this, giftId = entry.giftId, claim] { onSecretGiftClaimClick(giftId, claim); });
        return;
    }

    // The card holds only the charge id, so the goods are looked up again; without them or their
    // item there is nothing to fill in.
    const QvGoodItem* goods = store::catalogue().getGoodItemById(entry.chargeId);
    const GoodAttr* attr = goods ? qvData->dicItem.find(goods->goodIndex) : nullptr;
    if (!attr) return;
    rebind(info, this, [this, item = goods->goodIndex, level = goods->level] {
        playLabelSound();
        HistoryGood(item, level).WeaponDetail(this, nullptr, false, "", "");
    });
    info->getChild("load_img")->setIcon(fmt::format("Items/{}.png", attr->image_id));
    info->getChild("text_name")->setText(entry.good.GetGoodsName(goods->num));
    turn(card, "ctrl_type", 0);
    turn(info, "ctrl_hotSell", 0);
    // A copy, so that asking for the effect text leaves the stored card as it is.
    HistoryGood shown = entry.good;
    description->setText(shown.GetEffectInfo());
    // Goods to collect share the claim page and button with gifts but lead to another handler.
    // Received goods get a page only, with no action bound.
    switch (static_cast<OfferState>(entry.state)) {
        case OfferState::Receive:
            turn(card, "ctrl_btnType", kClaim);
            claim->setTouchEnabled(true);
            rebind(claim, this, [this, id = entry.chargeId] { onSecretGoodsCollectClick(id); });
            break;
        case OfferState::Received: turn(card, "ctrl_btnType", kBought); break;
        case OfferState::Buy: {
            turn(card, "ctrl_btnType", kForSale);
            auto* forSale = card->getChild<ui::Component>("view_forSale");
            auto* buy = forSale->getChild<ui::Component>("btn_buy");
            buy->setTouchEnabled(true);
            buy->setGrayed(false);
            turn(buy, "ctrl_canBuy", kPriceShown);
            // The label is in yuan, while the same `entry.price` goes on unconverted to
            // `startPay`, which takes fen.
            forSale->getChild("text_price")->setText(fmt::format("{} {}", wholeYuan(entry.price), LL("yuan")));
            rebind(buy, this, [this, id = entry.chargeId, price = entry.price] { onSecretGoodsBuyClick(id, price); });
            break;
        }
    }
}

// Asks first, then claims from the service, and grants only on its code 1. The dialog's answer and
// the reply both arrive later, so each checks the watch before it touches the view or the claim
// button.
void ShoppingMallViewImp::onSecretGiftClaimClick(int giftId, ui::Component* claim) {
    playClickSound();
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(
        LL("quedinglingquma"),
        [this, giftId, claim, watch = lifetime.watch()](ComformScreenController::EventType answer) {
            if (answer != ComformScreenController::CONFIRM || !watch) return;
            // Switched off before the request leaves, so a second tap cannot send the claim again
            // while the first is under way.
            claim->setTouchEnabled(false);
            FormPost(Endpoint::UserExchange, "Post_Exchange_Gift")
                .add("qvid", StatConfig::getInstance()->getAccountName())
                .add("gamePackage", online::packageName())
                .add("token", qvData->playerToken)
                .add("giftID", giftId)
                .add("claimID", gift_completions::claimOf(giftId))
                .add("platForm", qvData->getPlatform())
                .send([this, giftId, claim, watch](const FormReply& reply) {
                    // Refused, the player reads why, and the claim may be tried again.
                    if (!reply.transferred || !reply.parsed || reply.code() != 1) {
                        // The reason is told even when the mall has closed; only the button needs
                        // a living view.
                        online::sayRefused(reply, LL("qingqiushibai"));
                        if (watch) claim->setTouchEnabled(true);
                        return;
                    }
                    // The gift is the account's whether or not the mall still shows.
                    grantGift(giftId);
                    // Everything after the grant is display, so a closed view may stop here
                    // without losing the gift.
                    if (!watch) return;
                    refreshSecretShopList();
                });
        },
        ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

// Hands over one paid purchase per click: its `num` units, however many purchases are pending.
// Unlike a gift claim it makes no request of its own and works from the local counts.
void ShoppingMallViewImp::onSecretGoodsCollectClick(int chargeId) {
    playClickSound();
    const QvGoodItem* goods = store::catalogue().getGoodItemById(chargeId);
    // The card may be older than the counts. When nothing is left to receive, the click grants
    // nothing and only redraws the list.
    if (!goods || KQDa::getGoodsReceiveNum(chargeId) <= 0) return refreshSecretShopList();
    if (funConst->OpenTransactionOrder) store::ledger().DeleteYBTimes(chargeId, 1);
    // Must be read before `SaveGoodsReceiveNum`, and the receipt sent after it, so that the
    // receipt shows the count on both sides of this collect.
    const int before = KQDa::getGoodReceiveBeforeNum(chargeId);
    StatConfig::getInstance()->onUseBuy(chargeId, goods->num);
    generateGoodsEffect(goods->goodIndex, goods->num, 0);
    store::SaveGoodsReceiveNum(chargeId);
    // Both ids go out one higher than they are kept: charge id 7 is posted as gold_id 8.
    reportReceipt(goods->goodIndex, chargeId + 1, goods->num, before, chargeId, "商城领取");
    refreshSecretShopList();
}

// Only starts the payment: the goods are granted later, in `onPayResult`.
void ShoppingMallViewImp::onSecretGoodsBuyClick(int chargeId, int price) {
    playClickSound();
    const QvGoodItem* goods = store::catalogue().getGoodItemById(chargeId);
    if (!goods) return;
    startPay(*goods, price);
    // Records the tap, not a sale: it is posted even when `startPay` returned early at the
    // real-name check.
    KQDa::onEvent("Pocket-buy", {{"p0", goods->charge_id}, {"p1", "1"}});
}
