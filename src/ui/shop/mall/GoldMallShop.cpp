// The yuanbao shops: which goods a category lists and in which order, the category tabs, the two filters, the name
// search, the VIP free privilege and the red dots of goods waiting to be collected.
#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "data/records/GoodAttr.h"
#include "data/records/ShopRecords.h"
#include "net/KQDa.h"
#include "pay/QvAccountBuy.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/RedDots.h"
#include "ui/common/badges/RedDotNode.h"
#include "ui/shop/mall/ShoppingMallImpl.h"

namespace {

// Categories count from 1 while tab indexes count from 0, so the first fixed tab is category 1.
// This is also the category held before a tab has been read.
constexpr int kFirstCategory = 1;
// Stands in where the current shop has no row of its own: its filters are looked up under this
// number, and the fixed tabs hang their dots under its node.
constexpr int kSingleShop = 1;
/// The categories of a mall without a shop table, on the first six tabs, and their dots.
constexpr const char* kFixedTabDots[] = {"goldmalltuijian", "goldmallhuodong", "goldmallwuqi",
                                         "goldmallfangju",  "goldmallfuzhu",   "goldmallxiaohaopin"};
// The key under which the privilege button's listener is added and removed, so that showing the
// privilege again replaces the listener instead of adding a second one.
constexpr int kPrivilegeTag = 1;
/// What a search may not hold.
constexpr std::string_view kRefusedCharacters = "&/\\$#*%";

/// The list holds to the special-item set the goods past gold up to this id, wider than the special items, as the
/// mall's rows may number them, and the boxes but the first.
constexpr int kLastListedSpecial = 199999;

// The first range leaves out its lower end and includes its upper one: kGold itself fails the test
// and 199999 passes. What passes here must be found in the special-item list before dealMallGoods
// shows it.
bool isSpecialGoods(int goldId) {
    return (goldId > GoldId::kGold && goldId <= kLastListedSpecial) ||
           (goldId > GoldId::kBoxes.first && GoldId::kBoxes.contains(goldId));
}

/// The `at`th value of the goods' "class", 0 when it has none there.
int classValue(const GoldMall& goods, int at) {
    // Position 0 is the category, and positions 1 and 2 are what the two filters compare. For
    // classes {3, 7}, position 1 gives 7 and position 2 gives 0, so such goods pass the second
    // filter only while it is off.
    return at < goods.classIds.size() ? goods.classIds[at] : 0;
}

}  // namespace

// Page state and listeners are set up here. The tab listener carries this object as its tag and is
// removed before it is added, so loading again still leaves one click sound and one load per tap.
// A tap on the tab already open ends early in loadGoldMallGoodsData, because the load is not
// forced.
void ShoppingMallImpl::loadGoldMallResource() {
    loadCommonShop();
    curCategory = kFirstCategory;
    categoryChanged = true;
    filterValue1 = filterValue2 = 0;
    goldCommonUI.loadCommonResource(goldPage, ShopCommonUI::kGoldMall);
    bindGoldText(goldPage);
    auto* tabs = ui::require<ui::List>(goldPage, "list_fenLei");
    tabs->setSelectedIndex(0);
    tabs->removeListener(ui::EventType::ClickItem, this);
    tabs->addListener(
        ui::EventType::ClickItem,
        [this](ui::Event&) {
            playClickSound();
            loadGoldMallGoodsData(false);
        },
        this);
    goldPage->getChild("mask")->setVisible(false);
    loadGoldMallSearchBtn();
}

// Without shop buttons the coin mall opens instead. Otherwise the tabs are rebuilt before the
// goods are read, since loadGoldMallGoodsData takes its category from the selected tab.
void ShoppingMallImpl::loadCommonMall() {
    if (shopButtons.empty()) {
        loadCoppersMall();
        return show(true);
    }
    view->setPage("ctrl_shopType", kYuanbaoMall);
    initMallIFilters();
    hideBuyPanels();
    setTalkUI(0);
    curShopKind = kYuanbaoMall;
    loadGoldMallGoodsData(true);
    showPrivilege();
}

// Coming from another shop or another kind of mall rebuilds the tabs and forces a load. Opening
// the same shop again keeps its tab and its list: the unforced load stops unless the selected
// tab's category differs from the current one.
void ShoppingMallImpl::loadCommonMall(int shopId) {
    view->setPage("ctrl_shopType", kYuanbaoMall);
    if (curShopKind != kYuanbaoMall || curShopId != shopId) {
        // Must be set before the calls below, because the tabs, the dots and the waiting counts
        // are all looked up by the current shop.
        curShopId = shopId;
        initMallIFilters();
        hideBuyPanels();
        setTalkUI(0);
        curShopKind = kYuanbaoMall;
        loadGoldMallGoodsData(true);
    } else {
        loadGoldMallGoodsData(false);
    }
    showPrivilege();
    show(true);
}

// A shop without a row, or with vip_free at 0, gives no privilege. With vip_free 5, level 5 has it
// and level 4 does not. It is worked out afresh on each call, so it follows a change of shop or
// level.
bool ShoppingMallImpl::vipFree() const {
    const MallClass* shop = qvData->dicGoldMallClass.row(curShopId);
    return shop && shop->vip_free > 0 && qvData->vipLv >= shop->vip_free;
}

void ShoppingMallImpl::showPrivilege() {
    // A page without this controller has no place to show the privilege, so the button is not
    // looked up there.
    if (!goldPage->getController("ctrl_payType")) return;
    const bool free = vipFree();
    goldPage->setPage("ctrl_payType", free ? 1 : 0);
    if (!free) return;
    widgets::Widget* privilege = goldPage->getChild("btn_privilege");
    privilege->removeClickListener(kPrivilegeTag);
    privilege->addClickListener(
        [](ui::Event&) {
            CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("vipyuanbaomianfeitequan"),
                                                                   CommonPopScreen::TYPE_CONFIRM);
        },
        kPrivilegeTag);
}

// Fills tabCategories, the map from tab button to category that loadGoldMallGoodsData reads, so it
// has to run before that load. With a shop table the tabs are built from the shop's filterOrder;
// without one the tabs already in the list are numbered.
void ShoppingMallImpl::initMallIFilters() {
    // A shop opens on its whole list: the words searched in the one before go with its filters.
    ui::require<widgets::Widget>(goldPage, "view_souSuo/input_souSuo")->setText("");
    auto* tabs = ui::require<ui::List>(goldPage, "list_fenLei");
    if (!qvData->dicGoldMallClass.empty()) {
        // The map is keyed by button pointers, and a pooled button may come back for another
        // category, so old entries go before the buttons do.
        tabCategories.clear();
        tabs->removeChildrenToPool();
        // The old tab nodes of all shops are dropped, as they point at buttons that have just gone
        // back to the pool.
        for (auto& [shopId, node] : shopDotNodes)
            if (node) node->removeChildren();
        const MallClass* shop = qvData->dicGoldMallClass.row(curShopId);
        const std::vector<int> order = shop ? shop->filterOrder : std::vector<int>();
        // Walking backwards and putting each button at index 0 restores the order: for {3, 1, 2}
        // the list grows as 2, then 1 2, then 3 1 2. An id without a filter row is skipped and
        // leaves no gap.
        for (auto id = order.rbegin(); id != order.rend(); ++id) {
            const MallFilterClass* tab = shop->filters.row(*id);
            if (!tab) continue;
            auto* button = tabs->addItemFromPool();
            tabCategories[button] = *id;
            for (const char* text : {"n8", "n9"})
                if (auto* field = button->getChild(text)) field->setText(tab->name);
            tabs->setChildIndex(button, 0);
            const auto found = shopDotNodes.find(curShopId);
            setDotNode(std::to_string(*id), found == shopDotNodes.end() ? nullptr : found->second, button,
                       categoryDot(curShopId, *id));
        }
        // The column of tabs is as tall as its tabs; the line below it follows. The page's y runs downwards, so
        // that line goes to the column's top plus its height: less would lift it above the window.
        const float tabHeight = tabs->numChildren() > 0 ? tabs->getChildAt(0)->getHeight() : 0;
        // The first tab's height stands for them all: four tabs of 80 give 320, and with the
        // column at y 100 the line goes to 420. Without tabs the column's height is 0.
        tabs->setHeight(tabHeight * static_cast<float>(tabs->numChildren()));
        if (widgets::Widget* under = goldPage->getChild("n6"))
            under->setPosition(under->getPositionX(), tabs->getPositionY() + tabs->getHeight());
    } else {
        tabCategories.clear();
        // Bounded by both the six fixed categories and the tabs the page really has, so a page
        // with four tabs maps categories 1 to 4.
        for (int category = kFirstCategory; category <= 6 && category - 1 < tabs->numChildren(); ++category)
            tabCategories[tabs->getChildAt(category - 1)] = category;
        initDetaultGoldMallDotNodes();
    }
    // The load that follows reads this selection, so a rebuilt page starts on its first tab.
    tabs->setSelectedIndex(0);
}

// Goods run from the data table through dealMallGoods into fullList, then through the filters into
// shownList, whose size goes to the virtual list. Forcing is for when the tab is the same but the
// goods or the shown list have changed, as after a collect or a failed search.
void ShoppingMallImpl::loadGoldMallGoodsData(bool force) {
    bindGoldText(goldPage);
    loudKanBanTalk(3, 1);
    setGoldNum();
    auto* tabs = ui::require<ui::List>(goldPage, "list_fenLei");
    const int selected = tabs->getSelectedIndex();
    widgets::Widget* tab = selected >= 0 && selected < tabs->numChildren() ? tabs->getChildAt(selected) : nullptr;
    const auto found = tabCategories.find(tab);
    // With no tab selected, or one the map does not hold, the current category stays.
    const int category = found == tabCategories.end() ? curCategory : found->second;
    // loadGoldMallComboBox reads this flag to decide whether the filters go back to zero, so a
    // forced load of the same category keeps them.
    categoryChanged = curCategory != category;
    if (!categoryChanged && !force) return;
    curCategory = category;
    // dealMallGoods adds to these counts, so they must start empty: without this, 3 waiting pieces
    // would count as 6 after a second load.
    countsToCollect[curShopId].clear();

    std::vector<MallGood> building;
    // The variable holds the table's key plus one, with 0 for none: a value of 3 picks table 2. A
    // chosen table takes the place of the shop's goods, not a place beside them.
    const int chosen = history->var(Var::GoldMall);
    if (chosen != 0) {
        // A table that the variable does not name lists nothing.
        if (const GoldMallAdditional* extra = qvData->goldMallAdditional.find(chosen - 1))
            for (const GoldMall& goods : extra->rows.rows()) dealMallGoods(goods, building);
    } else if (!qvData->dicGoldMallClass.empty()) {
        if (const MallClass* shop = qvData->dicGoldMallClass.row(curShopId))
            for (int id : shop->goodsOrder)
                if (const GoldMall* goods = shop->goods.row(id)) dealMallGoods(*goods, building);
    } else {
        for (const GoldMall& goods : qvData->dicGoldMall.rows()) dealMallGoods(goods, building);
    }
    // Has to follow the loops, which count what waits in all of the shop's categories and not just
    // in the one shown.
    refreshGoldMallRedDots();
    fullList = std::move(building);
    // This call fills shownList from fullList, so it must come before the size is taken below.
    loadGoldMallComboBox(curCategory);
    goldCommonUI.refreshVirtualList(static_cast<int>(shownList.size()), ShopCommonUI::kGoldMall, true);
}

// Decides whether a row is listed and adds its bought but uncollected pieces to the counts. The
// waiting number is read first because it can keep goods in view that are sold out or not
// displayed, so that the player can still collect them.
void ShoppingMallImpl::dealMallGoods(const GoldMall& goods, std::vector<MallGood>& building) {
    int waiting = KQDa::getGoodsReceiveNum(goods.gold_id);
    const QvAccountBuy& ledger = *qvData->accountBuy;
    if (goods.buy_times > 0) {
        // Only a limit that never refreshes takes the goods off the list. With buy_times 3,
        // refresh 0 and 3 payments the row goes, but one piece waiting keeps it. Goods with
        // another refresh value stay listed when used up.
        if (goods.refresh == 0 && ledger.GetCurCyclePayTimes(goods.object_id, 0) >= goods.buy_times && waiting <= 0)
            return;
    } else {
        // A negative rebuy is a limit on all payments ever made: -2 drops the row at the second.
        // Zero means a single purchase, and a positive value never drops the row here.
        if (goods.rebuy < 0 && ledger.GetPayTimes(goods.gold_id) >= -goods.rebuy) return;
        if (goods.rebuy == 0 && ledger.isBuy(goods.gold_id) && waiting <= 0) return;
    }
    if (goods.display == 0 && waiting <= 0) return;
    // Ids below gold stand for items, so a good_id outside the item table is dropped before it is
    // looked up further down.
    if (goods.gold_id < GoldId::kGold && !qvData->dicItem.inRange(goods.good_id)) return;
    if (isSpecialGoods(goods.gold_id)) {
        if (qvData->inSpecialItemList(goods.gold_id) == -1) return;
        // Special goods take no part in collecting here: with the number at zero they light no dot
        // and are not moved to the front.
        waiting = 0;
    }
    if (!getGkGoldMallgood(goods)) return;
    // A goods without a category belongs to none and waits in none.
    if (goods.classIds.empty()) return;
    const int category = goods.classIds[0];
    // Counted before the category test, so that tabs other than the open one get their dots too.
    if (waiting > 0) countsToCollect[curShopId][category] += waiting;
    if (category != curCategory) return;

    MallGood entry;
    // Goods numbered past gold are no items and keep a null attr, so whoever reads an entry has to
    // allow for that.
    entry.attr = goods.gold_id <= GoldId::kGold ? qvData->dicItem.find(goods.good_id) : nullptr;
    entry.good = HistoryGood(goods.good_id, goods.level);
    // Borrowed from the table, not copied: the entry is good only as long as the row stays where
    // it is.
    entry.mall = &goods;
    entry.num = waiting;
    entry.vipOpen = goods.vip_open;
    // The privilege makes the shop's goods free for the rest of the run.
    if (vipFree()) const_cast<GoldMall&>(goods).price = 0;
    // Goods to collect go to the front, each before the last one put there: rows A and B waiting
    // and C not gives B, A, C. The others keep the table's order.
    building.insert(waiting > 0 ? building.begin() : building.end(), std::move(entry));
}

// Always starts from fullList, so a filter can be widened again and search hits give way to the
// whole category. Both filters must match, and 0 lets everything pass. Classes {1, 4, 2} pass with
// filters 4 and 0, but not with 4 and 3.
void ShoppingMallImpl::narrowGoldMallGoods() {
    shownList.clear();
    for (const MallGood& goods : fullList) {
        if (filterValue1 != 0 && classValue(*goods.mall, 1) != filterValue1) continue;
        if (filterValue2 != 0 && classValue(*goods.mall, 2) != filterValue2) continue;
        shownList.push_back(goods);
    }
}

// Refills both drop-down lists for the category and narrows the goods on the way. It runs on each
// full load, so listeners are removed by tag before they are added.
void ShoppingMallImpl::loadGoldMallComboBox(int category) {
    ui::Component* boxes[] = {ui::require<ui::Component>(goldPage, "btn_shaiXuan1"),
                              ui::require<ui::Component>(goldPage, "btn_shaiXuan2")};
    // Filter values belong to their category, and one carried over could empty the new list. The
    // captions are reset with them so that the buttons show what is in force.
    if (categoryChanged) {
        filterValue1 = filterValue2 = 0;
        boxes[0]->setText(LL("quanbu"));
        boxes[1]->setText(LL("quanbu"));
    }
    narrowGoldMallGoods();
    ui::List* lists[] = {ui::require<ui::List>(goldPage, "list_shaiXuan1"),
                         ui::require<ui::List>(goldPage, "list_shaiXuan2")};
    for (ui::List* list : lists) list->removeChildrenToPool();
    widgets::Widget* mask = goldPage->getChild("mask");
    // The mask is visible exactly while a box is open; the button listeners below rely on that.
    mask->setVisible(false);
    mask->removeClickListener(this);
    mask->addClickListener([this](ui::Event&) { closeFilters(); }, this);
    for (int box = 0; box < 2; ++box) {
        ui::Component* button = boxes[box];
        ui::Component* other = boxes[1 - box];
        button->removeClickListener(this);
        button->addClickListener(
            [this, button, other, list = lists[box], otherList = lists[1 - box]](ui::Event&) {
                widgets::Widget* shade = goldPage->getChild("mask");
                // A visible mask means one of the boxes is open, so the other one is closed first.
                // With box 1 open, a tap on button 2 hides list 1 and then opens list 2. A tap on
                // button 1 itself finds page 1 and closes it.
                if (shade->isVisible()) {
                    otherList->setVisible(false);
                    if (other->getController("ctrl_selectType")->getSelectedIndex() == 1)
                        other->setPage("ctrl_selectType", 0);
                }
                const int page = button->getController("ctrl_selectType")->getSelectedIndex();
                if (page != 0 && page != 1) return;
                const bool opening = page == 0;
                button->setPage("ctrl_selectType", opening ? 1 : 0);
                list->setVisible(opening);
                shade->setVisible(opening);
                if (opening) filterBack.watch(shade, [this] { closeFilters(); });
            },
            this);
    }
    const MallClass* shop = qvData->dicGoldMallClass.row(curShopId);
    const int filterShop = shop ? curShopId : kSingleShop;
    for (const GoldMallFilter& filter : qvData->dicFilter.rowOrEmpty(filterShop).rows()) {
        // The type picks the box, 1 the first and 2 the second. Any other value would index past
        // the two lists.
        if (filter.list != category || (filter.type != 1 && filter.type != 2)) continue;
        auto* item = lists[filter.type - 1]->addItemFromPool();
        item->setText(filter.name);
        item->removeClickListener(this);
        // The id and name are copied into the listener, which runs after this loop has let go of
        // the row.
        item->addClickListener(
            [this, box = filter.type, id = filter.id, name = filter.name](ui::Event&) { pickFilter(box, id, name); },
            this);
    }
    // Added last, so the entry that lifts the filter stands at the bottom, and a box without
    // filters for this category still has one entry.
    for (int box = 1; box <= 2; ++box) {
        auto* all = lists[box - 1]->addItemFromPool();
        all->setText(LL("quanbu"));
        all->removeClickListener(this);
        all->addClickListener([this, box](ui::Event&) { pickFilter(box, 0, LL("quanbu")); }, this);
    }
}

// A new value narrows fullList again without reading the goods anew, so counts and dots stay as
// they are. Picking the value already in force only closes the box.
void ShoppingMallImpl::pickFilter(int box, int value, const std::string& caption) {
    int& current = box == 1 ? filterValue1 : filterValue2;
    if (current != value) {
        current = value;
        goldPage->getChild(fmt::format("btn_shaiXuan{}", box))->setText(caption);
        narrowGoldMallGoods();
        goldCommonUI.refreshVirtualList(static_cast<int>(shownList.size()), ShopCommonUI::kGoldMall, true);
    }
    goldPage->getChild(fmt::format("list_shaiXuan{}", box))->setVisible(false);
    goldPage->getChild("mask")->setVisible(false);
    goldPage->getChild<ui::Component>(fmt::format("btn_shaiXuan{}", box))->setPage("ctrl_selectType", 0);
}

// Closes whichever box is open and is harmless when none is. The mask goes with them, since a mask
// left visible would make the next tap believe a box is open.
void ShoppingMallImpl::closeFilters() {
    for (int box = 1; box <= 2; ++box) {
        if (auto* list = goldPage->getChild(fmt::format("list_shaiXuan{}", box)); list->isVisible())
            list->setVisible(false);
        auto* button = goldPage->getChild<ui::Component>(fmt::format("btn_shaiXuan{}", box));
        if (button->getController("ctrl_selectType")->getSelectedIndex() == 1) button->setPage("ctrl_selectType", 0);
    }
    goldPage->getChild("mask")->setVisible(false);
}

// ---- The search and the dots

void ShoppingMallImpl::loadGoldMallSearchBtn() {
    auto* input = ui::require<widgets::Widget>(goldPage, "view_souSuo/input_souSuo");
    input->setScale(input->getScaleX() * 3, input->getScaleY() * 3);
    input->setText("");
    widgets::Widget* search = ui::require<widgets::Widget>(goldPage, "view_souSuo/btn_souSuo");
    search->removeClickListener(this);
    search->addClickListener([this](ui::Event&) { onGoldMallSearchClick(); }, this);
}

// Takes the page and its pane as parameters, so it is not tied to the yuanbao page. The buy pane
// closes before the text is checked, even for a refused search. The text comes back untrimmed; no
// value means that the player has already been told why.
std::optional<std::string> ShoppingMallImpl::searchWords(ui::Component* page, ShopCommonUI& commonUI) {
    playClickSound();
    commonUI.showGouMaiUI(false);
    setTalkUI(0);
    auto* input = ui::require<widgets::Widget>(page, "view_souSuo/input_souSuo");
    std::string text = input->getText();
    if (text.empty()) {
        GlobalPrompt::showGlobalPrompt(LL("shangpinmingkong"));
        return std::nullopt;
    }
    if (text.find_first_of(kRefusedCharacters) != std::string::npos) {
        GlobalPrompt::showGlobalPrompt(LL("feifazifu"));
        input->setText("");
        return std::nullopt;
    }
    return text;
}

// Looks for the words as an exact, case-sensitive part of the name, and only among the goods now
// shown. The filters therefore limit the search, and a second search looks within the first one's
// hits.
void ShoppingMallImpl::onGoldMallSearchClick() {
    const auto restore = [this] {
        // Forced because the category has not changed: an unforced load would stop early and leave
        // the hits of an earlier search on screen.
        loadGoldMallGoodsData(true);
        goldCommonUI.refreshVirtualList(static_cast<int>(shownList.size()), ShopCommonUI::kGoldMall, true);
    };
    const std::optional<std::string> text = searchWords(goldPage, goldCommonUI);
    if (!text) return restore();
    std::vector<MallGood> hits;
    for (const MallGood& goods : shownList)
        if (goods.good.GetGoodsName(goods.mall->num).find(*text) != std::string::npos) hits.push_back(goods);
    if (hits.empty()) {
        GlobalPrompt::showGlobalPrompt(LL("weisousuodao"));
        return restore();
    }
    // fullList is left whole, so picking a filter afterwards brings back the category's goods.
    shownList = std::move(hits);
    goldCommonUI.refreshVirtualList(static_cast<int>(shownList.size()), ShopCommonUI::kGoldMall, true);
}

RedDotNode* ShoppingMallImpl::setDotNode(const std::string& name, RedDotNode* parent, widgets::Widget* component,
                                         std::function<RedDotData()> calculate) {
    RedDotNode* node = RedDotNode::create(name);
    node->setUI(component);
    node->setCalculateFunc(std::move(calculate));
    // A shop's own node goes under the mall's; the tabs' nodes under their shop's, which must exist.
    if (parent) parent->addChild(node);
    return node;
}

// Captures the two ids and not a number, so each refresh asks for the count of that moment. Three
// pieces waiting give {1, 3}, none give {0, -1}.
std::function<RedDotData()> ShoppingMallImpl::categoryDot(int shopId, int category) {
    return [this, shopId, category] {
        const int waiting = countToCollect(shopId, category);
        return waiting > 0 ? RedDotData{1, waiting} : RedDotData{0, -1};
    };
}

// The dots hang under the node of shop 1, so without that node the fixed tabs get none. Category 1
// takes the first name in kFixedTabDots, hence the index one lower.
void ShoppingMallImpl::initDetaultGoldMallDotNodes() {
    const auto found = shopDotNodes.find(kSingleShop);
    if (found == shopDotNodes.end() || !found->second) return;
    auto* tabs = ui::require<ui::List>(goldPage, "list_fenLei");
    for (int category = 1; category <= 6 && category - 1 < tabs->numChildren(); ++category)
        setDotNode(kFixedTabDots[category - 1], found->second, tabs->getChildAt(category - 1),
                   categoryDot(kSingleShop, category));
}

void ShoppingMallImpl::refreshGoldMallRedDots() {
    for (auto& [shopId, node] : shopDotNodes) {
        if (!node) continue;
        // The tabs' dots are refreshed before the shop's own, so the shop's node is worked out
        // after its children.
        RedDots::getInstance()->refreshChildrenDots(node);
        RedDots::getInstance()->refreshSingleDot(node);
    }
}
