/*
 * Draws the worn pieces with their positions, turns a tap on a position into the chosen cell, and
 * fits or takes out an inlay there. A tap runs selectPosition, which copies the piece into `gear`
 * and has the inlay list refilled; setDetailView then shows one inlay and arms its button, which
 * calls dealEquip or dealUnequip and rebuilds the panels through loadAllPanel. The steps share
 * gearType, position, selectedCell, detailItem and fittedItem, so the order in which these are
 * written matters. Nothing is drawn for the pieces while no general is set.
 */
#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/ui/Ui.h"
#include "screens/classic/equipment/rules/Outfitter.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/generals/details/GearRules.h"
#include "ui/generals/hub/HubEvents.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/inlay/XiangqianViewNew.h"
#include "ui/items/backpack/EnchantSlots.h"

namespace {

using hub::child;

enum PositionPage { kPositionChosen = 0, kNoPosition = 2 };
enum Page { kClosed, kOpen };
// A cell number is slot * kPositions + place, so the three slots cover 0 to 11.
constexpr int kSlots = 3, kPositions = HistoryGood::kEnchantSlots;
// Indexed by slot like kPositionLists below, in the order that worn() uses: weapon, armour,
// assist.
constexpr const char* kGearButtons[kSlots] = {"btn_wuqi", "btn_fangju", "btn_fuzhu"};
constexpr const char* kPositionLists[kSlots] = {"n28", "n30", "n31"};
constexpr const char* kTakeOut = "卸下";
constexpr const char* kFit = "镶嵌";
constexpr const char* kReplace = "替换";
constexpr const char* kNoValue = "--";

/// Where the record of an item id is found: the first row that bears it.
const GoodAttr* recordOf(int id) {
    return qvData->dicItem.findIf([id](const GoodAttr& row) { return row.good_id == id; });
}

}  // namespace

void XiangqianViewNew::loadRightPanel() {
    for (int slot = 0; slot < kSlots; ++slot) {
        child(view, kGearButtons[slot]);
        child(view, kPositionLists[slot]);
    }
    onClick(child(view, "btn_close"), [this] { close(); });
    updateEquipPanel();
}

// Each button is first reset to its empty look and filled only when the worn piece has a record,
// so a slot that has become empty keeps no old picture or level.
void XiangqianViewNew::updateEquipPanel() {
    if (!actor) return;
    for (int slot = 0; slot < kSlots; ++slot) {
        HistoryGood& item = worn(slot);
        ui::Object* button = child(view, kGearButtons[slot]);
        ui::Object* icon = child(button, "n1");
        icon->setVisible(false);
        child(button, "n3")->setText("---");
        child(button, "n4")->setVisible(false);
        const GoodAttr* row = item.getGoodAttr();
        if (row) {
            child(button, "n3")->setText(std::to_string(item.GetRealLevel()));
            icon->setIcon(gear::picture(*row));
            icon->setVisible(true);
        }

        auto* cells = child<ui::List>(view, kPositionLists[slot]);
        cells->removeChildrenToPool();
        // A stored value is the item id plus one and 0 is an empty position: 41 stands for item
        // 40.
        const std::array<int16_t, kPositions> stored = item.getGoodsAccessory();
        for (int place = 0; place < kPositions; ++place) {
            ui::Object* cell = cells->addItemFromPool();
            ui::Object* picture = child(cell, "n0");
            // Cells come out of the pool with whatever they last showed, so marks, picture and
            // listener are reset before the new state is applied.
            child(cell, "n6")->setVisible(false);
            child(cell, "n7")->setVisible(false);
            picture->setIcon("");
            cell->removeClickListener(this);
            // Without a worn piece the cell shows both marks and gets no handler, so a tap cannot
            // choose a position there.
            if (!row) {
                child(cell, "n6")->setVisible(true);
                child(cell, "n7")->setVisible(true);
                continue;
            }
            // A closed position shows its marks and still takes a tap.
            if (!gear::isPositionOpen(*row, place)) {
                child(cell, "n6")->setVisible(true);
                child(cell, "n7")->setVisible(true);
            }
            const int value = stored[place];
            if (const GoodAttr* inlay = gear::inlaid(value)) picture->setIcon(gear::picture(*inlay));
            ui::Object* mark = child(cell, "n4");
            // The handler keeps the value stored when the cell was built. After an inlay is fitted
            // or taken out the cells have to be rebuilt, or a tap would show the former content.
            onClick(cell, [this, slot, place, value, mark] {
                selectPosition(slot, place, value);
                // selectPosition hides the mark of every cell first and leaves selectedCell at -1
                // when the tap undid the choice; only a cell that is still chosen gets its mark.
                if (selectedCell != -1) mark->setVisible(true);
            });
        }
    }
}

// A second tap on the same cell undoes the choice. Slot 2, place 1 gives cell 2 * 4 + 1 = 9; when
// selectedCell is already 9, all five choice fields go back to -1 and the detail closes.
void XiangqianViewNew::selectPosition(int slot, int place, int stored) {
    for (const char* list : kPositionLists) {
        auto* cells = child<ui::List>(view, list);
        for (int i = 0; i < cells->numChildren(); ++i) child(cells->getChildAt<ui::Object>(i), "n4")->setVisible(false);
    }
    const int cell = slot * kPositions + place;
    if (cell == selectedCell) {
        selectedCell = position = gearType = detailItem = fittedItem = -1;
        view->setPage("c1", kNoPosition);
        view->setPage("c4", kClosed);
        return;
    }
    selectedCell = cell;
    position = place;
    gearType = slot;
    // A value that names no item counts as an empty position.
    const bool filled = gear::inlaid(stored) != nullptr;
    // Turns the stored value back into an item id. Both fields are set before setDetailView below,
    // which compares fittedItem with the shown id to pick the button's action.
    detailItem = fittedItem = filled ? stored - 1 : -1;
    // A copy, not a reference. It must be taken before loadXiangqianData, which looks up what fits
    // `gear` at `position`.
    gear = worn(slot);
    loadXiangqianData();
    inlayList->setNumItems(static_cast<int>(inlayIds.size()));
    inlayList->refreshVirtualList();
    if (filled) setDetailView(stored - 1);
    view->setPage("c1", kPositionChosen);
    view->setPage("c4", filled ? kOpen : kClosed);
}

// An inlay that the bag no longer holds is not made out of nothing.
void XiangqianViewNew::dealEquip(int inlayId) {
    if (actor && position >= 0 && position < kPositions && gearType >= 0 && gearType < kSlots &&
        history->getConsumeGoodNum(inlayId) >= 1) {
        EnchantSlots slots(gear);
        const EnchantSlots::Change change = slots.fill(position, inlayId);
        reportEnchantment(gear, change);
        // The slots were filled on the copy, so the general wears the change only once the copy is
        // written back.
        worn(gearType) = gear;
    }
    // Recomputes the general's effects after the worn piece has been written, so that they count
    // the new inlay.
    if (actor) actor->UpdataGoodEffect(1);
    fittedItem = inlayId;
    hub_events::post(hub_events::kCharaEquip);
}

void XiangqianViewNew::dealUnequip(int /*inlayId*/) {
    if (actor && position >= 0 && position < kPositions && gearType >= 0 && gearType < kSlots) {
        // The worn piece may have changed since it was chosen; what it holds is what goes back.
        EnchantSlots(worn(gearType)).empty(position);
        // Keeps the chosen copy in step with the worn piece. The position stays chosen, and a
        // following dealEquip starts from this copy; with the old value left in it, the inlay just
        // given back would still count as sitting there.
        gear.accessory(position) = 0;
        actor->UpdataGoodEffect(1);
    }
    fittedItem = -1;
    view->setPage("c4", kClosed);
    hub_events::post(hub_events::kCharaEquip);
}

void XiangqianViewNew::loadSeidPanel() {
    child(view, "list_seidInfo");
    updateSeidinfoPanel();
}

// Works on detailItem, which callers set first. An id of 0 or below, or one without a record,
// leaves the rows as they were.
void XiangqianViewNew::updateSeidinfoPanel() {
    if (detailItem <= 0) return;
    const GoodAttr* inlay = qvData->dicItem.find(detailItem);
    if (!inlay) return;
    auto* rows = child<ui::List>(view, "list_seidInfo");
    rows->removeChildrenToPool();
    for (const int id : inlay->seid) {
        // A 0 in the effect list is a blank entry, skipped here as in setDetailView.
        if (id == 0) continue;
        const Seid& seid = qvData->dicSeid.rowOrEmpty(id);
        ui::Object* row = rows->addItemFromPool();
        child(row, "n2")->setText(seid.sename);
        child(row, "n4")->setText(seid.Info);
        onClick(row, [] {});
    }
}

void XiangqianViewNew::loadAbovePanel() {
    infoPanel = child<ui::Component>(view, "view_info");
}

// Fills the detail for one inlay id and binds its button. Parts that the panel lacks are passed
// over; without a record or before loadAbovePanel has set infoPanel, nothing changes, detailItem
// included.
void XiangqianViewNew::setDetailView(int itemId) {
    const GoodAttr* record = recordOf(itemId);
    if (!record || !infoPanel) return;
    // Built from the id alone, so level, experience and texts are those of a new piece of that
    // item.
    HistoryGood inlay(itemId);
    const auto part = [this](const char* name) { return infoPanel->getChild<ui::Object>(name); };
    const int level = inlay.GetGoodLevel();
    if (ui::Object* frame = part("n3")) {
        frame->setTouchable(false);
        if (ui::Object* picture = frame->getChild<ui::Object>("n1"))
            picture->setIcon(getItemPath(gear::picture(*record)));
        if (ui::Object* text = frame->getChild<ui::Object>("n3")) text->setText(level > 0 ? std::to_string(level) : "");
    }
    if (ui::Object* name = part("n2")) name->setText(inlay.GetGoodsName(1));
    if (ui::Object* exp = part("n5")) {
        // Level 0 means no level: the number is left blank and the experience hidden. Otherwise
        // the text reads "gained/needed", such as "0/100" where the level needs 100.
        exp->setVisible(level > 0);
        if (level > 0) {
            const int kind = inlay.isSpecial() ? ModConst::kSpecialItemLevel : ModConst::kPlainItemLevel;
            exp->setText(std::to_string(inlay.GetGoodExp()) + "/" + std::to_string(modConst->getLevelExp(kind, level)));
        }
    }
    if (ui::Object* kind = part("n16")) kind->setText(inlay.GetAttributeInfo());
    if (ui::Object* label = part("n21")) label->setText(LL("shuxing"));
    if (ui::Object* value = part("n22")) value->setText(inlay.GetEffectInfo());
    const bool battleValues = modConst->NEW_JINGYANGUO != 1;
    if (ui::Object* label = part("n30")) {
        label->setText(LL("kangmozhi"));
        label->setVisible(battleValues);
    }
    if (ui::Object* value = part("n31")) {
        // Item type 0 or a battle value of -1 shows "--"; a value of 12 shows "+12" and 0 shows
        // "+0".
        const bool rated = record->itype != 0 && record->battle_value != -1;
        value->setText(rated ? "+" + std::to_string(record->battle_value) : kNoValue);
        value->setVisible(battleValues);
    }
    for (const char* name : {"n25", "n26", "n27", "n28"})
        if (ui::Object* picture = part(name)) picture->setVisible(false);
    if (ui::Object* effects = part("n11")) {
        if (auto* lines = effects->getChild<ui::List>("n1")) {
            lines->removeChildrenToPool();
            int listed = 0;
            for (const int id : record->seid) {
                if (id == 0) continue;
                child(lines->addItemFromPool(), "n2")->setText(qvData->dicSeid.rowOrEmpty(id).sename);
                ++listed;
            }
            if (listed > 0) onClick(effects, [this, itemId] { toggleSeidInfo(itemId); });
        }
    }
    if (ui::Object* button = part("n32")) {
        // With item 40 in the chosen position, the detail of 40 offers to take it out, while that
        // of 41 offers to fit it instead.
        if (fittedItem == itemId) {
            button->setText(LL(kTakeOut));
            onClick(button, [this, itemId] {
                playClickSound();
                // selectedCell is cleared so that the next tap on the same cell chooses it again
                // instead of undoing the choice. position and gearType must stay, because
                // dealUnequip finds the slot by them.
                detailItem = selectedCell = fittedItem = -1;
                dealUnequip(itemId);
                view->setPage("c4", kClosed);
                view->setPage("c5", kClosed);
                // Comes last, so that the rebuilt cells and lists read the state after the change.
                loadAllPanel();
            });
        } else {
            button->setText(LL(detailItem == -1 ? kFit : kReplace));
            onClick(button, [this, itemId] {
                playClickSound();
                detailItem = itemId;
                // As above, only the cell is forgotten; dealEquip still needs position and
                // gearType.
                selectedCell = -1;
                dealEquip(itemId);
                view->setPage("c4", kClosed);
                view->setPage("c5", kClosed);
                loadAllPanel();
            });
        }
    }
    // Must precede updateSeidinfoPanel, which lists the effects of detailItem.
    detailItem = itemId;
    updateSeidinfoPanel();
}

// An open effect page closes on the next tap whichever inlay is meant; a closed one opens only for
// an item whose effect list has entries.
void XiangqianViewNew::toggleSeidInfo(int itemId) {
    detailItem = itemId;
    if (view->getController("c5")->getSelectedIndex() != kClosed) {
        view->setPage("c5", kClosed);
        return;
    }
    const GoodAttr* record = qvData->dicItem.find(itemId);
    if (record && !record->seid.empty()) {
        view->setPage("c5", kOpen);
        updateSeidinfoPanel();
    }
}

void XiangqianViewNew::clearSeidAddHP(const HistoryGood& item) {
    if (!actor) return;
    Outfitter(*actor, ScreenGeneration::Newer, OutfitRules::generalDetails()).clearSeidAddHP(item);
}
