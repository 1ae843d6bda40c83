/*
 * Carries out what the store's buttons ask for and takes in the services' answers. A press ends
 * either in an immediate grant or in a request whose goods wait in a member such as payGoldId,
 * mallPurchase, mallReceipt or exGiftId. onResponse passes the answer to a handler that takes the
 * member out with std::exchange, so one request is settled at most once. Grants go through
 * GenerateGoodsEffect, and the lists are rebuilt after the records are written, because captions
 * and buttons are worked out from gold, money and the ledger.
 */
#include <algorithm>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "app/Sounds.h"
#include "core/JsonAccess.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/codes/GoldId.h"
#include "data/codes/ItemKind.h"
#include "net/FormPost.h"
#include "net/GiftCompletions.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/SelectPayController.h"
#include "screens/classic/shop/SelectPayScreen.h"
#include "screens/classic/store/StoreInfoScreen.h"
#include "screens/classic/store/XianRenListColumnItem.h"
#include "state/History.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/ComformSelectController.h"

using store::OfferState;

namespace {

constexpr const char* kCheckConnection = "请检查网络连接";

StatConfig& webClient() {
    return *StatConfig::getInstance();
}

/// The dialogs outlive the store, so their answers look it up.
StoreInfoScreen* findOpenStore() {
    return dynamic_cast<StoreInfoScreen*>(Chess::getInstance()->getScreenByID(ScreenId::StoreInfo));
}

void askInStore(const char* questionKey, std::function<void()> onYes) {
    auto* dialog = ComformScreenController::getInstance();
    // Owns its copy of the action, as the answer comes after this function has returned. Any
    // answer other than CONFIRM does nothing.
    const auto onAnswer = [onYes = std::move(onYes)](ComformScreenController::EventType answer) {
        if (answer == ComformScreenController::CONFIRM) onYes();
    };
    dialog->setDeterminMenue(LL(questionKey), onAnswer, ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

void confirmSecretPurchase(int count) {
    StoreInfoScreen* screen = findOpenStore();
    if (!screen) return;
    // The count must be in place before the message is handled, because completeSecretPurchase
    // reads it there. The message is handled within the call, so a local one is enough.
    screen->setShopNum(count);
    Message confirmed(StoreInfoScreen::kSecretPurchaseConfirmed, nullptr);
    screen->onMessage(&confirmed);
}

bool isCodeOne(const Json::Value& reply) {
    const Json::Value& code = js::member(reply, "code");
    // The code must be an integer: a reply that holds the text "1" does not count as a yes.
    return code.isInt() && code.asInt() == 1;
}

/// What the store tells of a reply that is no yes, by the one rule of refusals: the service's refusal in its words, or
/// `refused` where it gave none; any other answer, a page, JSON of another shape or none, the plea to check the
/// connection, which is the store's word for the network's failure.
std::string notGrantedWords(const ScreenResponse& response, const char* refused) {
    if (!response.reply) return LL(kCheckConnection);
    return online::refusalWords(*response.reply, LL(refused), LL(kCheckConnection));
}

}  // namespace

// ---- Granting

void StoreInfoScreen::GenerateGoodsEffect(int item, int num, int level) {
    store::grant(item, num, level);
    const int kind = qvData->dicItem[item].ueid;
    // Money and gold change what the player can afford, so just the mall is rebuilt; other goods
    // may show up among the supplies or the equipment.
    if (kind == ItemKind::Money || kind == ItemKind::Gold) return generateMallList();
    GenerateSupplyList();
    GenerateArmorList();
}

void StoreInfoScreen::GenerateLocksEffect(int item) {
    // Nothing here tells beforehand whether the item brings gold, so the purse is compared before
    // and after, and the mall is rebuilt when its prices must be weighed again.
    const int goldBefore = history->GetGold();
    KQDa::GenerateLocksEffect(item);
    if (history->GetGold() != goldBefore) generateMallList();
}

void StoreInfoScreen::onCellPressed(int row, OfferState kind) {
    if (curTab == kImmortalTab) {
        if (immortalRows[row].isGift) return exchangeGift(row);
        // Refers to the catalogue's entry and not to the row, so it stays usable when the list is
        // rebuilt below.
        const QvGoodItem& goods = *store::catalogue().getGoodItemById(immortalRows[row].id);
        if (kind == OfferState::Buy) return startPayment(goods);
        if (kind != OfferState::Receive) return;
        if (funConst->OpenTransactionOrder) store::ledger().DeleteYBTimes(goods.id, 1);
        webClient().onUseBuy(goods.id, goods.num);
        // One press grants one lot of goods.num, whatever count the caption shows.
        GenerateGoodsEffect(goods.goodIndex, goods.num, 0);
        store::recordReceipt(goods.goodIndex, goods.id, goods.num, "xianrenshop");
        return GenerateXianRenList();
    }
    if (curTab != kMallTab) return;
    // The button's kind is not passed on; the pending receipts are counted afresh there, since
    // they decide between receiving and buying.
    if (mallMode == store::MallMode::GoldMall) return OnGoldMallResponse(row);
    if (mallMode == store::MallMode::SecretShop) return askSecretPurchase(mallRowEntries[row]);
    if (kind != OfferState::Receive) return;
    // Bound before the grant, because a gift of money or gold rebuilds the mall and with it
    // mallRowEntries.
    const QvGoodItem& gift = store::catalogue().items[mallRowEntries[row]];
    GenerateGoodsEffect(gift.goodIndex, gift.num, 0);
    store::recordReceipt(gift.goodIndex, gift.id, gift.num, "关卡商店");
    // Needed even after a rebuild inside GenerateGoodsEffect, which came before the receipt was
    // recorded.
    generateMallList();
}

// ---- The immortal shop

void StoreInfoScreen::startPayment(const QvGoodItem& goods) {
    webClient().onEvent("pay_profession");
    // Goods whose id is not payable end in a dialog with one button, and no payment is begun.
    if (!GoldId::kPayable.contains(goods.id)) {
        auto* dialog = ComformScreenController::getInstance();
        dialog->setDeterminMenue(LL("dingdanhaocuowu"), {}, ComformScreenController::ONE_BUTTON);
        return dialog->show(true);
    }
    SelectPayScreen* chooser = chess->open<SelectPayScreen>();
    // A negative count is shown as 0.
    chooser->setGoldNumAndGoldId(std::max(goods.num, 0), goods.id);
    // The result bears the number that the service gives the order; the store may have closed by then.
    chooser->onPayId = [](const std::string& payId) {
        // The number is dropped when no payment is waiting, so that a late one cannot mark a store
        // that expects nothing.
        if (StoreInfoScreen* store = findOpenStore(); store && store->payGoldId) store->payOrderNo = payId;
    };
    // A purchase already under way keeps the goods that its result grants.
    if (chooser->startPay(payOrderNo, goods.id, goods.charge_id, false, SelectPayController::kCataloguePrice))
        payGoldId = goods.id;
}

bool StoreInfoScreen::onPayResult(const ScreenResponse& response) {
    const bool byQrCode = response.isTypePay_PC();
    // The service may have given the order a number of its own.
    const bool isOurs = !response.tag.empty() &&
                        (response.tag == payOrderNo || response.tag == SelectPayController::getInstance()->tradeNo());
    // A result by QR code needs no matching number; any other must bear the order number or the
    // trade number. An empty tag is ruled out beforehand, as it would equal an empty payOrderNo.
    // Without a grant, a QR result is still reported as handled and any other is not.
    if (!response.isSuccess || !payGoldId || !(byQrCode || isOurs)) return byQrCode;

    // Taking the id out before the grant means that the same result, coming twice, finds nothing
    // to grant the second time.
    const QvGoodItem& goods = *store::catalogue().getGoodItemById(*std::exchange(payGoldId, std::nullopt));
    if (!byQrCode && funConst->OpenTransactionOrder) store::ledger().DeleteFailRecord(response.tag);
    payOrderNo.clear();
    // The cell is changed in place through its stored pointer. Gifts are passed over because their
    // ids are of another kind: gift 5 and gold id 5 may both be listed. Goods with rebuy at 0
    // become received and their button goes dead.
    for (const ImmortalRow& row : immortalRows) {
        if (row.isGift || row.id != goods.id) continue;
        row.cell->setStr(goods.rebuy ? store::buyCaption(goods) : LL("yilingqu"));
        row.cell->kind = goods.rebuy ? OfferState::Buy : OfferState::Received;
        row.cell->enabled &= goods.rebuy != 0;
    }

    GenerateGoodsEffect(goods.goodIndex, goods.num, 0);
    GenerateLocksEffect(goods.goodIndex);
    // And what the pay gift of the goods adds, as every shop that sells them gives it.
    qvData->getExtraPayGiftItems(goods.id, false);
    // A rookie pack is recorded in its own way and has the whole list rebuilt at the end. For
    // other goods a QR payment is added to the ledger here.
    const bool isRookiePack = qvData->dicItem[goods.goodIndex].ueid == store::kRookiePackKind;
    if (isRookiePack)
        store::recordRookiePack(goods);
    else if (byQrCode)
        store::ledger().AddPayTimes(goods.id, true, 0);
    // Payments other than by QR code have the records read again from the service, whose answer
    // rebuilds both shops.
    if (!byQrCode) webClient().downloadPayRecoder(qvData->playerToken);
    store::recordReceipt(goods.goodIndex, goods.id, goods.num, byQrCode ? "Shopping-isTypePay_PC" : "商城反馈");
    if (isRookiePack) GenerateXianRenList();
    return true;
}

// ---- The gold mall

void StoreInfoScreen::OnGoldMallResponse(int row) {
    // A second press while a check is unanswered would replace the goods that the answer is meant
    // for.
    if (mallReceipt) return;
    const GoldMall* goods = qvData->dicGoldMall.find(mallRowEntries[row]);
    if (const int pending = store::GetGoodsReceiveNum(goods->gold_id); pending > 0) {
        // Set before the request, since onReceiveCheck ignores an answer when nothing is waiting.
        mallReceipt = goods;
        // With 5 payments on record and 2 of them pending, the call passes 3, 2 and the gold id.
        return webClient().checkItem(store::ledger().GetPayTimes(goods->gold_id) - pending, pending, goods->gold_id);
    }
    // Captures the goods and not the screen, which may be closed by the time of the answer.
    // mallPurchase is set only after the yes, so a dismissed dialog leaves nothing waiting.
    askInStore("quedinggoumaima", [goods] {
        StoreInfoScreen* screen = findOpenStore();
        if (!screen) return;
        screen->mallPurchase = goods;
        webClient().buyShopItem(goods->gold_id);
    });
}

bool StoreInfoScreen::onMallPurchase(const ScreenResponse& response) {
    // Cleared before the reply is read, so a refusal also ends the wait. With nothing waiting the
    // response goes unhandled.
    const GoldMall* goods = std::exchange(mallPurchase, nullptr);
    if (!goods) return false;
    Json::Value reply;
    if (!js::parse(response.content, reply) || !isCodeOne(reply)) {
        // Only the service's refusal says that the gold was not spent; any other answer, none too, may hide a purchase
        // made, whose goods the mall then lists to receive once the purse and the records are read again.
        online::sayPurchaseUnheard(response.reply ? *response.reply : FormReply{}, LL("购买失败"),
                                   LL("store_purchase_unheard"));
        return false;
    }
    const Json::Value& sold = js::member(reply, "itemID");
    // A missing or non-integer itemID counts as the goods asked for. If 12 was asked for and the
    // reply names 15, nothing is granted here, and the pay records are read again in either case.
    const bool isOther = sold.isInt() && sold.asInt() != goods->gold_id;
    if (!isOther) completeMallPurchase(*goods, "商店购买成功");
    webClient().downloadPayRecoder(qvData->playerToken);
    return isOther;
}

// Books the purchase and then hands over the goods. The gold and the pay count change first, so
// that the rebuild at the end of receiveMallGoods shows the new purse and no receipt left over
// from this purchase.
void StoreInfoScreen::completeMallPurchase(const GoldMall& goods, const std::string& reason) {
    KQDa::addGold(-goods.price);
    store::ledger().AddPayTimes(goods.gold_id, true, 0);
    const StatConfig::Properties bought = {{"gold_id", std::to_string(goods.gold_id)}};
    webClient().onEvent("GoldMall_Andriod", bought);
    webClient().onEvent("pay_goldMall", bought);
    webClient().onPurchaseBuy(goods.gold_id, goods.num);
    receiveMallGoods(goods, reason);
}

// Shared by new purchases and by receipts of goods paid for earlier, which is why it takes no
// gold. The mall is rebuilt last, because the receipt just recorded changes the pending count.
void StoreInfoScreen::receiveMallGoods(const GoldMall& goods, const std::string& reason) {
    GenerateGoodsEffect(goods.good_id, goods.num, goods.level);
    store::recordReceipt(goods.good_id, goods.gold_id, goods.num, reason);
    generateMallList();
}

void StoreInfoScreen::onReceiveCheck(const ScreenResponse& response) {
    // Unblocks the mall whatever the answer says, so a failed check can be tried again.
    const GoldMall* goods = std::exchange(mallReceipt, nullptr);
    if (!goods) return;
    if (!response.isSuccess) return tell(notGrantedWords(response, "领取失败"));
    // This kind of answer hands over a single lot and is not parsed; the other must carry code 1
    // and the right id.
    if (response.isTypeGetLingqu()) return receiveMallGoods(*goods, "商城领取");

    Json::Value reply;
    if (!js::parse(response.content, reply) || !isCodeOne(reply)) return tell(notGrantedWords(response, "领取失败"));
    // Once the id matches, all pending lots are granted, two of them in two rounds. The loop
    // relies on each recorded receipt lowering the pending count.
    if (js::getInt(reply, "itemID") != goods->gold_id) return tell(LL("领取失败"));
    while (store::GetGoodsReceiveNum(goods->gold_id) > 0) receiveMallGoods(*goods, "Shopping-isTypeCheckItem");
}

// ---- The secret shop

void StoreInfoScreen::askSecretPurchase(int index) {
    playClickSound();
    // Keeps the catalogue index and not the row, as the list may be rebuilt while the dialog is
    // open.
    selectedSecretGoods = index;
    const GoodAttr& item = qvData->dicItem[store::catalogue().items[index].goodIndex];
    // Generals are bought one at a time, so a plain yes or no replaces the choice of a number.
    if (ItemKind::isGeneral(item.ueid)) return askInStore("quedinggoumaima", [] { confirmSecretPurchase(1); });

    const auto onAnswer = [](ComformSelectController::EventType answer, int count) {
        if (answer == ComformSelectController::CONFIRM) confirmSecretPurchase(count);
    };
    const auto onStep = [](ComformSelectController::OperationType) {};
    const int cost = store::secretShopCost(index);
    auto* dialog = ComformSelectController::getInstance();
    // Besides the unit cost the dialog gets the money left after one: 500 in hand at a cost of 120
    // passes 380. The two step callbacks do nothing.
    dialog->setComformSelectNum(item.name, item.image_id, cost, history->GetMoney() - cost, onAnswer, onStep, onStep);
    dialog->show(true);
}

void StoreInfoScreen::completeSecretPurchase() {
    // The count is reset as it is read, so another confirmation without a new choice passes 0.
    store::buyInSecretShop(selectedSecretGoods, std::exchange(shopNum, 0));
    // The goods may belong to either list and the money has changed, so all three are rebuilt.
    GenerateSupplyList();
    GenerateArmorList();
    generateMallList();
}

// ---- Exchange gifts

void StoreInfoScreen::exchangeGift(int row) {
    // The id is kept rather than the row and awaits the ExchangeGift2 answer. Another press before
    // then replaces it.
    exGiftId = immortalRows[row].id;
    webClient().exchangeGift(*exGiftId);
}

void StoreInfoScreen::onGiftChecked(const std::string& body) {
    Json::Value reply;
    if (!js::parse(body, reply) || !js::member(reply, "single").isString()) return;
    const int row = StringToInt(js::getString(reply, "single"));
    // The answer names a row as text: "1" means the second row. It is used only if that row exists
    // and still holds a gift, since paid offers share the list.
    if (row >= 0 && row < std::ssize(immortalRows) && immortalRows[row].isGift) OnExGiftResponse(immortalRows[row].id);
}

void StoreInfoScreen::OnExGiftResponse(int giftId) {
    const ExGiftAttr* gift = store::ledger().GetExGiftInfo(giftId);
    if (!gift) return;
    // The granting goes through grantOnce under the gift's id, while the list below is rebuilt
    // whether or not the granting runs.
    gift_completions::grantOnce(giftId, [this, gift, giftId] {
        // Read before SaveGoodsReceiveNum at the end, so each line of the gift is reported with
        // the same starting count.
        const int before = KQDa::getGoodReceiveBeforeNum(giftId);
        for (const ExGiftAttr::Line& line : gift->gift_list) {
            // The gift's lines number goods from 1 and the item table from 0: good_id 8 is item 7.
            const int item = line.good_id - 1;
            if (const GoodAttr* attr = qvData->dicItem.find(item)) {
                // Gold is given only on the first use of a gift. The continue also skips the
                // report, whereas an item that the table does not know is reported without being
                // granted.
                if (attr->ueid == ItemKind::Gold && store::ledger().GetExGiftUsed(giftId)) continue;
                GenerateGoodsEffect(item, line.count, 0);
            }
            store::reportReceipt(item, giftId, line.count, before, "Shopping-OnExGiftResponse");
        }
        // Marked after the loop, because the test for gold inside it would otherwise refuse the
        // gold of this very grant.
        store::ledger().AddExGiftUsed(giftId);
        store::SaveGoodsReceiveNum(giftId);
    });
    GenerateXianRenList();
}

// ---- Keeping in step with the services

void StoreInfoScreen::UpdateExGiftList() {
    webClient().downloadExchangeGift();
    // Starts the count towards kActivitiesDelayTicks again, which puts off the activities' first
    // request by 30 paints.
    paintTicks = 0;
}

void StoreInfoScreen::UpdatePayVerCode() {
    webClient().getPayVerCode(qvData->playerToken);
}

void StoreInfoScreen::updateActivities() {
    // Hides the list from a player who is not logged in. After a login onPaint calls this method
    // again, which shows the list if its tab is open.
    lists[kActivitiesTab]->visible = qvData->accountLoggedIn && curTab == kActivitiesTab;
    if (!qvData->accountLoggedIn) return askInStore("qingxiandenglu", [] { Chess::getInstance()->ShowLogin(); });
    webClient().getActivities();
    paintTicks = 0;
}

void StoreInfoScreen::onActivities(const std::string& body) {
    Json::Value reply;
    if (js::parse(body, reply) && js::member(reply, "results").isArray())
        GenerateActivityList(js::member(reply, "results"));
    // Runs even when the body could not be read, so the other lists are refreshed and the shops'
    // buttons switched on in any case.
    GenerateArmorList();
    GenerateSupplyList();
    UpdatePayChargeInfo(true);
}

// The payment and mall purchase handlers decide the return value themselves; the other cases do
// their work and then leave it to the base class.
bool StoreInfoScreen::onResponse(ScreenResponse* response) {
    const bool ok = response->isSuccess;
    switch (response->type) {
        case ResponseType::Pay:
        case ResponseType::Pay_PC: return onPayResult(*response);
        case ResponseType::BuyShopItemComplete: return onMallPurchase(*response);
        case ResponseType::BuyGoods:
            // The waiting purchase is cleared on failure too, and nothing is granted or charged
            // then.
            if (const GoldMall* goods = std::exchange(mallPurchase, nullptr); goods && ok)
                completeMallPurchase(*goods, "商城购买道具");
            break;
        case ResponseType::GetLingqu:
        case ResponseType::CheckItem: onReceiveCheck(*response); break;
        case ResponseType::RefreshItunesPrice:
            if (qvData->storePricesLoaded) GenerateXianRenList();
            break;
        case ResponseType::ExchangeGift:
            if (ok) GenerateXianRenList();
            break;
        case ResponseType::GetVerCode:
            // Reads the records again only if the service is ahead: version 12 against 11
            // downloads, 12 against 12 does not.
            if (Json::Value reply; ok && js::parse(response->content, reply) && js::member(reply, "ver").isInt() &&
                                   js::getInt(reply, "ver") > qvData->payRecordVer)
                webClient().downloadPayRecoder(qvData->playerToken);
            break;
        // A failed download rebuilds both shops with dead buttons, because what is paid or pending
        // is then not known for sure.
        case ResponseType::PayDownLoad: UpdatePayChargeInfo(ok); break;
        // A read that failed comes with the words that tell why.
        case ResponseType::GetActivities: ok ? onActivities(response->content) : tell(response->content); break;
        case ResponseType::GetGift:
            ok ? onGiftChecked(response->content) : tell(notGrantedWords(*response, "qingqiushibai"));
            break;
        case ResponseType::ExchangeGift2:
            // The id is taken out on success and on failure alike. An answer with no gift waiting
            // neither grants nor shows a message.
            if (const std::optional<int> giftId = std::exchange(exGiftId, std::nullopt); giftId && ok) {
                OnExGiftResponse(*giftId);
            } else if (giftId) {
                tell(notGrantedWords(*response, "qingqiushibai"));
            }
            break;
        default: break;
    }
    return Screen::onResponse(response);
}
