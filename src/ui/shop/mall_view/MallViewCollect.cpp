// The mall view's collect-all: everything bought and not received, collected in one request, and the list of what
// it gave.
#include <fmt/format.h>

#include <string>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/records/GoodAttr.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Ui.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/GoodsCollect.h"
#include "ui/shop/mall_view/ShoppingMallViewImp.h"

namespace {

/// Counts from this many on show as "9999+".
constexpr int kCountShownWhole = 10000;

// Whatever was registered under the tag goes before the new action is added, so a recycled list
// row or a reopened dialog runs one action per click, with the newest captures.
void rebind(widgets::Widget* widget, const void* tag, std::function<void()> action) {
    widget->removeClickListener(tag);
    widget->addClickListener([action = std::move(action)](ui::Event&) { action(); }, tag);
}

}  // namespace

// 9999 still shows whole, while 10000 and 25000 both read "9999+".
std::string ShoppingMallViewImp::collectedCountText(int count) {
    return count < kCountShownWhole ? std::to_string(count) : std::to_string(kCountShownWhole - 1) + "+";
}

void ShoppingMallViewImp::setCollectAllBtn() {
    widgets::Widget* button = widgets::find(shop(), "btn_collectAll");
    if (!button) return;
    button->removeClickListener(this);
    button->setVisible(false);
    button->addClickListener([this](ui::Event&) { onCollectAllClick(); }, this);
}

// The collector may call this after the view is gone, so the watch guards the list, and the result
// tells the collector whether the view was there to show it.
goods_collect::Shown ShoppingMallViewImp::collectedList() {
    return [this, watch = lifetime.watch()](const std::vector<CollectResult>& collected) {
        if (watch) showGetList(collected);
        return watch.alive();
    };
}

void ShoppingMallViewImp::onCollectAllClick() {
    // With nothing waiting the player is not asked: what is owed is collected at once and shown
    // through the same list.
    if (!goods_collect::anythingWaits()) return goods_collect::collectOwed(collectedList());
    auto* confirm = ui::require<ui::Component>(shop(), "view_confirm");
    confirm->setVisible(true);
    confirm->getChild("text_tips")->setText(LL("shifouyijianlingqusuoyoudaoju"));
    rebind(widgets::find(confirm, "btn_confirm"), this, [this] { onCollectAllConfirm(); });
    rebind(widgets::find(confirm, "btn_cancel"), this, [confirm] { confirm->setVisible(false); });
}

void ShoppingMallViewImp::onCollectAllConfirm() {
    // Two callbacks leave from here: `shown` brings the list of goods, and the reply handler only
    // learns whether the service accepted, which is why it ignores the results it is passed.
    showWaiting(true);
    // What is granted is what is still owed when the service agrees, whether or not the view still shows then.
    const bool sent =
        goods_collect::collectAll({.tally = goods_collect::Tally::Receipts,
                                   .effect = &ShoppingMallViewImp::generateGoodsEffect,
                                   .goldGoodsGiveGold = true,
                                   .shown = collectedList()},
                                  [this, watch = lifetime.watch()](bool accepted, const std::vector<CollectResult>&) {
                                      if (watch) onCollectAllReply(accepted);
                                  });
    // The waiting sign otherwise comes down in `onCollectAllReply`, so a request that was not sent
    // must clear it here.
    if (!sent) {
        showWaiting(false);
        goods_collect::collectOwed(collectedList());
    }
    // The question closes at once, sent or not; the reply is not waited for.
    shop()->getChild("view_confirm")->setVisible(false);
}

void ShoppingMallViewImp::onCollectAllReply(bool accepted) {
    // Comes before the refusal check, so that a refused request also frees the screen.
    showWaiting(false);
    if (!accepted) return engine::log::info("the mall view's collect-all was refused; nothing is granted");
    if (onSecretShop())
        refreshSecretShopList();
    else
        refreshGoldMallList(goldMallType, true);
}

void ShoppingMallViewImp::showGetList(const std::vector<CollectResult>& collected) {
    // The rows read this member by index long after the call has returned, so it must be filled
    // before the item count makes the list ask for rows.
    collectResults = collected;
    auto* panel = ui::require<ui::Component>(shop(), "view_collectResult");
    panel->setVisible(true);
    rebind(widgets::find(panel, "btn_confirm"), this, [panel] { panel->setVisible(false); });
    auto* list = ui::require<ui::List>(panel, "list_goods");
    list->setItemRenderer(
        [this](int index, ui::Object* row) { loadCollectResultGoodsList(index, dynamic_cast<ui::Component*>(row)); });
    list->setVirtual();
    list->setNumItems(static_cast<int>(collectResults.size()));
    list->refreshVirtualList();
    // The total counts lines, not units: two kinds of goods with 50 of each show 2.
    if (ui::Object* total = panel->getChild("text_textNum"); total && modConst->SHOW_SHOPPINGMALL_GOOD_NUM == 1) {
        total->setVisible(true);
        total->setText(std::to_string(collectResults.size()));
    }
}

void ShoppingMallViewImp::loadCollectResultGoodsList(int index, ui::Component* row) {
    // The row is null when the list hands over something other than a component.
    if (!row || index < 0 || index >= static_cast<int>(collectResults.size())) return;
    const CollectResult line = collectResults[index];
    const GoodAttr* item = qvData->dicItem.find(line.id);
    if (!item) return engine::log::warn("the mall view collected goods {} that the items lack", line.id);
    // The click keeps only the id, so it does not depend on `collectResults`, which the next
    // collect replaces.
    rebind(row, this, [this, id = line.id] { onCollectResultCellClick(id); });
    row->getChild("load_img")->setIcon(fmt::format("Items/{}.png", item->image_id));
    row->getChild("text_name")->setText(item->name);
    row->getChild("text_num")->setText(collectedCountText(line.num));
}

// A collected line carries no level, so the details open on a good made for the purpose at level
// 0.
void ShoppingMallViewImp::onCollectResultCellClick(int itemId) {
    HistoryGood good(itemId, 0);
    good.WeaponDetail(this, nullptr, false, "", "");
}
