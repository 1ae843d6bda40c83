// The yuanbao page: the goods of one category, narrowed by two filters, each card bought, collected or explained.
#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/records/GoodAttr.h"
#include "data/records/ShopRecords.h"
#include "net/GoodsReceipt.h"
#include "net/KQDa.h"
#include "pay/QvAccountBuy.h"
#include "platform/ui/Ui.h"
#include "screens/classic/store/StoreRules.h"
#include "state/History.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/shop/mall_view/ShoppingMallViewImp.h"

namespace {

// Builds the list of goods for one category and keeps it in two stages: goldMallGoods holds what
// the category lists, shownGoldMallGoods what the two filters leave of it. refreshGoldMallList
// fills the first, loadComboBox and narrowGoods derive the second, and the list widget is then
// given the new count; loadGoldMallGoodsList draws a card from its index in the second. A filter
// pick repeats only the narrowing, while a collected receipt comes back through checkItem to a
// forced rebuild. Cards and filter items are reused, so listeners are removed by the view's tag
// before new ones are added.
constexpr int kFirstCategory = 1, kLastCategory = 6;
/// The filters of this page are always those of the first shop.
constexpr int kFilterShop = 1;
// The z order of the root that carries the popup of showHowToObtain; the filter lists do not use
// it.
constexpr int kFilterLayer = 1000;

/// The buttons of categories 1 to 6.
constexpr const char* kCategoryButtons[] = {"btn_tuijian", "btn_huodong", "btn_wuqi",
                                            "btn_fangju",  "btn_fuzhu",   "btn_xiaohaopin"};

/// Pages of a card's "ctrl_btnType".
enum CardAction { kForSale = 0, kCollect = 1, kHowToObtain = 2 };

void turn(ui::Component* owner, std::string_view controller, int page) {
    if (ui::Controller* found = owner ? owner->getController(controller) : nullptr)
        if (found->getSelectedIndex() != page) found->setSelectedIndex(page);
}

// Gives -1 for a missing component or controller, which equals no page, so callers need no null
// check of their own.
int pageOf(const ui::Component* owner, std::string_view controller) {
    const ui::Controller* found = owner ? owner->getController(controller) : nullptr;
    return found ? found->getSelectedIndex() : -1;
}

/// The goods table that variable 5002 chooses: an additional one counted from 1, else the main one.
const Table<GoldMall>& goodsSource() {
    const int chosen = history->var(Var::GoldMall);
    if (chosen == 0) return qvData->dicGoldMall;
    // A value of 3 looks up additional table 2. An unknown value ends at the empty table, which is
    // static because the caller gets a reference.
    if (const GoldMallAdditional* extra = qvData->goldMallAdditional.find(chosen - 1)) return extra->rows;
    static const Table<GoldMall> kNone;
    return kNone;
}

// Decides whether goods appear under a category. `waiting` is the number of pieces still to be
// collected; it keeps goods listed that are otherwise hidden as bought or not displayed.
bool isListed(const GoldMall& goods, int category, int waiting) {
    if (goods.classIds[0] != category) return false;
    const QvAccountBuy& ledger = store::ledger();
    // A negative rebuy is a purchase limit: with -3 the goods leave the list once three purchases
    // are counted. Zero means a single purchase, and a positive value is not limited here.
    if (goods.rebuy < 0 && ledger.GetPayTimes(goods.gold_id) >= -goods.rebuy) return false;
    if (goods.rebuy == 0 && ledger.isBuy(goods.gold_id) && waiting <= 0) return false;
    if (goods.display == 0 && waiting <= 0) return false;
    // refreshGoldMallList indexes dicItem with good_id right after this check, so an id outside
    // the table must be turned away here.
    if (!qvData->dicItem.inRange(goods.good_id)) return false;
    return store::getGkGoldMallgood(goods);
}

}  // namespace

void ShoppingMallViewImp::refreshGoldMallList(int category, bool force) {
    refreshGoldNum();
    auto* tabs = ui::require<ui::List>(shop(), "list_shopType");
    // Coming from another tab, the category may be the same as before, and the early return below
    // would then leave the page undrawn; hence the forced rebuild.
    if (auto* goldTab = tabs->getChildAt<ui::Component>(0); goldTab && pageOf(goldTab, "ctrl_selected") != 1) {
        for (int i = 0; i < tabs->numChildren(); ++i) turn(tabs->getChildAt<ui::Component>(i), "ctrl_selected", 0);
        turn(goldTab, "ctrl_selected", 1);
        force = true;
    }
    // Until a valid category has been stored, the page opens on the first one, whatever category
    // was asked for.
    if (goldMallType < kFirstCategory || goldMallType > kLastCategory) {
        goldMallType = category = kFirstCategory;
    } else {
        if (!force && goldMallType == category) return;
        // Read later by loadComboBox. A forced rebuild of the same category leaves it false, so
        // the player's filters survive a collection or a return to this tab.
        resetFilters = category != goldMallType;
        goldMallType = category;
    }
    turn(shop(), "ctrl_shopType", 0);
    for (int shown = kFirstCategory; const char* name : kCategoryButtons) {
        if (auto* button = widgets::find<ui::Button>(shop(), name)) button->setSelected(shown == category);
        ++shown;
    }

    std::vector<GoldMallGood> listed;
    // Goods with pieces waiting go to the front one by one, so they end up in reverse table order:
    // A, B (waiting), C, D (waiting) becomes D, B, A, C. The entries point at the table rows
    // instead of copying them, so those rows must stay in place while the lists are in use.
    for (const GoldMall& goods : goodsSource().rows()) {
        const int waiting = KQDa::getGoodsReceiveNum(goods.gold_id);
        if (!isListed(goods, category, waiting)) continue;
        GoldMallGood entry{&qvData->dicItem[goods.good_id], HistoryGood(goods.good_id, goods.level), &goods, waiting};
        // What waits to be collected comes first.
        listed.insert(waiting > 0 ? listed.begin() : listed.end(), std::move(entry));
    }
    goldMallGoods = std::move(listed);
    // Must run between storing the full list and setting the item count, since it fills
    // shownGoldMallGoods.
    loadComboBox(category);
    auto* list = ui::require<ui::List>(shop(), "list_goldMallGoods");
    list->setNumItems(static_cast<int>(shownGoldMallGoods.size()));
}

// Starts again from the full list each time, so widening a filter brings goods back. Zero lets
// everything through, and both filters must agree: with 2 and 0, goods need only have 2 as their
// second class id.
void ShoppingMallViewImp::narrowGoods() {
    shownGoldMallGoods.clear();
    for (const GoldMallGood& goods : goldMallGoods) {
        if (filterValue1 != 0 && goods.mall->classIds[1] != filterValue1) continue;
        if (filterValue2 != 0 && goods.mall->classIds[2] != filterValue2) continue;
        shownGoldMallGoods.push_back(goods);
    }
}

void ShoppingMallViewImp::loadComboBox(int category) {
    if (resetFilters) {
        filterValue1 = filterValue2 = 0;
        for (const char* box : {"btn_combobox1", "btn_combobox2"}) shop()->getChild(box)->setText(LL("quanbu"));
    }
    narrowGoods();
    auto* first = ui::require<ui::List>(shop(), "list_combobox1");
    auto* second = ui::require<ui::List>(shop(), "list_combobox2");
    first->removeChildrenToPool();
    second->removeChildrenToPool();
    widgets::Widget* mask = shop()->getChild("mask");
    mask->setVisible(false);
    mask->removeClickListener(this);
    mask->addClickListener([this](ui::Event&) { closeFilters(); }, this);
    setUpFilter(1);
    setUpFilter(2);

    const Table<GoldMallFilter>& filters = qvData->dicFilter.rowOrEmpty(kFilterShop);
    for (const GoldMallFilter& filter : filters.rows()) {
        // The filter table covers every category of the shop; only rows of this category that
        // belong to one of the two boxes become items.
        if (filter.list != category || (filter.type != 1 && filter.type != 2)) continue;
        ui::List* list = filter.type == 1 ? first : second;
        ui::Component* item = list->addItemFromPool();
        item->setText(filter.name);
        item->removeClickListener(this);
        item->addClickListener(
            [this, box = filter.type, id = filter.id, name = filter.name](ui::Event&) { pickFilter(box, id, name); },
            this);
    }
    // The entry that lifts a filter is added last in both lists and passes 0, the value
    // narrowGoods treats as no filter.
    for (int box : {1, 2}) {
        ui::Component* all = (box == 1 ? first : second)->addItemFromPool();
        all->setText(LL("quanbu"));
        all->removeClickListener(this);
        all->addClickListener([this, box](ui::Event&) { pickFilter(box, 0, LL("quanbu")); }, this);
    }
}

void ShoppingMallViewImp::setUpFilter(int box) {
    const std::string name = fmt::format("btn_combobox{}", box);
    // 3 - box names the other box: 1 gives 2 and 2 gives 1.
    const std::string other = fmt::format("list_combobox{}", 3 - box);
    auto* button = shop()->getChild<ui::Component>(name);
    button->removeClickListener(this);
    button->addClickListener(
        [this, box, button, other](ui::Event&) {
            widgets::Widget* mask = shop()->getChild("mask");
            // A visible mask means a list is open. The other list is closed first, so at most one
            // stays open; if it was this box's own, the page read below is 1 and the tap closes
            // it.
            if (mask->isVisible()) {
                shop()->getChild(other)->setVisible(false);
                turn(shop()->getChild<ui::Component>(fmt::format("btn_combobox{}", 3 - box)), "ctrl_selectType", 0);
            }
            const int page = pageOf(button, "ctrl_selectType");
            if (page != 0 && page != 1) return;
            const bool opening = page == 0;
            turn(button, "ctrl_selectType", opening ? 1 : 0);
            shop()->getChild(fmt::format("list_combobox{}", box))->setVisible(opening);
            mask->setVisible(opening);
            if (opening) filterBack.watch(mask, [this] { closeFilters(); });
        },
        this);
}

// Resets both boxes without asking which is open, so it can be called in any state.
void ShoppingMallViewImp::closeFilters() {
    for (int box : {1, 2}) {
        shop()->getChild(fmt::format("list_combobox{}", box))->setVisible(false);
        turn(shop()->getChild<ui::Component>(fmt::format("btn_combobox{}", box)), "ctrl_selectType", 0);
    }
    shop()->getChild("mask")->setVisible(false);
}

void ShoppingMallViewImp::pickFilter(int box, int value, const std::string& caption) {
    int& current = box == 1 ? filterValue1 : filterValue2;
    // Picking the current value again only closes the lists and spares the redraw.
    if (current != value) {
        current = value;
        shop()->getChild(fmt::format("btn_combobox{}", box))->setText(caption);
        narrowGoods();
        ui::require<ui::List>(shop(), "list_goldMallGoods")->setNumItems(static_cast<int>(shownGoldMallGoods.size()));
    }
    closeFilters();
}

// The index counts within shownGoldMallGoods, not the full list. `entry` refers into that vector,
// which the next narrowing clears, so the listeners take copies of what they need; `goods` refers
// to the table row and may be captured by reference.
void ShoppingMallViewImp::loadGoldMallGoodsList(int index, ui::Component* card) {
    if (index < 0 || index >= static_cast<int>(shownGoldMallGoods.size())) return;
    const GoldMallGood& entry = shownGoldMallGoods[index];
    if (!entry.attr) return;
    const GoldMall& goods = *entry.mall;

    auto* info = card->getChild<ui::Component>("view_goodInfo");
    info->removeClickListener(this);
    info->addClickListener(
        [this, good = entry.good, type = goods.classIds[0], item = goods.good_id](ui::Event&) {
            playClickSound();
            HistoryGood shown = good;
            shown.WeaponDetail(this, nullptr, false, "", "");
            KQDa::waitSelectTimeAsync("goldmall_select", {{"goldmall_type", std::to_string(goldMallType)},
                                                          {"goldmall_id", 1},
                                                          {"good_type", std::to_string(type)},
                                                          {"good_id", std::to_string(item)}});
        },
        this);
    info->getChild("load_img")->setIcon(fmt::format("Items/{}.png", entry.attr->image_id));
    info->getChild("text_name")->setText(entry.good.GetGoodsName(goods.num));
    card->getChild<ui::Component>("view_textDescription")
        ->getChild("text_description")
        ->setText(entry.attr->GetSeidInfo(entry.good.GetRealLevel()));

    HistoryGood tagged = entry.good;
    const std::string kind = goodsTexts::kindTag(tagged);
    // Goods without a kind are marked by "---"; their card turns to page 0 and the old text stays
    // untouched.
    turn(card, "ctrl_type", kind == "---" ? 0 : 1);
    if (kind != "---") card->getChild("text_type")->setText(kind);

    // Collecting goes before buying: goods that are for sale but have pieces waiting show the
    // collect button until those are taken.
    if (entry.receiveNum > 0) {
        turn(card, "ctrl_btnType", kCollect);
        turn(card, "ctrl_redPoint", 1);
        card->getChild("text_receiveNum")->setText(std::to_string(entry.receiveNum));
        auto* collect = card->getChild<ui::Component>("btn_lingqu");
        collect->removeClickListener(this);
        collect->addClickListener(
            [this, &goods, waiting = entry.receiveNum](ui::Event&) {
                playClickSound();
                // What was already received is the purchases less those waiting: 5 bought with 2
                // waiting means 3 received and 2 to receive.
                checkItem(goods, store::ledger().GetPayTimes(goods.gold_id) - waiting, waiting);
            },
            this);
    } else {
        turn(card, "ctrl_redPoint", 0);
        if (goods.promotion == 1) {
            turn(card, "ctrl_btnType", kForSale);
            auto* forSale = card->getChild<ui::Component>("view_forSale");
            forSale->getChild("text_price")->setText(std::to_string(goods.price));
            auto* buy = forSale->getChild<ui::Component>("btn_buy");
            // Judged when the card is drawn. Without enough gold the button is grey and gets no
            // listener, and the removal below also drops one left from the goods this card showed
            // before.
            const bool affordable = history->GetGold() >= goods.price;
            turn(buy, "ctrl_canBuy", affordable ? 0 : 1);
            buy->setTouchEnabled(affordable);
            buy->setGrayed(!affordable);
            buy->removeClickListener(this);
            if (affordable) buy->addClickListener([this, entry](ui::Event&) { onGoldMallBuyClick(entry); }, this);
        } else if (goods.promotion == 0) {
            turn(card, "ctrl_btnType", kHowToObtain);
            auto* getWay = card->getChild<ui::Component>("btn_getWay");
            getWay->removeClickListener(this);
            getWay->addClickListener([this, &goods](ui::Event&) { showHowToObtain(goods); }, this);
        }
    }
    turn(info, "ctrl_hotSell", goods.hotsell);
}

void ShoppingMallViewImp::showHowToObtain(const GoldMall& goods) {
    ui::Component* tips = ui::createObject("ShoppingMall", "view_info_bg");
    if (!tips) return;
    ui::Root* root = ui::Root::create(mainScene(), kFilterLayer);
    root->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    root->present(tips);
    tips->getChild<ui::Component>("view_info")->getChild("text_info")->setText(goods.tips);
    tips->addClickListener([root](ui::Event&) { root->removeFromParent(); });
}

// Uses nothing of the view, so an exchange reply can send this receipt after the view has gone. It
// keeps the address of the goods, not a copy.
GoodsReceipt ShoppingMallViewImp::receiptOf(const GoldMall& goods, int received, int toReceive) {
    return {.goods = &goods,
            .getNum = received,
            .surplusNum = toReceive,
            .ofPurchases = true,
            .report = GoodsReceipt::Report::Once,
            .reason = "商城检查道具",
            .grant = GoodsGrant{.buysRounds = true}};
}

void ShoppingMallViewImp::checkItem(const GoldMall& goods, int received, int toReceive) {
    showWaiting(true);
    receiptOf(goods, received, toReceive).send(lifetime.guard([this](bool /*granted*/) {
        showWaiting(false);
        auto* tabs = ui::require<ui::List>(shop(), "list_shopType");
        // The exchange tab collects through here too. Since refreshGoldMallList switches to the
        // first tab by itself, it is called only when that tab is already selected, or the player
        // would be pulled away from the exchanges.
        if (pageOf(tabs->getChildAt<ui::Component>(0), "ctrl_selected") == 1) refreshGoldMallList(goldMallType, true);
    }));
}
