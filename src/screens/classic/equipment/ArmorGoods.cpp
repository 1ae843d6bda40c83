// The equipment screen's slots and goods lists.
#include <fmt/format.h>

#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/scene/Sprite.h"
#include "screens/classic/equipment/ArmorScreen_yv.h"
#include "screens/classic/equipment/GoodsLooks.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/EmptyListNote.h"
#include "ui/common/ScreenTools.h"
#include "ui/items/AccessoryController.h"

namespace {

// Indexed by Slot, so the order must follow its values.
constexpr const char* kSlotIcons[] = {"icon_weapon", "icon_coat", "icon_assist"};

// A clickable column header, the arrow that marks it as active, and the order it stands for.
struct SortHeader {
    const char* name;
    const char* arrow;
    GoodsOrder order;
};
constexpr SortHeader kSortHeaders[] = {{"Image_name", "Image_jt", GoodsOrder::Name},
                                       {"Image_property", "Image_jt_1", GoodsOrder::Property},
                                       {"Image_type", "Image_jt_2", GoodsOrder::Type}};

void playChangeSound() {
    constexpr int kChangeArmorSound = 9;
    if (modConst->NEW_PLAY_SOUNDS == 1)
        playSoundNew("SOUND_CHANGE_ARMOR");
    else
        playSound(kChangeArmorSound);
}

bool detailIsShown() {
    return AccessoryController::getInstance()->isShown();
}

}  // namespace

// Binds the handlers once, when the layout is loaded. They look up the general and the worn item
// at the time of the press, since both change while the screen is open.
void ArmorScreen_yv::bindEquipment() {
    for (const SortHeader& header : kSortHeaders) {
        part(header.name)->setTouchEnabled(true);
        bindSilentClick(part(header.name), [this, order = header.order] { toggleOrder(order); });
    }
    for (const Slot slot : Outfitter::kSlots) {
        bindPress(
            part(kSlotIcons[slot]), [this, slot] { takeOff(slot); },
            [this, slot] {
                HistoryGood& item = outfitter().worn(slot);
                if (item.isNormalGood()) item.WeaponDetail(this, general_, true, "", "");
            });
    }
}

// Began starts the timing and Ended chooses between the two actions, so a touch that ends in
// another phase does nothing. Presses are also dropped without a general, whom the actions
// dereference, and while the detail window is open.
void ArmorScreen_yv::bindPress(widgets::Widget* widget, std::function<void()> onTap,
                               std::function<void()> onLongPress) {
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([this, onTap, onLongPress](widgets::Widget*, widgets::TouchPhase phase) {
        if (phase == widgets::TouchPhase::Began) press_.begin();
        if (phase != widgets::TouchPhase::Ended || !general_ || detailIsShown()) return;
        // A copy, because a tap rebuilds the row that holds this handler.
        const auto action = press_.isLong() ? onLongPress : onTap;
        action();
    });
}

void ArmorScreen_yv::showSlot(Slot slot) {
    HistoryGood& item = outfitter().worn(slot);
    const GoodAttr* row = item.getGoodAttr();
    // The layout counts from 1: slot value 0 has the widgets lv1, name1, xiaoguo1 and shuxing1.
    const auto numbered = [&](const char* name) { return part(fmt::format("{}{}", name, slot + 1)); };

    part(kSlotIcons[slot])->setVisible(row != nullptr);
    for (const char* name : {"lv", "name", "xiaoguo", "shuxing"}) numbered(name)->setVisible(row != nullptr);
    // Called for an empty slot as well, with effect 0, so that the effect of the item worn before
    // does not stay on the icon.
    showItemEffect(part<engine::Sprite>(fmt::format("Sprite_{}", slot + 1)), row ? row->item_effect : 0);
    if (!row) return;

    part(kSlotIcons[slot])->setPicture(ownedItemPicture(item));
    numbered("lv")->setText(fmt::format("Lv.{}", item.GetRealLevel()));
    numbered("xiaoguo")->setText(row->GetSeidInfo(item.GetRealLevel()));
    numbered("shuxing")->setText(item.GetEffectInfo());
    numbered("name")->setText(row->name);
}

void ArmorScreen_yv::clearGoodsLists() {
    for (GoodsList& list : lists_) {
        list.goods.clear();
        list.view->removeAllItems();
    }
}

// Empties the lists of all tabs but refills only that of tab_; the others are filled when
// selectTab reaches them. The entries are borrowed pointers into history->goods, so the list has
// to be rebuilt when those goods change.
void ArmorScreen_yv::UpdateGoodsList(GoodsOrder order) {
    clearGoodsLists();
    GoodsList& list = lists_[tab_];
    for (const auto& good : history->goods)
        if (good->GetGoodsType() == Outfitter::goodsTypeOf(tab_) && outfitter().isCanUse(*good))
            list.goods.push_back(good.get());
    sortGoods(list.goods, order);
    showRows(list);
}

void ArmorScreen_yv::showRows(GoodsList& list) {
    list.view->removeAllItems();
    for (HistoryGood* good : list.goods) list.view->pushBackCustomItem(makeGoodsRow(good));
    sayWhenEmpty(list.view, list.goods.empty(), ListGround::Dark);
    // Jumps only after the rows are in, because a percentage needs the full content to refer to.
    list.view->jumpToPercent(list.scrolled);
}

widgets::Widget* ArmorScreen_yv::makeGoodsRow(HistoryGood* good) {
    widgets::Widget* row = goodsRow_->clone();
    row->setName(std::to_string(good->GetGoodID()));
    fillEquipmentRow(row, *good);
    bindPress(
        row, [this, good] { wear(good); }, [this, good] { good->WeaponDetail(this, nullptr, true, "", ""); });
    return row;
}

void ArmorScreen_yv::toggleOrder(GoodsOrder order) {
    // A second tap on the active header switches sorting off: Name followed by Name gives Owned,
    // while Name followed by Type gives Type.
    order_ = order_ == order ? GoodsOrder::Owned : order;
    showOrder();
    // Sorting works in place and loses the sequence of history->goods, so the owned order can only
    // come back by collecting the goods again. The other orders just sort what is already listed.
    if (order_ == GoodsOrder::Owned) return UpdateGoodsList(order_);
    sortGoods(lists_[tab_].goods, order_);
    showRows(lists_[tab_]);
}

void ArmorScreen_yv::showOrder() {
    for (const SortHeader& header : kSortHeaders) part(header.arrow)->setVisible(header.order == order_);
}

void ArmorScreen_yv::wear(HistoryGood* good) {
    // Read before UpdateGoodsList removes the rows. showRows then returns to this position, so the
    // player keeps their place after a tap.
    lists_[tab_].scrolled = lists_[tab_].view->getScrolledPercent();
    if (outfitter().wear(good)) playChangeSound();
    UpdateGoodsList(order_);
    UpdateActorInfo();
}

void ArmorScreen_yv::takeOff(Slot slot) {
    // The slot icons are shared with the training page, where a tap must not undress the general.
    // The page is tested first, so takeOff is not even tried there. If nothing came off, the
    // redraw is skipped.
    if (!equipmentPage_->isVisible() || !outfitter().takeOff(slot)) return;
    playChangeSound();
    UpdateGoodsList(order_);
    UpdateActorInfo();
}
