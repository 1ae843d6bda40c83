/*
 * Runs the equipment tab of a general's details view: the worn slots with the general's values,
 * and the list of goods that could go into a slot. equipCategory decides what is listed;
 * loadZhuangbeiData fills the candidates map, refreshEquipVirtualList sizes the visible list and
 * fillCandidate draws its cells from the map. A click on a filled slot or a cell opens the detail
 * page, whose button takes the item off or puts it on, unless modConst makes the click act at
 * once. Both changes go through Outfitter. loadCharactorEquipmentPanelResource has to bind the
 * widgets before the other methods use them.
 */
#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Ui.h"
#include "screens/classic/equipment/rules/Outfitter.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/generals/CharactorDetailsView.h"
#include "ui/generals/details/GearRules.h"

namespace {

// The first three are a slot number plus one, so category - 1 gives the slot: kArmour 2 is slot 1.
// kGrowth has no slot and has to be tested for before that subtraction.
enum Category { kWeapons = 1, kArmour = 2, kAssists = 3, kGrowth = 4 };
// The values double as page indices of the two list mode controllers, so their order has to match
// those pages.
enum ListMode { kRows, kGrid };
constexpr int kLeastRows = 6, kLeastCells = 20;
constexpr const char* kSlotButtons[] = {"n5", "n6", "n7"};
constexpr const char* kSpareSlots[] = {"n25", "n26", "n27"};
/// A verb of its own: the codex names its tab of equipment by the noun "装备".
constexpr const char* kWear = "wj_equip";
constexpr const char* kTakeOff = "卸下";
constexpr int kArmourSound = 9;

int goodsTypeOf(int slot) {
    return Outfitter::goodsTypeOf(static_cast<Outfitter::Slot>(slot));
}

// Pads a short list up to a full page: 4 goods give 6 rows or 20 cells, while 7 goods in rows stay
// 7. The extra indices have no entry in candidates, and fillCandidate draws them blank.
int listSize(int count, ListMode mode) {
    const int least = mode == kRows ? kLeastRows : kLeastCells;
    return count > least - 1 ? count : least;
}

void playArmourSound() {
    if (modConst->NEW_PLAY_SOUNDS == 1)
        playSoundNew("SOUND_CHANGE_ARMOR", 0);
    else
        playSound(kArmourSound);
}

// Uses the same generation and rule set as gear::candidates, so that what the list offers and what
// a slot takes are judged alike.
Outfitter outfitterOf(HistoryActor& general) {
    return Outfitter(general, ScreenGeneration::Newer, OutfitRules::generalDetails());
}

}  // namespace

// Reads h.equipTab, h.slotPanel and the three parents of the lists, so these must be set before
// the call.
void CharactorDetailsView::loadCharactorEquipmentPanelResource() {
    ui::Component* tab = h.equipTab;
    h.equipCategoryList = child<ui::List>(tab, "n15");
    h.weaponGridList = child<ui::List>(h.weaponLists, "n1");
    h.weaponRowList = child<ui::List>(h.weaponLists, "n2");
    h.itemGridList = child<ui::List>(h.itemLists, "n1");
    h.itemRowList = child<ui::List>(h.itemLists, "n2");
    h.accessoryList1 = child<ui::List>(h.accessoryListsParent, "n1");
    h.accessoryList2 = child<ui::List>(h.accessoryListsParent, "n2");
    child(h.slotPanel, "n33")->setText("0");

    // The renderer is set before the list turns virtual, because a virtual list draws its cells
    // through it. The count of 0 keeps the list empty until a category is loaded.
    const auto bind = [](ui::List* list, auto renderer) {
        list->setItemRenderer(renderer);
        list->setVirtual();
        list->setNumItems(0);
    };
    bind(h.itemRowList, [this](int index, ui::Object* row) { loadItemsList2(index, row); });
    bind(h.itemGridList, [this](int index, ui::Object* cell) { loadItemsList(index, cell); });

    // Both controllers switch together: refreshEquipVirtualList reads the mode from
    // weaponListsMode alone, even when it fills the item lists.
    const auto setMode = [this](ListMode mode) {
        c.weaponListsMode->setSelectedIndex(mode);
        c.itemListsMode->setSelectedIndex(mode);
        refreshEquipVirtualList();
    };
    onClick(child(tab, "n32"), [setMode] { setMode(kRows); });
    onClick(child(tab, "n33"), [setMode] { setMode(kGrid); });
    for (const auto& [name, category] : {std::pair{"btn_wuQi", kWeapons},
                                         {"btn_fangJu", kArmour},
                                         {"btn_fuZhu", kAssists},
                                         {"btn_chengZhang", kGrowth}})
        onClick(child(h.equipCategoryList, name), [this, category] { chooseCategory(category); });
    onClick(child(tab, "n34"), [this] {
        c.main2->setSelectedIndex(1);
        c.main4->setSelectedIndex(0);
        c.main1->setSelectedIndex(0);
        c.details5->setSelectedIndex(0);
    });

    bind(h.weaponGridList, [this](int index, ui::Object* cell) { loadWeaponsList(index, cell); });
    bind(h.weaponRowList, [this](int index, ui::Object* row) { loadWeaponsList2(index, row); });
    onClick(child(tab, "n31"), [this] {
        c.equipTab2->setSelectedIndex(0);
        c.main2->setSelectedIndex(0);
        clearSelectState();
    });
    onClick(child(tab, "n28"), [this] { onActionClick(); });

    bind(h.accessoryList1, [this](int index, ui::Object* cell) { loadAccessList(index, cell); });
    bind(h.accessoryList2, [this](int index, ui::Object* row) { loadAccessList2(index, row); });
}

// A new list numbers its candidates from 0 again, so the selection is cleared before the list
// changes: key 2 would soon stand for another item.
void CharactorDetailsView::chooseCategory(int category) {
    clearSelectState();
    equipCategory = category;
    if (category == kGrowth) {
        updateItemsPanel();
    } else {
        loadZhuangbeiData(goodsTypeOf(category - 1));
        refreshEquipVirtualList();
    }
    updateEquipmentPanel();
}

// Redraws the whole tab for the current general. equipCategory must be 1 to 4 here, as the
// category list counts the same choices from 0.
void CharactorDetailsView::updateCharactorEquipmentPanel() {
    child(h.equipTab, "n3")->setText(qvData->dicHero[general().actorId].getActorName());
    h.equipCategoryList->setSelectedIndex(equipCategory - 1);
    updateEquipmentPanel();
    if (equipCategory == kGrowth)
        updateItemsPanel();
    else
        updateWeaponsPanel(goodsTypeOf(equipCategory - 1));
}

// Draws the slots from what Outfitter reports as worn and picks each slot's click action by it, so
// it has to run again after a change of gear or category.
void CharactorDetailsView::updateEquipmentPanel() {
    HistoryActor& shown = general();
    const Outfitter outfitter = outfitterOf(shown);
    for (const Outfitter::Slot slot : Outfitter::kSlots) {
        ui::Object* button = child(h.slotPanel, kSlotButtons[slot]);
        const HistoryGood& item = outfitter.worn(slot);
        fillSlot(button, item, equipCategory == slot + 1);
        // Only a normal good counts as worn. With anything else in the slot, a click leads to the
        // list of candidates instead of a detail page.
        if (item.isNormalGood()) {
            c.slots[slot]->setSelectedIndex(0);
            onClick(button, [this, slot] { onEquippedSlotClick(slot); });
        } else {
            onClick(button, [this, slot] { onEmptySlotClick(slot); });
        }
    }
    // The spare buttons stand for the same three slots but are always drawn with an item of id -1.
    // setTouchable follows fillSlot, so they accept clicks whatever fillSlot left behind.
    for (int spare = 0; spare < 3; ++spare) {
        ui::Object* button = child(h.slotPanel, kSpareSlots[spare]);
        HistoryGood nothing;
        nothing.SetGoodID(-1);
        fillSlot(button, nothing, equipCategory == spare + 1);
        button->setTouchable(true);
        onClick(button, [this, spare] { onEmptySlotClick(spare); });
    }

    // HP, MP and speed are added up here from a base and what the goods give; the other values
    // come finished from the general. With a job speed of 5 and goods that add 1, n23 shows 6.
    const std::pair<const char*, int64_t> numbers[] = {
        {"n13", shown.GetBaseHp() + shown.GetGoodsAddHp()},
        {"n14", shown.GetBaseMp() + shown.GetGoodsAddMp()},
        {"n15", shown.getAttackValue()},
        {"n16", shown.getIntellegenceValue()},
        {"n17", shown.getDefenceValue()},
        {"n20", shown.getAgileValue()},
        {"n21", shown.getLuckyValue()},
        {"n23", qvData->dicJob[shown.jobId].spe + shown.GetGoodsAddSpeed()},
        {"n33", shown.getBattleValue()},
    };
    for (const auto& [name, value] : numbers) child(h.slotPanel, name)->setText(std::to_string(value));
}

// The keys run without gaps because the renderers look candidates up by list index: three goods
// get the keys 0, 1 and 2. The entries point at goods of the store, so the map has to be reloaded
// once those change.
void CharactorDetailsView::loadZhuangbeiData(int goodsType) {
    candidates.clear();
    candidateCount = 0;
    for (HistoryGood* item : gear::candidates(general(), goodsType)) candidates[candidateCount++] = {item, -1};
}

// Resizes just one of four lists, chosen by category and mode. The matching count must be loaded
// beforehand: itemCount for growth, candidateCount for the rest.
void CharactorDetailsView::refreshEquipVirtualList() {
    const bool growth = equipCategory == kGrowth;
    const auto mode = static_cast<ListMode>(c.weaponListsMode->getSelectedIndex() == kRows ? kRows : kGrid);
    const int count = growth ? itemCount : candidateCount;
    ui::List* list = growth ? (mode == kRows ? h.itemRowList : h.itemGridList)
                            : (mode == kRows ? h.weaponRowList : h.weaponGridList);
    list->setNumItems(listSize(count, mode));
    list->refreshVirtualList();
}

void CharactorDetailsView::updateWeaponsPanel(int goodsType) {
    child(child(h.equipTab, "n29"), "n3")->setTouchable(false);
    loadZhuangbeiData(goodsType);
    refreshEquipVirtualList();
}

// Handles a click on a filled slot. The highlight in the category list moves in either case; after
// that ZB_RM decides between taking the item off at once and showing its detail.
void CharactorDetailsView::onEquippedSlotClick(int slot) {
    playArmourSound();
    h.equipCategoryList->setSelectedIndex(slot);
    const HistoryGood& item = outfitterOf(general()).worn(static_cast<Outfitter::Slot>(slot));
    if (modConst->ZB_RM != 0) return unequipSlot(slot);

    // The detail works on a copy, so selectedGood never points at the worn item itself. The
    // pointer is set after clearSelectState, which therefore cannot undo it.
    selectedEquippedCopy = item;
    clearSelectState();
    selectedGood = &selectedEquippedCopy;
    loadZhuangbeiData(goodsTypeOf(slot));
    equipCategory = slot + 1;
    c.equipTab2->setSelectedIndex(1);
    c.main2->setSelectedIndex(1);
    showItemDetail(item, loadMissedItemImgPath(gear::picture(item)));
    // This flag tells onActionClick to take the item off; onCandidateClick sets it to 0 for the
    // opposite action.
    selectedIsEquipped = 1;
    equipDetailOpen = true;
    child(h.equipTab, "n28")->setText(LL(kTakeOff));
}

// The slot counts from 0 and the category from 1, so slot 2 opens kAssists. The category is set
// before both refreshes, since they read it to choose the list and the highlighted slot.
void CharactorDetailsView::onEmptySlotClick(int slot) {
    clearSelectState();
    loadZhuangbeiData(goodsTypeOf(slot));
    equipCategory = slot + 1;
    refreshEquipVirtualList();
    updateEquipmentPanel();
    h.equipCategoryList->setSelectedIndex(slot);
}

// The key is looked up afresh on each click, so a handler bound before the map was reloaded finds
// the present entry or does nothing.
void CharactorDetailsView::onCandidateClick(int key, const std::string& picture) {
    const auto candidate = candidates.find(key);
    if (candidate == candidates.end()) return;
    // With ZB_WORE at 1 a single click wears the item: the detail page stays shut and the lists
    // are rebuilt straight away.
    if (modConst->ZB_WORE == 1) {
        c.equipTab2->setSelectedIndex(0);
        c.main2->setSelectedIndex(0);
        selectedGood = candidate->second.good;
        selectedCandidateKey = key;
        // The pointer is passed by value, so equipCandidate may clear selectedGood and still work
        // on the entry.
        equipCandidate(selectedGood);
        playArmourSound();
        clearSelectState();
        initListFromResponse();
        return;
    }
    selectedGood = candidate->second.good;
    c.equipTab2->setSelectedIndex(1);
    c.main2->setSelectedIndex(1);
    // Set before the refresh below, in which fillCandidate compares it with each index to mark the
    // clicked cell and unmark the former one.
    selectedCandidateKey = key;
    showItemDetail(*selectedGood, picture);
    selectedIsEquipped = 0;
    equipDetailOpen = true;
    child(h.equipTab, "n28")->setText(LL(kWear));
    ui::List* shown = c.weaponListsMode->getSelectedIndex() == kRows ? h.weaponRowList : h.weaponGridList;
    shown->refreshVirtualList();
}

// The button acts only on the detail that it belongs to: a selection that the last refresh forgot is no item.
void CharactorDetailsView::onActionClick() {
    if (!equipDetailOpen || !selectedGood) return;
    c.equipTab2->setSelectedIndex(0);
    c.main2->setSelectedIndex(0);
    // Closed before anything is changed, so a second press finds no open detail and returns at the
    // top.
    equipDetailOpen = false;
    if (selectedIsEquipped == 1) {
        // The slot is found again through the goods type, as the copied item does not carry its
        // slot. This has to be read before selectedGood is cleared.
        const auto slot = std::ranges::find(Outfitter::kSlots, selectedGood->GetGoodsType(), Outfitter::goodsTypeOf);
        selectedGood = nullptr;
        if (slot != Outfitter::kSlots.end()) unequipSlot(*slot);
        return;
    }
    playArmourSound();
    HistoryGood* entry = selectedGood;
    selectedGood = nullptr;
    // Compares addresses without reading through entry, because the good may have left the store
    // since it was selected. If it is gone, nothing is worn, but the lists are still rebuilt.
    if (std::ranges::any_of(history->goods, [=](const auto& owned) { return owned.get() == entry; }))
        equipCandidate(entry);
    clearSelectState();
    initListFromResponse();
}

// Takes the item off first and rebuilds the lists last, so that they show the new state. The
// transitions count from 1: slot 0 plays "equip1", and a panel without that transition just skips
// it.
void CharactorDetailsView::unequipSlot(int slot) {
    Outfitter outfitter = outfitterOf(general());
    outfitter.takeOff(static_cast<Outfitter::Slot>(slot));
    selectedGood = nullptr;
    if (ui::Transition* shown = h.slotPanel->getTransition("equip" + std::to_string(slot + 1))) shown->play();
    initListFromResponse();
}

// Finds the slot from the goods type and lets Outfitter wear the entry there. entry must point at
// a living good, as its type is read at once.
void CharactorDetailsView::equipCandidate(HistoryGood* entry) {
    const auto slot = std::ranges::find(Outfitter::kSlots, entry->GetGoodsType(), Outfitter::goodsTypeOf);
    selectedGood = nullptr;
    if (slot == Outfitter::kSlots.end()) {
        // A type that fits no slot wears nothing; instead, the entries that are not normal goods
        // are dropped from the store. That may end entry too, so callers must not read it
        // afterwards.
        std::erase_if(history->goods, [](const auto& owned) { return !owned->isNormalGood(); });
        return;
    }
    outfitterOf(general()).wear(entry);
    c.slots[*slot]->setSelectedIndex(0);
}

// Fills the detail page from the item and its table row; without a row the three description texts
// stay empty.
void CharactorDetailsView::showItemDetail(const HistoryGood& item, const std::string& picture) {
    ui::Object* detail = child(h.equipTab, "n29");
    ui::Object* frame = child(detail, "n3");
    child(frame, "n1")->setIcon(picture);
    child(frame, "n3")->setText(std::to_string(item.GetRealLevel()));
    child(detail, "n2")->setText(item.hasCustomName ? item.customName : item.GetGoodsName(1));
    // Special and plain items have separate level scales. The text reads experience held over
    // experience needed, such as "30/100".
    const int need = modConst->getLevelExp(item.isSpecial() ? ModConst::kSpecialItemLevel : ModConst::kPlainItemLevel,
                                           item.GetGoodLevel());
    child(detail, "n5")->setText(std::to_string(item.GetGoodExp()) + "/" + std::to_string(need));
    ui::Object* first = child(detail, "n11");
    child(first, "n1")->setText(LL("shuxing1"));
    // The effect text is asked of a temporary copy, so the item passed in as const stays as it is.
    child(first, "n2")->setText(HistoryGood(item).GetEffectInfo());
    child(first, "n4")->setText(item.GetAttributeInfo());
    for (const char* hidden : {"n11", "n12"}) child(first, hidden)->setVisible(false);
    const GoodAttr* row = item.getGoodAttr();
    child(child(first, "view_text"), "text_miaoShu")->setText(row ? row->GetSeidInfo(item.GetRealLevel()) : "");
    child(child(child(detail, "n12"), "view_text"), "text_miaoShu")->setText(row ? row->info : "");
    child(child(child(detail, "n13"), "view_text"), "text_miaoShu")->setText(row ? gear::classesText(*row) : "");
}

void CharactorDetailsView::loadWeaponsList(int index, ui::Object* cell) {
    fillCandidate(index, cell, false);
}

void CharactorDetailsView::loadWeaponsList2(int index, ui::Object* row) {
    fillCandidate(index, row, true);
}

// Shared renderer of both weapon lists; rows says which layout the cell has, since the same child
// names mean different parts in each. The list reuses its cells, so both branches set the blank
// page, the mark and the click action anew.
void CharactorDetailsView::fillCandidate(int index, ui::Object* cell, bool rows) {
    auto* component = dynamic_cast<ui::Component*>(cell);
    ui::Controller* blank = component ? component->getController("ctrl_blank") : nullptr;
    const auto candidate = candidates.find(index);
    if (candidate == candidates.end()) {
        if (blank) blank->setSelectedIndex(1);
        markSelected(cell, false);
        onClick(cell, [this] { onBlankCandidateClick(); });
        return;
    }
    if (blank) blank->setSelectedIndex(0);
    const HistoryGood& item = *candidate->second.good;
    markSelected(cell, selectedCandidateKey == index);
    const std::string picture = gear::picture(item);
    ui::Object* icon = child(cell, rows ? "n2" : "n1");
    icon->setIcon(rows ? picture : loadMissedItemImgPath(picture));
    if (item.hasCustomColor) icon->setColor({item.getR(), item.getG(), item.getB()});
    ui::Object* label = child(cell, rows ? "n3" : "n2");
    ui::Object* level = child(cell, rows ? "n4" : "n3");
    // At level 0 the label and the number are hidden, though both texts are still set.
    const bool hasLevel = item.GetGoodLevel() > 0;
    label->setVisible(hasLevel);
    level->setVisible(hasLevel);
    label->setText("Lv.");
    level->setText(std::to_string(item.GetGoodLevel()));
    if (rows) {
        child(cell, "n5")->setText(item.GetAttributeInfo());
        child(cell, "n6")->setText(HistoryGood(item).GetEffectInfo());
        child(cell, "n7")->setText(item.hasCustomName ? item.customName : item.GetGoodsName(1));
        const GoodAttr* row = item.getGoodAttr();
        child(cell, "n8")->setText(row ? row->GetSeidInfo(item.GetRealLevel()) : "");
    }
    // The closure keeps the index and picture by value, not a pointer to the item, so it holds
    // nothing that a reload could leave dangling.
    onClick(cell, [this, index, picture] { onCandidateClick(index, picture); });
}
