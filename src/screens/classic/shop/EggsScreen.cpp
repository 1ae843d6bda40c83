/*
 * Shows a special offer for one item, takes the payment and hands the item over. `purchase` picks
 * the way: free and gold offers are granted at once, while a real payment waits for a response
 * that carries this dialog's trade number. All ways meet in `getGood`, which grants once, writes
 * the purchase to the account's records and starts a notice. When the notice has been told, its
 * message closes the dialog.
 */
#include "screens/classic/shop/EggsScreen.h"

#include <algorithm>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Message.h"
#include "graphics/controls/Pictures.h"
#include "graphics/controls/RichLabel.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/shop/Drawing.h"
#include "screens/classic/shop/GoodInfoScreen.h"
#include "screens/classic/shop/Questions.h"
#include "screens/classic/shop/SelectPayScreen.h"
#include "screens/classic/shop/ShopRules.h"
#include "screens/classic/store/StoreInfoScreen.h"
#include "screens/classic/store/StoreRules.h"
#include "state/History.h"
#include "ui/common/ScreenTools.h"

namespace {

// Prices are held in hundredths, so 600 is shown and charged as 6. The division drops any
// remainder.
constexpr int kHundredths = 100;
constexpr int kEveryStage = 999;
constexpr int kStoreList = 2;

ImagePtr offerPicture(const std::string& name) {
    return CreateGlobalImageFile("ui/EggsScreen/" + name);
}

// Line feeds go first; only what follows the last of them is cut at a written-out "\n".
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    for (const std::string_view separator : {"\n", "\\n"}) {
        // For "A", a line feed, "B\nC" with the mark written out, the first pass takes A and the
        // second takes B, leaving C for the end. A written-out mark before the last line feed
        // stays in its line as it is.
        for (size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + separator.size()))
            lines.emplace_back(text.substr(0, end));
    }
    // What is left is added even when it is empty, so a text that ends in a separator gets an
    // empty last line.
    lines.emplace_back(text);
    return lines;
}

void recruit(int actorId) {
    if (modConst->BUY_ACTOR_CONFIG_BY_JSON) history->actor_join_flag = true;
    // The offer gives the highest level one step sooner than the store does.
    if (history->DealActorJoin(actorId, 0, false) && modConst->EDITION_BUST_PORTRAITS)
        store::BuyActorCustomDefaultGood(actorId, modConst->MAX_GOOD_STEP - 1);
}

void countPurchase(const QvGoodItem& goods) {
    auto& keys = history->goods_receive_keys;
    // The two lists run side by side: a key's position is also that of its count. The goods take
    // their own slot or a free one, marked -1, whichever comes first; with neither, nothing is
    // counted.
    const auto entry = std::ranges::find_if(keys, [&](int key) { return key == goods.id || key == -1; });
    if (entry == keys.end()) return;
    *entry = goods.id;
    int& count = history->goods_receive_counts[entry - keys.begin()];
    // A count below 0 is lifted to 0 first, so the first paid purchase gives 1. Free goods take a
    // slot but do not raise the count.
    if (!goods.isFree()) count = std::max(count, 0) + 1;
}

}  // namespace

EggsScreen::EggsScreen(const std::string& offerTitle, int goodsId, int price, int currency, int stage)
    : PictureDialog(ScreenId::Eggs, "ui/EggsScreen/bg.png"),
      titleLines(linesOf(offerTitle)),
      offerPrice(price),
      offerCurrency(currency),
      stageKey(stage),
      redLineImage(offerPicture("redline.png")),
      currencyImage(offerPicture(currency != 0 ? "yuanbao.png" : "money.png")),
      buyImage(price == 0 ? CreateGlobalImageFile("ui/StoreInfoScreen/get_bonus.png") : offerPicture("buy_button.png")),
      buyPressImage(price == 0 ? CreateGlobalImageFile("ui/StoreInfoScreen/get_bonus_press.png")
                               : offerPicture("buy_button_press.png")),
      closeImage(offerPicture("close.png")),
      itemBackground(offerPicture("itembg.png")) {
    const QvGoodItem* found = qvData->gamePay->getGoodCharge()->getGoodItemById(goodsId);
    // Stays unset when the goods are unknown or point outside the item table. The dialog still
    // opens then, and `purchase` says that they are not on sale.
    if (found && qvData->dicItem.inRange(found->goodIndex)) goodsItem = found;
    InitButtonGroup();
}

void EggsScreen::InitButtonGroup() {
    const auto add = [this](int id, int x, int y, const QVImage* normal, const QVImage* pressed) {
        // Every button here takes the buy picture's size, whatever its own picture measures.
        const DRect area(rect.x + x, rect.y + y, widthOf(buyImage.get()), heightOf(buyImage.get()));
        return addControl<DImageButton>(area, id, normal, pressed);
    };
    buyButton = add(kBuy, offerPrice == 0 ? 152 : 127, 170, buyImage.get(), buyPressImage.get());
    setActiveControl(buyButton);
    add(kClose, rect.width - widthOf(closeImage.get()) - 10, 0, closeImage.get(), closeImage.get());
    // Without goods there is no item button, so the handler for it can use `goodsItem` unchecked.
    if (!goodsItem) return;
    if (const QvChargeItem* charge = qvData->gamePay->getPayInfo()->findChargeItem(goodsItem->charge_id))
        listPrice = charge->price / kHundredths;
    itemName = HistoryGood(goodsItem->goodIndex).GetGoodsName(1);
    const QVImage* icon = history->GetGoodImage_min(goodsItem->goodIndex);
    add(kItem, 106, 113, icon, icon);
}

void EggsScreen::onPaint(DBufferGraphics* g) {
    const int x = rect.x, y = rect.y;
    g->drawImage(background.get(), x, y);
    g->drawImage(itemBackground.get(), x + 53, y + 95);
    g->setColor_RGB(shop::kWhite).setFont(kFont16);
    for (int line = 0; line < std::ssize(titleLines); ++line)
        g->drawString(titleLines[line], x + 59, y + 40 + 20 * line);
    g->drawString(itemName, x + 167, y + 114);
    g->drawString(LL("eggsprice"), x + 167, y + 135);

    const int shift = offerCurrency != 0 ? 2 : 0;
    g->drawImage(currencyImage.get(), x + 205, y + 137 + shift);
    g->drawString(std::to_string(listPrice), x + 218 + shift, y + 135);
    g->drawImage(redLineImage.get(), x + 218 + shift, y + 137);
    g->drawString(std::to_string(offerPrice / kHundredths), x + 258 + shift, y + 135);
    // The controls are painted last, over the background and the texts.
    DialogScreen::onPaint(g);
    g->resetFont();
}

void EggsScreen::onMessage(Message* message) {
    switch (message->type) {
        // A message's type is the control's id plus the kind of event, so each case names one
        // button and its release.
        case kBuy + DImageButton::kReleased: return purchase();
        case kClose + DImageButton::kReleased: return close();
        case kItem + DImageButton::kReleased: {
            const HistoryGood shown = shop::freshPiece(qvData->dicItem[goodsItem->goodIndex]);
            chess->open<GoodInfoScreen>(&shown);
            return;
        }
        case kGrantTold:
            if (modConst->IS_USING_RICHLABEL_CCS) RichLabelController::getInstance()->removeFromParent();
            // The member is emptied as the label is removed, so it does not keep pointing to it.
            // It is in use only when the notice was shown without RichLabelController.
            removeControl(std::exchange(grantLabel, nullptr));
            return close();
        default: return;
    }
}

bool EggsScreen::onKeyPressed(int key) {
    if (key == kKeyBack) close();
    return key == kKeyBack;
}

bool EggsScreen::onResponse(ScreenResponse* response) {
    // Only a successful payment with this dialog's own number counts. The number is empty until a
    // payment has begun, and the test for that keeps an empty tag from matching it.
    if (!response->isTypePay() || !response->isSuccess || tradeNumber.empty() || response->tag != tradeNumber)
        return PictureDialog::onResponse(response);
    getGood();
    return true;
}

void EggsScreen::purchase() {
    // The order of these checks matters: a granted offer does nothing more, missing goods are told
    // before any payment, and a price of 0 is granted without looking at the currency.
    if (granted) return;
    if (!goodsItem) return shop::tell(LL("shop_not_on_sale"));
    if (offerPrice == 0) return getGood();
    if (offerCurrency == kGoldCurrency) return payWithGold();
    SelectPayScreen* chooser = chess->open<SelectPayScreen>();
    // Set before the payment starts, so that a number given out during the start is not missed.
    // onResponse compares against this number.
    chooser->onPayId = lifetime.guard([this](const std::string& payId) { tradeNumber = payId; });
    chooser->startPay(tradeNumber, goodsItem->id, goodsItem->charge_id, false, offerPrice);
}

void EggsScreen::payWithGold() {
    const int cost = offerPrice / kHundredths;
    // Too little gold opens the store and takes nothing; the offer stays open for another try.
    if (history->GetGold() < cost) {
        chess->open<StoreInfoScreen>(kStoreList, false);
        return;
    }
    history->SetGold(-1, -cost);
    getGood();
    // The account and the mirror variable are given the amount that is left after the cost was
    // taken, so both follow the deduction.
    qvData->accountBuy->SetGoldNum(history->GetGold(), true);
    history->var(Var::GoldMirror) = history->GetGold();
}

void EggsScreen::getGood() {
    // The flag is set in the same step that tests it, so a second response or press cannot grant
    // twice. `goodsItem` must be set here: `purchase` checks it before it grants or begins a
    // payment.
    if (std::exchange(granted, true)) return;
    buyButton->enabled = false;
    QvAccountBuy& ledger = *qvData->accountBuy;
    if (stageKey == kEveryStage) ledger.AddEggsList(kEveryStage);
    GenerateGoodsEffect(goodsItem->goodIndex);
    ledger.AddPayTimes(goodsItem->id, true, 0);
    if (funConst->OpenTransactionOrder) ledger.DeleteFailRecord(tradeNumber);
    countPurchase(*goodsItem);
}

void EggsScreen::GenerateGoodsEffect(int itemId) {
    const GoodAttr& item = qvData->dicItem[itemId];
    if (item.ueid == ItemKind::General) {
        // For a general, the item's `power` holds his id plus 1: 13 recruits general 12.
        recruit(item.power - 1);
    } else if (item.useItem) {
        // Usable items are kept as a count, while other goods become a piece of their own, made
        // new at each purchase.
        history->setConsumeGoodNum(itemId, 1, 0);
    } else {
        HistoryGood piece;
        piece.init(itemId, 0);
        history->addGood(piece);
    }

    const std::string text = checkedFormat(LL("dedaos"), item.name);
    if (modConst->IS_USING_RICHLABEL_CCS) {
        RichLabelController* box = RichLabelController::getInstance();
        box->setInfo(text, kGrantTold, 0);
        box->setDelay(1);
        return box->addToParent(mainScene(), 0);
    }
    // Both notices carry kGrantTold, the message on which the dialog closes. This one is the
    // dialog's own control, so it is remembered for removal.
    grantLabel = appendActiveControl(std::make_unique<RichLabel>(text, kGrantTold, 0))->setDelay(1);
}
