// The detail pane beside a mall page's goods: what the selected goods is, and its buy, collect, sell or conditions
// button. Each pane rewires the buttons it uses, so every button keeps one handler.
#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/ImagePaths.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/codes/GoldId.h"
#include "data/codes/ItemKind.h"
#include "data/records/GoodAttr.h"
#include "data/records/ItemRecords.h"
#include "data/records/ShopRecords.h"
#include "net/data/TaskFile.h"
#include "pay/QvAccountBuy.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/LoadingBar.h"
#include "screens/classic/menu/FeatureMainUI.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/shop/ShopRules.h"
#include "state/History.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/RechargeView.h"
#include "ui/shop/ShoppingMall.h"
#include "ui/shop/mall/ShopCommonUI.h"

namespace {

/// Pages of the pane's "ctrl_btnType".
enum PaneButtons { kBuy = 0, kCollect = 1, kConditions = 4, kVipLocked = 5 };
/// Pages of "ctrl_money".
enum Money { kPaidInGold = 0, kPaidInMoney = 1, kPaidInCurrency = 2 };
// The cap of one purchase when nothing narrower is set: for yuanbao goods without their own
// `oncebuymax`, and for coin goods whose price is 0.
constexpr int kMostAtOnce = 99;
/// The tag of the gift-preview button's handler, which any pane replaces.
constexpr int kGiftDetailTag = 1;
// Used as a text key: it goes through `LL` before it fills the coin notices.
constexpr const char* kCoinWord = "金币";

// Does nothing when the owner or the controller is missing, so panes with fewer controllers need
// no test at the call.
void turn(ui::Component* owner, std::string_view controller, int page) {
    if (ui::Controller* found = owner ? owner->getController(controller) : nullptr) found->setSelectedIndex(page);
}

// A missing controller counts as 0 pages. Page n exists when the result is greater than n, which
// is how the callers ask for optional pages.
int pages(const ui::Component* owner, std::string_view controller) {
    const ui::Controller* found = owner ? owner->getController(controller) : nullptr;
    return found ? found->getPageCount() : 0;
}

/// Binds the handler under `tag`, replacing what was bound under it.
void rebind(widgets::Widget* button, widgets::Tag tag, std::function<void()> action) {
    // Layouts may lack a button; the callers pass the result of `getChild` unchecked and rely on
    // this test.
    if (!button) return;
    button->removeClickListener(tag);
    button->addClickListener([action = std::move(action)](ui::Event&) { action(); }, tag);
}

// Looked up anew at each use rather than kept, because the mall may close between a click and the
// service's reply. Callers test the result for null.
ShoppingMall* mall() {
    return ShoppingMall::current();
}

void hideTalk() {
    if (ShoppingMall* open = mall()) open->setTalkUI(0);
}

/// The recharge screen in place of the mall, which comes back when it closes.
void offerRecharge() {
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(
        LL("qianwangchongzhi"), CommonPopScreen::TYPE_CONFIRM_CANCEL, [](CommonPopScreen::EventType event) {
            // The popup reports other events than the confirmation too; those leave the mall as it
            // is.
            if (event != CommonPopScreen::EVENT_CONFIRM) return;
            RechargeView::getInstance()->show(true);
            if (ShoppingMall* open = mall()) open->show(false);
            MenuBarController_yv::getInstance()->pushBackUIStack(FeatureMainUI::Mall);
        });
}

}  // namespace

/// How the three panes differ in their description.
struct ShopCommonUI::DescriptionRules {
    // Indexed by bit position, so the order of the labels matters: bit 1 takes the first, bit 2
    // the second and bit 4 the third.
    const char* abilityLabels[3];  ///< For the ability bits 1, 2 and 4.
    bool shortKind;                ///< The kind text cut to two characters.
    bool specialEffectText;        ///< The description is the piece's special effect, else its grade's.
    bool itemFields = true;        ///< Lines that only items have.
};

// Fills the parts that the yuanbao, coin and discount panes share, with `rules` for their
// differences. It leaves the price, the slider and the buttons to the caller, which sets them
// afterwards.
void ShopCommonUI::fillDescription(const HistoryGood& good, const std::string& picture, const std::string& name,
                                   const DescriptionRules& rules) {
    auto* attributes = ui::require<ui::Component>(viewGouMai, "view_shuXing");
    ui::require<ui::Object>(viewGouMai, "load_tuPian")->setIcon(loadDefaultItemImg(picture));
    const GoodAttr* item = good.getGoodAttr();
    // This field is optional in the layout, unlike the required ones around it. Goods without an
    // item record, or with an `itype` of 0, show "--" for their value.
    if (auto* power = attributes->getChild("n12"))
        power->setText(item && item->itype != 0 ? std::to_string(item->battle_value) : "--");
    ui::require<ui::Object>(viewGouMai, "text_shangPinMing")->setText(name);
    // Goods that are no items end here, with picture, value and name set. `loadGoldMallLeftInfo`
    // then hides their tabs and writes the text from the special item table.
    if (!rules.itemFields) return;

    // The effect is asked of a copy, so the caller's entry stays as it was.
    HistoryGood piece = good;
    std::string effect;
    // Job changers get a fixed word, image changers get no effect text, and the other kinds
    // describe their own effect.
    if (item && item->ueid == ItemKind::ChangeJob)
        effect = LL("zhuanzhi");
    else if (item && item->ueid != ItemKind::ChangeImage)
        effect = piece.GetEffectInfo();
    // "---" stands for no effect. It is cleared before the label is chosen, so that no label is
    // left standing without a text.
    if (effect == "---") effect.clear();
    attributes->getChild("n2")->setText(effect);
    std::string label;
    if (!effect.empty() && item)
        if (const ItemType* type = qvData->dicItemType.find(item->itid))
            for (int bit = 0; bit < 3; ++bit)
                if (type->itfun & (1 << bit)) {
                    // The lowest set bit wins and the rest are ignored. With `itfun` 6 (bits 2 and
                    // 4), bit 0 fails, bit 1 matches and the second label is taken.
                    label = LL(rules.abilityLabels[bit]) + ": ";
                    break;
                }
    attributes->getChild("n1")->setText(label);
    attributes->getChild("n4")->setText(rules.shortKind ? good.GetAttributeInfo2Char() : good.GetAttributeInfo());

    std::string description;
    if (rules.specialEffectText) {
        description = good.GetSpecialEffectInfo();
        if (description == "---") description.clear();
    } else if (item) {
        // The grade's text depends on the level, so the piece's real level is passed in.
        description = item->GetSeidInfo(good.GetRealLevel());
    }
    ui::require<ui::Object>(attributes, "view_text/text_miaoShu")->setText(description);
    ui::require<ui::Object>(viewGouMai, "view_zhuangBeiZiLiao/view_text/text_miaoShu")->setText(item ? item->info : "");
    // The emptiness test must come before the first entry is read. An item open to every job shows
    // one phrase instead of the long list of `getBuDuiStr`.
    const bool everyJob = item && !item->cid.empty() && item->cid[0] == GoodAttr::kEveryJob;
    ui::require<ui::Object>(viewGouMai, "view_zhuangBeiBuDui/view_text/text_miaoShu")
        ->setText(everyJob ? LL("suoyoubudui") : getBuDuiStr(good.GetGoodID()));
    // Newly shown goods start on the first tab, whichever tab the previous goods were left on.
    ui::require<ui::List>(viewGouMai, "list_btns")->setSelectedIndex(0);
}

// The button is chosen in the same order as in the list's cells: collect, VIP lock, buy,
// conditions. Keep the two in step, or a cell and its pane would offer different things for the
// same goods.
void ShopCommonUI::loadGoldMallLeftInfo(const MallGood& good) {
    if (!viewGouMai || !good.mall) return;
    hideTalk();
    const GoldMall* record = good.mall;
    // Ids up to `kGold` are described with the item fields; higher ids are special goods with a
    // single text.
    const DescriptionRules rules{{"gongji", "jingshen", "fangyu"}, true, false, record->gold_id <= GoldId::kGold};
    fillDescription(good.good, qvData->getGoodImgPathByGoldID(record->gold_id), record->name, rules);
    auto* tabs = ui::require<ui::List>(viewGouMai, "list_btns");
    if (record->gold_id <= GoldId::kGold) {
        tabs->setVisible(true);
    } else {
        // Undoes the first tab that `fillDescription` may have left from earlier goods. With the
        // tabs hidden, the player cannot leave the second one, where the text set below belongs.
        tabs->setSelectedIndex(1);
        tabs->setVisible(false);
        const SpecialItemList* special = qvData->dicSpecialItem.row(record->gold_id);
        ui::require<ui::Object>(viewGouMai, "view_zhuangBeiZiLiao/view_text/text_miaoShu")
            ->setText(special ? special->info : "");
    }

    showGoldMallGiftDetail(*record);

    if (good.num >= 1) {
        showGoldMallCollect(good);
    } else if (qvData->vipLv < good.vipOpen && pages(viewGouMai, "ctrl_btnType") > kVipLocked &&
               viewGouMai->getChild("btn_lock")) {
        // Turned to where the layout has both the page and the lock button; other layouts go on to
        // the buy or conditions button.
        turn(viewGouMai, "ctrl_btnType", kVipLocked);
        viewGouMai->getChild("btn_lock")->setText(checkedFormat(LL("vipdjiesuo"), record->vip_open));
    } else if (record->promotion == 1) {
        showGoldMallBuy(record);
    } else if (record->promotion == 0) {
        turn(viewGouMai, "ctrl_btnType", kConditions);
        // The text is copied into the handler, so the click does not need the record.
        rebind(viewGouMai->getChild("btn_chaKanTiaoJian"), this, [tips = record->tips] {
            playClickSound();
            CommonPopScreen::getInstance()->updateInfoConfirmLayer(tips, CommonPopScreen::TYPE_NO_BUTTON);
        });
    }
    // Shown last, once the texts and the button belong to the new goods.
    showGouMaiUI(true);
}

// A box is recognised by its gold id and a bundle by its item's kind. The box test wins, and the
// two open different popups with different ids: the gold id for a box, the item id for a bundle.
void ShopCommonUI::showGoldMallGiftDetail(const GoldMall& record) {
    if (pages(viewGouMai, "ctrl_giftDetail") <= 0) return;
    const int goldId = record.gold_id, itemId = record.good_id;
    const bool box = GoldId::kBoxes.contains(goldId);
    const GoodAttr* item = qvData->dicItem.find(itemId);
    const bool pack = !box && item && item->ueid == ItemKind::Bundle;
    turn(viewGouMai, "ctrl_giftDetail", box || pack ? 1 : 0);
    // Bound even when the button's page is off, which also replaces the previous goods' handler.
    // Plain ids are captured, so the handler does not depend on the record.
    rebind(viewGouMai->getChild("btn_giftDetail"), kGiftDetailTag, [box, goldId, itemId] {
        playClickSound();
        if (box)
            CommonPopScreen::getInstance()->updateBoxDetail(goldId);
        else
            CommonPopScreen::getInstance()->updateGiftDetail(itemId);
    });
}

void ShopCommonUI::showGoldMallCollect(const MallGood& good) {
    const GoldMall* record = good.mall;
    turn(viewGouMai, "ctrl_btnType", kCollect);
    // Everything that waits is received at once, so there is no amount to choose.
    showSlider(false);
    rebind(viewGouMai->getChild("btn_lingQu"), this, [record, waiting = good.num] {
        playClickSound();
        ShoppingMall* open = mall();
        if (!open) return;
        // The total bought is read at the click, while `waiting` dates from the drawing. With 5
        // bought and 2 waiting, `checkItem` is given 5 - 2 = 3 as already received and 2 to
        // receive.
        const int bought = qvData->accountBuy->GetPayTimes(record->gold_id);
        // The toast waits for the service: a refused receipt grants nothing and says nothing.
        open->checkItem(record, bought - waiting, waiting, record->gold_id, [] {
            // The mall may have closed before the answer came; the list is then left alone, but
            // the player is still told.
            if (ShoppingMall* still = mall()) still->loadGoldMallGoodsData(true);
            GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
        });
    });
}

void ShopCommonUI::showGoldMallBuy(const GoldMall* record) {
    turn(viewGouMai, "ctrl_btnType", kBuy);
    auto* buy = ui::require<ui::Component>(viewGouMai, "btn_gouMai");
    const int currency = mall() ? mall()->getCurShopCostCurrencyId() : ShoppingMall::kGoldCurrency;
    // Another currency is shown when the button has a third money page, the currency is not
    // yuanbao and the shop has a row in the class table. Failing one of these, the yuanbao icon
    // stays.
    const bool otherCurrency = pages(buy, "ctrl_money") >= 3 && currency != ShoppingMall::kGoldCurrency &&
                               qvData->dicGoldMallClass.row(mall() ? mall()->getCurSelectedShopId() : 1);
    turn(buy, "ctrl_money", otherCurrency ? kPaidInCurrency : kPaidInGold);
    if (otherCurrency)
        buy->getChild("load_icon")->setIcon(loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(currency)));
    buy->setTouchEnabled(true);
    buy->setGrayed(false);
    buy->getChild("text_jiaGe")->setText(std::to_string(record->price));
    // The smaller of the cap per purchase and the purchases left. With no `oncebuymax` and no
    // limit this is min(99, 9999) = 99; with an `oncebuymax` of 10 and 3 left it is 3.
    const int limit =
        std::min(record->oncebuymax > 0 ? record->oncebuymax : kMostAtOnce, getGoldMallGoodCanBuyTimes(*record));
    setMinusPlusBtn();
    setSliderLimit(limit);
    // With nothing left to buy the slider goes, but the button stays live, so that a click can say
    // why nothing is sold.
    showSlider(limit >= 1);
    currentGoldMall = record;
    unitPrice = record->price;
    // The slider outlives the selection. Without the removal, the listener of the goods shown
    // before would still run on each change.
    slider->removeListener(widgets::EventType::Changed, this);
    slider->addListener(
        widgets::EventType::Changed,
        [this, buy](ui::Event&) {
            // The button shows the whole cost: 4 pieces at 30 read 120.
            if (currentGoldMall)
                buy->getChild("text_jiaGe")->setText(std::to_string(sliderCount() * currentGoldMall->price));
        },
        this);
    // The limit is that of the drawing, the one the slider was set to.
    rebind(buy, this, [this, record, limit] { onGoldMallBuyClick(record, limit); });
}

void ShopCommonUI::onGoldMallBuyClick(const GoldMall* record, int limit) {
    playClickSound();
    // Must come before the count is tested: a limit of 0 puts the slider at 0, and the click would
    // otherwise end without a word.
    if (limit == 0)
        return CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("goumaicishubuzu"),
                                                                      CommonPopScreen::TYPE_CONFIRM);
    const int count = sliderCount();
    // A count outside the slider's range is dropped before a price is worked out from it.
    if (count <= 0 || count > slider->getMax()) return;
    ShoppingMall* open = mall();
    const int currency = open ? open->getCurShopCostCurrencyId() : ShoppingMall::kGoldCurrency;
    // Widened before multiplying: a price of 50,000,000 times 99 is 4,950,000,000, which no longer
    // fits 32 bits.
    const int64_t cost = int64_t{record->price} * count;
    // Too little yuanbao leads to the recharge offer. Another currency cannot be topped up there,
    // so its shortage gets a plain notice.
    if (currency == ShoppingMall::kGoldCurrency && history->GetGold() < cost) return offerRecharge();
    if (currency != ShoppingMall::kGoldCurrency && qvData->getGoodCountFromBagByGoldId(currency) < cost)
        return CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("daojubuzu"), CommonPopScreen::TYPE_CONFIRM);
    // The goods' gold id goes out as the item id. The call itself falls back to the plain yuanbao
    // purchase when there is no class table.
    buyCommonMallItem(record, record->gold_id, count);
}

// Serves both directions of the coin page: `sell` 0 buys and any other value sells, while
// `isToolList` decides between amounts and single pieces.
void ShopCommonUI::loadCoppersMallLeftInfo(const MallGood& good, int sell) {
    if (!viewGouMai) return;
    hideTalk();
    const std::string picture = good.attr ? fmt::format("Items/{}.png", good.attr->image_id) : std::string();
    fillDescription(good.good, picture, good.good.GetGoodsName(1), {{"gongji", "fangyu", "jingshen"}, true, false});
    ui::require<ui::List>(viewGouMai, "list_btns")->setVisible(true);

    auto* buy = ui::require<ui::Component>(viewGouMai, "btn_gouMai");
    turn(buy, "ctrl_money", kPaidInMoney);
    turn(viewGouMai, "ctrl_btnType", kBuy);
    setCoppersPrice(buy->getChild("text_jiaGe"), good.coppersPrice);
    unitPrice = good.coppersPrice;
    currentGoldMall = nullptr;

    int limit = kMostAtOnce;
    const bool consumables = isToolList != 0;
    // Enabled first, since goods shown earlier may have left the button grey; the branch for goods
    // that cost too much greys it again.
    buy->setTouchEnabled(true);
    buy->setGrayed(false);
    // When buying, the coins held set the limit: 10,000 coins at a price of 300 allow 33. A price
    // of 0 skips the division and leaves the limit at 99.
    if (sell == 0) {
        if (good.coppersPrice > 0 && good.coppersPrice > history->GetMoney()) {
            showSlider(false);
            buy->setTouchEnabled(false);
            buy->setGrayed(true);
            limit = 0;
        } else {
            // Equipment is traded one piece at a time, so its slider stays hidden;
            // `onCoinMallTradeClick` buys a single piece whatever the limit says.
            showSlider(consumables);
            if (consumables) setMinusPlusBtn();
            if (good.coppersPrice > 0) limit = history->GetMoney() / good.coppersPrice;
        }
    } else {
        showSlider(consumables);
        if (consumables) setMinusPlusBtn();
        // For consumables `num` is the amount held. For equipment it is a place in the bag and
        // must not be used as a limit.
        limit = consumables ? good.num : 1;
    }
    setSliderLimit(limit);
    // The old listener holds the price of the earlier goods and would write it over the new one.
    slider->removeListener(widgets::EventType::Changed, this);
    slider->addListener(
        widgets::EventType::Changed,
        [this, buy, price = good.coppersPrice](ui::Event&) {
            setCoppersPrice(buy->getChild("text_jiaGe"), sliderCount() * price);
        },
        this);
    // The entry is copied into the handler, because a trade reloads the goods list and a reference
    // into it could dangle.
    rebind(buy, this, [this, good, sell] { onCoinMallTradeClick(good, sell); });
    showGouMaiUI(true);
}

void ShopCommonUI::onCoinMallTradeClick(const MallGood& good, int sell) {
    playClickSound();
    const int count = sliderCount();
    const int itemId = good.good.GetGoodID();
    // The item record is needed as well as a valid count, since both `freshPiece` and
    // `supplySellPrice` are given it dereferenced.
    if (count > 0 && count <= slider->getMax() && good.attr) {
        if (sell == 0 && isToolList) {
            const int cost = good.coppersPrice * count;
            // The coins are read again at the click, as they may have changed since the limit was
            // set.
            if (history->GetMoney() >= cost) {
                history->SetMoney(-1, -cost);
                history->setConsumeGoodNum(itemId, count, 0);
                qvData->saveTaskProgressByType(taskfile::kMoneySpent, itemId, count, cost, true);
                GlobalPrompt::showGlobalPrompt(LL("goumaichenggong1"));
            }
        } else if (sell == 0) {
            // One piece at its single price: the slider's count plays no part in buying equipment.
            if (history->GetMoney() >= good.coppersPrice) {
                history->SetMoney(-1, -good.coppersPrice);
                history->addGood(shop::freshPiece(*good.attr));
                qvData->saveTaskProgressByType(taskfile::kMoneySpent, itemId, 1, good.coppersPrice, true);
                GlobalPrompt::showGlobalPrompt(LL("goumaichenggong1"));
            }
        } else if (isToolList) {
            // The bag is asked again, so an amount used up since the drawing is refused instead of
            // taking the count below zero.
            if (history->getConsumeGoodNum(itemId) < count) {
                GlobalPrompt::showGlobalPrompt(LL("daojubuzu"));
            } else {
                // Paid by the item's supply price at the click and not by the price stored in the
                // entry.
                const int amount = shop::supplySellPrice(*good.attr) * count;
                history->SetMoney(-1, amount);
                history->setConsumeGoodNum(itemId, -count, 0);
                GlobalPrompt::showGlobalPrompt(checkedFormat(LL("dedaodmeis"), amount, LL(kCoinWord).c_str()));
            }
        } else {
            sellEquipment(good);
        }
    }
    // Reloads after refused trades too, so that the list and the limits follow the coins and the
    // bag as they are now.
    if (ShoppingMall* open = mall()) open->loadCoppersMallGoodsData();
}

void ShopCommonUI::sellEquipment(const MallGood& good) {
    // The entry names its piece by its place in the bag; a bag changed since the list was drawn sells nothing.
    if (good.num < 0 || good.num >= static_cast<int>(history->goods.size())) return;
    // Borrowed from the bag, which owns the piece. It must not be used after `sellPiece`, so
    // whatever is needed later is read before that call.
    const HistoryGood* piece = history->goods[good.num].get();
    // Another piece may have moved into this place, so both the item and its level must match the
    // entry.
    if (piece->GetGoodID() != good.good.GetGoodID() || piece->GetGoodLevel() != good.good.GetGoodLevel()) return;
    const int amount = good.coppersPrice;
    const GoodAttr* item = piece->getGoodAttr();
    // Decides whether the mall adds the difference after the sale. If the entry says 150 and the
    // shop's price is 100, a further 50 is added to reach 150.
    const bool byKind = item && (item->ueid == ItemKind::General || item->ueid == ItemKind::General2);
    const shop::Sale sale = shop::sellPiece(piece);
    // A refused sale ends before the difference is paid, or coins would be given for a piece still
    // in the bag.
    if (!sale.sold) return;
    // The stage shop pays its own price; the mall's differs for generals' cards.
    if (byKind) history->SetMoney(-1, amount - shop::sellPrice(good.good));
    // A type that names no material tells of nothing, not even of the coins.
    if (sale.typeNamesNoMaterial) return;
    // A sale that yielded a material tells of that; otherwise the notice names the coins.
    GlobalPrompt::showGlobalPrompt(sale.materialNotice.empty()
                                       ? checkedFormat(LL("dedaodmeis"), amount, LL(kCoinWord).c_str())
                                       : sale.materialNotice);
}

// The record is kept by the buy handler, and the purchase refers to it until the service answers,
// so it must outlive both.
void ShopCommonUI::loadDiscountMallLeftInfo(const DiscountShopMall* record) {
    if (!viewGouMai || !record) return;
    hideTalk();
    // The record carries just an id and a level, so a piece is built from them for the shared
    // description code.
    const HistoryGood good(record->good_id, record->level);
    const GoodAttr* item = good.getGoodAttr();
    if (!item) {
        // Without an item record there is nothing to show: the player is told, and the pane is
        // hidden rather than left with the previous goods.
        GlobalPrompt::showGlobalPrompt(LL("shujucuowu"));
        return showGouMaiUI(false);
    }
    // Unlike the other two panes, this one shows the full kind text and the piece's special effect
    // instead of its grade's text.
    fillDescription(good, fmt::format("Items/{}.png", item->image_id), item->name,
                    {{"gongji", "jingshen", "fangyu"}, false, true});
    ui::require<ui::List>(viewGouMai, "list_btns")->setVisible(true);
    auto* buy = ui::require<ui::Component>(viewGouMai, "btn_gouMai");
    turn(buy, "ctrl_money", kPaidInGold);
    turn(viewGouMai, "ctrl_btnType", kBuy);
    buy->setTouchEnabled(true);
    buy->setGrayed(false);
    buy->getChild("text_jiaGe")->setText(std::to_string(record->discountCost));
    // Read by both the slider listener and the buy handler below, so it must be set before either
    // can run.
    unitPrice = record->discountCost;
    currentGoldMall = nullptr;
    // -1 and other negative counts become 0, so nothing can be bought; an `fNum` of 5 allows up to
    // 5.
    const int limit = record->fNum == -1 ? 0 : std::max(record->fNum, 0);
    showSlider(true);
    setMinusPlusBtn();
    setSliderLimit(limit);
    // Discount goods have no box case: the preview is offered for bundles alone, and the item id
    // is enough to open it.
    if (pages(viewGouMai, "ctrl_giftDetail") > 0) {
        const bool pack = item->ueid == ItemKind::Bundle;
        turn(viewGouMai, "ctrl_giftDetail", pack ? 1 : 0);
        rebind(viewGouMai->getChild("btn_giftDetail"), kGiftDetailTag, [itemId = record->good_id] {
            playClickSound();
            CommonPopScreen::getInstance()->updateGiftDetail(itemId);
        });
    }
    slider->removeListener(widgets::EventType::Changed, this);
    slider->addListener(
        widgets::EventType::Changed,
        [this, buy](ui::Event&) { buy->getChild("text_jiaGe")->setText(std::to_string(sliderCount() * unitPrice)); },
        this);
    rebind(buy, this, [this, record] {
        playClickSound();
        const int count = sliderCount();
        // Goods with none left have a limit of 0, so the count is 0 and the click ends here.
        if (count <= 0 || count > slider->getMax()) return;
        // Multiplied in 64 bits, so that a large cost cannot wrap round and pass as affordable.
        if (history->GetGold() < int64_t{unitPrice} * count) return offerRecharge();
        buyDiscountShopItem(record, count);
    });
    showGouMaiUI(true);
}
