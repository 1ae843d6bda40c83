/*
 * Shows one item's details and, in enchant mode, four enchant slots beside a list of the jades
 * that fit the selected one. `setHistoryGood` records the opening and loads a working copy of the
 * item, then fills the panels; `show` makes them visible and starts the per-frame `update`. Slot
 * and jade clicks change the working copy alone, and `update` redraws the slots from it.
 * `writeBack` copies the slots to the real item when the view closes or another item replaces the
 * shown one.
 */
#include "ui/items/backpack/AccessoryView.h"

#include <fmt/format.h>

#include <stdexcept>

#include "app/Localization.h"
#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "net/AnalyticsEvent.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/system/Clock.h"
#include "screens/classic/equipment/GoodsLooks.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/common/MaskGrayLayer.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/items/backpack/EnchantSlots.h"

namespace {

// Thirteen troops at three to a row fill four rows and put one entry in a fifth.
constexpr int kMostTroops = 13, kTroopsPerRow = 3, kJadesPerRow = 4;

/// The parts of each enchant slot in the view.
struct SlotParts {
    const char* frame;
    const char* picture;
    const char* label;
};
// Indexed by slot number, so the order here must match the slots of `EnchantSlots`.
constexpr SlotParts kSlotParts[EnchantSlots::kSlots] = {
    {"Panel_2/Image_1", "Panel_2/Image_3", "Panel_2/Text_1"},
    {"Panel_2/Image_1_0", "Panel_2/Image_3_0", "Panel_2/Text_1_0"},
    {"Panel_2/Image_1_0_0", "Panel_2/Image_3_0_0", "Panel_2/Text_1_0_0"},
    {"Panel_2/Image_1_0_0_0", "Panel_2/Image_3_0_0_0", "Panel_2/Text_1_0_0_0"},
};
constexpr const char* kOpenSlotPicture = "img_ty_PList/img_fm_1.png";
constexpr const char* kClosedSlotPicture = "img_ty_PList/img_fm_2.png";

// Throws on a missing layout, so the constructor fails at once instead of leaving a null root for
// the later part lookups.
widgets::Widget* loadViewLayout(const std::string& file) {
    widgets::Widget* layout = widgets::loadLayout(file);
    if (!layout) throw std::runtime_error("The layout " + file + " cannot be loaded");
    return layout;
}

/// Lines up a list's entries in rows of `perRow`, each row as wide and high as `rowSize`.
class RowFiller {
public:
    RowFiller(widgets::ListView* list, engine::Size rowSize, int perRow)
        : list_(list), rowSize_(rowSize), perRow_(perRow) {}

    // Starts a new row when there is none yet or the current one is full: with three to a row, the
    // fourth entry opens the second row at x 0. Entries are placed by their lower left corner,
    // each where the last one ended, so three entries 40 wide stand at 0, 40 and 80.
    void add(widgets::Widget* entry) {
        if (!row_ || held_ == perRow_) {
            row_ = widgets::Panel::create();
            row_->setContentSize(rowSize_);
            list_->pushBackCustomItem(row_);
            held_ = 0;
            right_ = 0;
        }
        entry->setAnchorPoint({0, 0});
        entry->setPosition(right_, 0);
        right_ += entry->getContentSize().width * entry->getScaleX();
        row_->addChild(entry);
        ++held_;
    }

private:
    widgets::ListView* list_;
    engine::Size rowSize_;
    int perRow_;
    widgets::Panel* row_ = nullptr;
    int held_ = 0;
    float right_ = 0;
};

// The size of `across` widgets side by side after scaling, rounded down to whole units: a width of
// 50 at scale 0.75 gives 112 for three, from 112.5. The height is that of a single widget.
engine::Size scaledSize(const widgets::Widget* widget, float across) {
    return {std::floor(widget->getContentSize().width * across * widget->getScaleX()),
            std::floor(widget->getContentSize().height * widget->getScaleY())};
}

}  // namespace

AccessoryView::AccessoryView() : grayMask(MaskGrayLayer::create()), workingGood(std::make_unique<HistoryGood>()) {
    // The mask takes the touches that miss the view, so that nothing below acts while it shows.
    addChild(grayMask);
    // Runs after the mask is added, so that the panels lie above it.
    initcsbFiles();
    setVisible(false);
}

AccessoryView::~AccessoryView() {
    rootNode->stopAllActions();
}

void AccessoryView::initcsbFiles() {
    rootNode = loadViewLayout("ty_DaoJuXiangQing_xiugai.csb");
    rootNode->setAnchorPoint(engine::anchor::kCenter);
    rootNode->setPosition(visibleSize().center());
    addChild(rootNode);
    // Not added to the view; `refreshGoodList` clones its cells from this layout.
    iconTemplateRoot = loadViewLayout("ty_Icon.csb");
    infoPanel = part("Panel_1");
    enchantPanel = part("Panel_2");
    troopList = part<widgets::ListView>("Panel_1/ListView_2");
    // Remembered before `placePanels` first moves the panel, because centring it overwrites the
    // position it needs beside the enchant panel.
    infoPanelBesideX = infoPanel->getPositionX();
}

void AccessoryView::setHistoryGood(HistoryGood* good, const std::string& name, const std::string& iconPath) {
    // A second opening while the view shows keeps what the first one changed.
    if (isVisible()) writeBack();
    // Cleared only after `writeBack`, which reads it. For a null good or one without attributes it
    // stays empty, and the method ends with no item opened.
    opened = {};
    troopList->removeAllItems();
    const GoodAttr* attr = good ? good->getGoodAttr() : nullptr;
    if (!attr) return;

    // Takes the actor and the modify flag as they stand now, so both have to be set before the
    // item.
    opened = {.good = good, .actor = historyActor, .modify = modify};
    workingGood->setGood(good);
    selectedSlot = EnchantSlots::firstUsable(*attr);
    bindClick(part("Panel_1/Button_close"), [this] { onCloseClick(); });
    // The slots appear only for an item whose `useItem` is 0, opened to modify, while the
    // constants switch enchanting on. Otherwise the info panel stands alone.
    enchantMode = attr->useItem == 0 && modify && modConst->SHOW_FU_MO != 0;

    showFields(*attr, name, iconPath);
    listTroops(*attr);
    placePanels();
    if (modConst->SHOW_FU_MO != 0) bindEnchantSlots();
}

// Reads the real item through `opened.good`, so `opened` must be filled first.
void AccessoryView::showFields(const GoodAttr& attr, const std::string& name, const std::string& iconPath) {
    HistoryGood& good = *opened.good;
    const int level = good.GetRealLevel();
    part("Panel_1/Image_icon")
        ->setPicture(iconPath.empty() ? loadMissedItemImgPath(goodsTexts::itemPicture(attr)) : iconPath);
    auto* effect = widgets::require<engine::Sprite>(rootNode, "Sprite_1");
    if (attr.item_effect != 0) {
        showItemEffect(effect, attr.item_effect);
    } else {
        // The sprite is shared by successive items, so an effect left from the previous one has to
        // be stopped and hidden.
        effect->stopAllActions();
        effect->setVisible(false);
    }
    part("Panel_1/Text_icon_name")->setText(name.empty() ? attr.name : name);
    part("Panel_1/Text_deng_ji")->setText(fmt::format("Lv{}", level));
    part("Panel_1/Text_lei_xing")->setText(good.GetAttributeInfo());

    const int experience = static_cast<int16_t>(good.GetGoodExp());
    const int needed = goodsTexts::experienceNeeded(good);
    part("Panel_1/Text_exp_1")->setText(std::to_string(experience));
    part("Panel_1/Text_exp_3")->setText(std::to_string(needed));
    // An item that needs no experience shows an empty bar, which also avoids dividing by zero. The
    // division rounds down: 50 of 120 gives 41 percent.
    part<widgets::LoadingBar>("Panel_1/LoadingBar_1")->setPercent(needed == 0 ? 0 : experience * 100 / needed);
    part("Panel_1/Text_shu_xing")->setText(attr.GetSeidInfo(level));
    part("Panel_1/Text_xiao_guo")->setText(goodsTexts::effectValue(good));

    auto* description = part<widgets::Text>("Panel_1/ListView_3/Text_zi_liao");
    description->setTextAreaSize({part("Panel_1/ListView_3")->getContentSize().width, 0});
    description->ignoreContentAdaptWithSize(true);
    description->setText(attr.info);
    part<widgets::ListView>("Panel_1/ListView_3")->forceDoLayout();
}

void AccessoryView::listTroops(const GoodAttr& attr) {
    widgets::Widget* entry = part("Panel_1/Text_bu_dui");
    entry->setText("");
    widgets::Widget* heading = part("Panel_1/Text_bu_dui_title");
    heading->setVisible(true);
    // The first entry alone decides this case: one line stands for all troops, and the job table
    // is not searched.
    if (attr.cid[0] == GoodAttr::kEveryJob) {
        widgets::Widget* all = entry->clone();
        all->setText(LL("suoyoubudui"));
        troopList->pushBackCustomItem(all);
        return;
    }
    RowFiller rows(troopList, scaledSize(entry, kTroopsPerRow), kTroopsPerRow);
    int listed = 0;
    for (const OccupationType& jobClass : qvData->dicJobClass) {
        // Further job classes that could use the item are left out once the list holds its
        // maximum.
        if (listed == kMostTroops) break;
        if (!qvData->jobCanUseGood[jobClass.jobid][attr.good_id]) continue;
        widgets::Widget* troop = entry->clone();
        troop->setText(jobClass.name + LL("lei"));
        rows.add(troop);
        ++listed;
    }
    // A supply that no troop wears has no heading over an empty list.
    heading->setVisible(listed > 0);
    troopList->forceDoLayout();
}

void AccessoryView::placePanels() {
    for (const SlotParts& slot : kSlotParts) part(slot.frame)->setVisible(enchantMode);
    enchantPanel->setVisible(enchantMode);
    // Fills the jade list for the slot just selected by `setHistoryGood`.
    if (enchantMode) refreshGoodList();
    // Alone, the info panel stands in the middle of the view.
    infoPanel->setPositionX(enchantMode ? infoPanelBesideX
                                        : (rootNode->getContentSize().width - infoPanel->getContentSize().width) / 2);
}

void AccessoryView::bindEnchantSlots() {
    const EnchantSlots slots(*workingGood);
    for (int slot = 0; slot < EnchantSlots::kSlots; ++slot) {
        widgets::Widget* frame = part(kSlotParts[slot].frame);
        bindClick(frame, [this, slot] { onEnchantSlotClick(slot); });
        // During a battle the slots can be seen but not changed; `refreshGoodList` blocks the jade
        // cells in the same way.
        frame->setTouchEnabled(!history->inBattle());
        if (slots.look(slot) == EnchantSlots::Look::Closed)
            part(kSlotParts[slot].picture)->setPicture(kClosedSlotPicture);
    }
}

void AccessoryView::show(bool visible) {
    if (!visible) {
        // Closing a hidden view does nothing, so the item is not written back twice and no second
        // sound or time report follows.
        if (!isVisible()) return;
        // Must come before `opened` is cleared below, or the changed slots would have no item to
        // go to.
        writeBack();
        setVisible(false);
        unscheduleUpdate();
        part<widgets::ListView>("Panel_2/ListView_1")->removeAllItems();
        troopList->removeAllItems();
        opened = {};
        playPanelSound(false);
        analytics::post("select_time", {{"diff", engine::Clock::nowSeconds() - openTime}});
        return;
    }
    rootNode->stopAllActions();
    rootNode->setPosition(visibleSize().center());
    if (enchantMode) refreshGoodList();
    setVisible(true);
    playPanelSound(true);
    scheduleUpdate();
    // Draws the slots and the marker at once instead of leaving the old pictures until the next
    // scheduled update.
    update(0);
    openTime = engine::Clock::nowSeconds();
}

// Runs every frame while the view shows, so the click handlers need not redraw the slots after
// changing the working copy.
void AccessoryView::update(float) {
    if (!enchantMode) return;
    const EnchantSlots slots(*workingGood);
    for (int slot = 0; slot < EnchantSlots::kSlots; ++slot) {
        widgets::Widget* picture = part(kSlotParts[slot].picture);
        widgets::Widget* label = part(kSlotParts[slot].label);
        switch (slots.look(slot)) {
            case EnchantSlots::Look::Holds: {
                // The held number is one above the item's index: 8 stands for `dicItem[7]`. The
                // jades from `fitting` index the table directly.
                const GoodAttr& jade = qvData->dicItem[slots.held(slot) - 1];
                picture->setPicture(loadMissedItemImgPath(goodsTexts::itemPicture(jade)));
                label->setText(jade.name);
                break;
            }
            case EnchantSlots::Look::Closed:
                picture->setPicture(kClosedSlotPicture);
                label->setText(LL("bukefumo"));
                break;
            case EnchantSlots::Look::Open:
                picture->setPicture(kOpenSlotPicture);
                label->setText(LL("xuanzhongyifumo"));
                break;
        }
    }
    widgets::Widget* marker = part("Panel_2/Image_29");
    marker->setVisible(selectedSlot != EnchantSlots::kNone);
    if (selectedSlot == EnchantSlots::kNone) return;
    const widgets::Widget* frame = part(kSlotParts[selectedSlot].frame);
    // The anchor is copied along with the position, since the same position under another anchor
    // would put the marker off the frame.
    marker->setAnchorPoint(frame->getAnchorPoint());
    marker->setPosition(frame->getPosition());
}

// Rebuilds the list from the working copy, so it has to run after each change of the selected slot
// or of what a slot holds.
void AccessoryView::refreshGoodList() {
    auto* list = part<widgets::ListView>("Panel_2/ListView_1");
    const widgets::Widget* cellTemplate = widgets::require<widgets::Widget>(iconTemplateRoot, "Panel_1");
    list->removeAllItems();
    RowFiller rows(list, {std::floor(list->getContentSize().width), scaledSize(cellTemplate, 1).height}, kJadesPerRow);
    for (const auto& [jade, count] : EnchantSlots(*workingGood).fitting(selectedSlot)) {
        const GoodAttr& attr = qvData->dicItem[jade];
        widgets::Widget* cell = cellTemplate->clone();
        cell->setName(fmt::format("Jade_{}", jade));
        widgets::require<widgets::Widget>(cell, "Image_6")
            ->setPicture(loadMissedItemImgPath(goodsTexts::itemPicture(attr)));
        widgets::require<widgets::Widget>(cell, "Text_1")->setText(attr.name);
        cell->setTouchEnabled(!history->inBattle());
        // Captures the jade by value, as the loop variable is gone by the time of the touch. Only
        // a finished touch counts.
        cell->addTouchEventListener([this, jade](widgets::Widget*, widgets::TouchPhase phase) {
            if (phase == widgets::TouchPhase::Ended) onEnchantItemTouch(jade);
        });
        rows.add(cell);
    }
    list->forceDoLayout();
}

void AccessoryView::onCloseClick() {
    // The callback leads to the controller's `show`, which hides this view, takes it off the back
    // key's views and detaches it. Calling `show(false)` here would do only the first.
    closeCallback(false);
}

void AccessoryView::onEnchantSlotClick(int slot) {
    // The first click on another slot selects it, and a click on the selected slot empties it. As
    // the first usable slot is selected on opening, one click there already empties it.
    if (selectedSlot == slot)
        EnchantSlots(*workingGood).empty(slot);
    else
        selectedSlot = slot;
    refreshGoodList();
}

void AccessoryView::onEnchantItemTouch(int jade) {
    if (selectedSlot == EnchantSlots::kNone) return;
    // Fills the slot in the working copy; the real item gets the jade in `writeBack`.
    reportEnchantment(*workingGood, EnchantSlots(*workingGood).fill(selectedSlot, jade));
    refreshGoodList();
}

void AccessoryView::writeBack() {
    if (!opened.good || !opened.modify) return;
    // Nothing but the enchant slots changes here; the item keeps whatever else happened to it meanwhile.
    for (int slot = 0; slot < EnchantSlots::kSlots; ++slot) opened.good->accessory(slot) = workingGood->accessory(slot);
    // Comes after the copy, so that the actor's update finds the new slots on the item. An item
    // without an actor needs no such update.
    if (opened.actor) opened.actor->UpdataGoodEffect(1);
}
