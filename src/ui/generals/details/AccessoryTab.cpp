/*
 * Lets the player set accessories into the four positions of the weapon, armour or assist piece
 * that the shown general wears, and take them out again. `updateWeaponsAccessPanel` copies the
 * worn piece into `accessoryGood` and gathers the candidates for the selected position;
 * `updateAccessoryListPanel` then draws the positions from that copy, so it has to run second. A
 * tap on a candidate or on the selected filled position acts at once or opens a popup first, as
 * the `XQ_` settings say. A position stores the good id plus one, with 0 for empty, so moves
 * between a position and the stock shift by one.
 */
#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "platform/ui/Ui.h"
#include "screens/classic/equipment/rules/Outfitter.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/generals/CharactorDetailsView.h"
#include "ui/generals/details/GearRules.h"

namespace {

// The values are 1, 2 and 4 rather than a running index, so `slotOf` and `categoryOf` convert: an
// assist piece is category 4 but slot 2.
enum Category { kWeapon = 1, kArmour = 2, kAssist = 4 };
// Page indexes of `c.accessoryLists`; `sizeAccessoryList` pairs the rows with `accessoryList2` and
// the grid with `accessoryList1`.
enum ListMode { kRows, kGrid };
// `kPositions` bounds the index into `kPositionNames` and into the four stored numbers of a piece,
// so these have to change together.
constexpr int kLeastRows = 6, kLeastCells = 20, kPositions = 4;
constexpr const char* kSlotButtons[] = {"n5", "n6", "n7"};
constexpr const char* kPositionNames[] = {"first", "second", "third", "fourth"};
/// A verb of its own: the codex names its tab of equipment by the noun "装备".
constexpr const char* kWear = "wj_equip";
constexpr const char* kTakeOff = "卸下";

// Slots run weapon, armour, assist as 0, 1, 2, the order of `kSlotButtons`. An unknown category
// falls back to the weapon slot.
int slotOf(int category) {
    return category == kArmour ? 1 : category == kAssist ? 2 : 0;
}

int categoryOf(int slot) {
    return slot == 1 ? kArmour : slot == 2 ? kAssist : kWeapon;
}

// Expects the id plus one, the form in which a position stores it, and passes it on unshifted.
std::string nameOf(int stored) {
    return qvData->getNameFromGoodID(stored);
}

}  // namespace

// The reference leads into the general himself, so a write through it changes what he wears.
// `takeOutAccessory` depends on that.
HistoryGood& CharactorDetailsView::accessoryWorn() const {
    HistoryActor& shown = general();
    return accessoryCategory == kArmour ? shown.coat : accessoryCategory == kAssist ? shown.assist : shown.weapon;
}

void CharactorDetailsView::updateCharactorAccessoryPanel() {
    ui::Component* tab = h.accessoryTab;
    child(tab, "n3")->setText(qvData->dicHero[general().actorId].getActorName());
    auto* categories = child<ui::List>(tab, "n15");
    onClick(child(tab, "n35"), [this] {
        c.accessoryLists->setSelectedIndex(kRows);
        sizeAccessoryList();
    });
    onClick(child(tab, "n36"), [this] {
        c.accessoryLists->setSelectedIndex(kGrid);
        sizeAccessoryList();
    });
    updateAccessoryPanel();
    // Has to be set before the next call, which looks up the candidates for this position.
    selectedPosition = 0;
    updateWeaponsAccessPanel();
    updateAccessoryListPanel();
    for (const auto& [name, category] :
         {std::pair{"btn_wuQi", kWeapon}, {"btn_fangJu", kArmour}, {"btn_fuZhu1", kAssist}})
        onClick(child(categories, name), [this, category] { chooseAccessoryCategory(category); });
    // The category outlives a refresh of the tab, so the list is put back on it.
    categories->setSelectedIndex(slotOf(accessoryCategory));
    onClick(child(tab, "n34"), [this] {
        c.main2->setSelectedIndex(1);
        c.main4->setSelectedIndex(0);
        c.main1->setSelectedIndex(0);
        c.details5->setSelectedIndex(0);
    });
}

void CharactorDetailsView::chooseAccessoryCategory(int category) {
    clearSelectState();
    // Comes before the refreshes: the first of them copies the worn piece of this category.
    accessoryCategory = category;
    updateWeaponsAccessPanel();
    updateAccessoryPanel();
    updateAccessoryListPanel();
}

void CharactorDetailsView::updateAccessoryPanel() {
    ui::Component* group = h.accessoryValueGroup;
    HistoryActor& shown = general();
    // Not the final state: `updateAccessoryListPanel`, which both callers run afterwards, hides it
    // again when a piece is worn.
    child(group, "n28")->setVisible(true);
    child(group, "n33")->setText(std::to_string(shown.getBattleValue()));
    const HistoryGood* worn[] = {&shown.weapon, &shown.coat, &shown.assist};
    for (int slot = 0; slot < 3; ++slot) {
        ui::Object* button = child(group, kSlotButtons[slot]);
        const bool chosen = slot == slotOf(accessoryCategory);
        fillSlot(button, *worn[slot], chosen);
        // The chosen slot takes no taps, so choosing it again cannot drop the current selection.
        button->setTouchable(!chosen);
        onClick(button, [this, slot] {
            chooseAccessoryCategory(categoryOf(slot));
            // Keeps the category list in step when the choice is made on a slot button; both use
            // the same 0 to 2 order.
            child<ui::List>(h.accessoryTab, "n15")->setSelectedIndex(slot);
        });
    }
}

void CharactorDetailsView::updateAccessoryListPanel() {
    ui::Component* group = h.accessoryValueGroup;
    auto* positions = child<ui::List>(group, "n27");
    const bool battleValues = modConst->OPEN_KMZ != 0;
    child(group, "n33")->setVisible(battleValues);
    child(group, "n30")->setVisible(battleValues);
    child(group, "n30")->setText(LL("kangmozhi"));
    child(group, "n31")->setVisible(battleValues);
    child(group, "n0")->setHeight(battleValues ? 930 : 900);

    const std::array<int16_t, 4> stored = accessoryGood.getGoodsAccessory();
    const GoodAttr* row = accessoryGood.getGoodAttr();
    // A null row means that the general wears nothing in this category; the positions below are
    // then all drawn as closed.
    child(group, "n28")->setVisible(row == nullptr);
    positions->removeChildrenToPool();
    for (int position = 0; position < kPositions; ++position) {
        ui::Object* entry = positions->addItemFromPool();
        ui::Object* parts[] = {child(entry, "n3"), child(entry, "n4"), child(entry, "n5"), child(entry, "n6"),
                               child(entry, "n9")};
        // Entries come back from the pool as their last use left them, so the parts are hidden and
        // touch is restored before the state is drawn. Closed shows n5 and n6, filled shows n3 and
        // n4, open but empty shows n9.
        for (ui::Object* part : parts) part->setVisible(false);
        entry->setTouchable(true);
        const bool open = row && gear::isPositionOpen(*row, position);
        markSelected(entry, position == selectedPosition && open);
        if (!open) {
            parts[2]->setVisible(true);
            parts[3]->setVisible(true);
            entry->setTouchable(false);
        } else if (const GoodAttr* accessory = gear::inlaid(stored[position])) {
            parts[1]->setText(accessory->name);
            parts[0]->setIcon(gear::picture(*accessory));
            parts[0]->setVisible(true);
            parts[1]->setVisible(true);
        } else {
            parts[4]->setVisible(true);
        }
        // The handler keeps its own copy of the stored numbers, since the local array is gone by
        // the time of the tap.
        onClick(entry, [this, position, stored] { onPositionClick(position, stored); });
    }
    // Written here as well as in `updateAccessoryPanel`, because `takeOutAccessory` redraws
    // without calling that method.
    child(group, "n33")->setText(std::to_string(general().getBattleValue()));
}

void CharactorDetailsView::updateWeaponsAccessPanel() {
    // A copy, not a reference: a later change to the worn piece shows in the tab once this has run
    // again.
    accessoryGood = accessoryWorn();
    ui::Component* tab = h.accessoryTab;
    ui::Object* popup = child(tab, "n30");
    child(popup, "n3")->setTouchable(false);
    ui::Object* first = child(popup, "n11");
    const bool battleValues = modConst->OPEN_KMZ == 1;
    child(first, "n12")->setVisible(battleValues);
    child(first, "n11")->setVisible(battleValues);
    child(first, "n11")->setText(LL("kangmozhi"));
    child(first, "n0")->setHeight(battleValues ? 350 : 292);
    // The candidates have to be counted before the list is sized by that count.
    loadXiangqianData();
    sizeAccessoryList();
    onClick(child(tab, "n31"), [this] {
        c.accessory2->setSelectedIndex(0);
        c.main2->setSelectedIndex(0);
        clearSelectState();
    });
    onClick(child(tab, "n28"), [this] { onAccessoryActionClick(); });
}

// Pads the list with placeholders up to a least count and returns the padded number: 7 candidates
// give 20 cells in the grid and 7 rows in the other list, while 3 candidates give 6 rows.
int CharactorDetailsView::sizeAccessoryList() {
    const bool grid = c.accessoryLists->getSelectedIndex() != kRows;
    ui::List* list = grid ? h.accessoryList1 : h.accessoryList2;
    const int least = grid ? kLeastCells : kLeastRows;
    const int count = std::max(candidateAccessoryCount, least);
    list->setNumItems(count);
    // The padded count can stay the same while the candidates behind it change, so the cells are
    // redrawn too.
    list->refreshVirtualList();
    // Its rows stay as placeholders; a word over them says why none holds a jade.
    if (ui::Object* none = h.accessoryListsParent->getChild("text_noJade"))
        none->setVisible(candidateAccessoryCount == 0 && selectedPosition >= 0 && selectedPosition < kPositions);
    return count;
}

// Fills the map with keys 0, 1, 2 and so on without gaps, so a cell index at or past the count
// finds nothing and becomes a placeholder. A selected position outside 0 to 3 leaves the map
// empty.
void CharactorDetailsView::loadXiangqianData() {
    candidateAccessories.clear();
    candidateAccessoryCount = 0;
    if (selectedPosition < 0 || selectedPosition >= kPositions) return;
    for (const int id : gear::accessoriesFor(accessoryGood, selectedPosition))
        candidateAccessories[candidateAccessoryCount++] = id;
}

// The first tap on another position just selects it and refreshes the candidates; a tap on the
// position already selected acts on its accessory. With position 0 selected, taking out from
// position 2 therefore starts with two taps on it.
void CharactorDetailsView::onPositionClick(int position, const std::array<int16_t, 4>& stored) {
    if (position != selectedPosition) {
        selectedPosition = position;
        updateWeaponsAccessPanel();
        updateAccessoryListPanel();
        return;
    }
    const int value = stored[position];
    const GoodAttr* accessory = gear::inlaid(value);
    if (!accessory) return;
    if (modConst->XQ_RM != 0) return takeOutAccessory(false);
    c.accessory2->setSelectedIndex(1);
    c.main2->setSelectedIndex(1);
    showAccessoryDetail(HistoryGood(accessory->good_id), gear::picture(*accessory));
    // The popup and its button serve both directions: 1 makes `onAccessoryActionClick` take the
    // accessory out, 0 makes it wear the chosen one.
    detailShowsInlaid = 1;
    accessoryDetailOpen = true;
    child(h.accessoryTab, "n28")->setText(LL(kTakeOff));
}

// The item must have a table row, because it is dereferenced without a test. The button text and
// the two state fields are left to the caller.
void CharactorDetailsView::showAccessoryDetail(const HistoryGood& item, const std::string& picture) {
    ui::Object* popup = child(h.accessoryTab, "n30");
    const GoodAttr& row = *item.getGoodAttr();
    child(child(popup, "n3"), "n1")->setIcon(picture);
    child(child(popup, "n3"), "n3")->setText("");
    child(popup, "n2")->setText(row.name);
    child(popup, "n5")->setText("");
    ui::Object* first = child(popup, "n11");
    child(first, "n1")->setText(LL("shuxing1"));
    // `GetEffectInfo` is called on a temporary copy, as `item` is const here.
    child(first, "n2")->setText(HistoryGood(item).GetEffectInfo());
    child(first, "n4")->setText(item.GetAttributeInfo());
    child(child(first, "view_text"), "text_miaoShu")->setText(row.GetSeidInfo(item.GetRealLevel()));
    child(first, "n12")->setText(row.itype != 0 ? std::to_string(row.battle_value) : "--");
    child(child(child(popup, "n12"), "view_text"), "text_miaoShu")->setText(row.info);
    child(child(child(popup, "n13"), "view_text"), "text_miaoShu")->setText(gear::classesText(row));
}

void CharactorDetailsView::loadAccessList(int index, ui::Object* cell) {
    fillAccessory(index, cell, false);
}

void CharactorDetailsView::loadAccessList2(int index, ui::Object* row) {
    fillAccessory(index, row, true);
}

// Draws one cell of either list. The two layouts name their parts differently: the picture is n2
// in a row but n1 in the grid, and the held count is n3 or n2.
void CharactorDetailsView::fillAccessory(int index, ui::Object* cell, bool rows) {
    auto* component = dynamic_cast<ui::Component*>(cell);
    ui::Controller* blank = component ? component->getController("ctrl_blank") : nullptr;
    const auto listed = candidateAccessories.find(index);
    if (listed == candidateAccessories.end()) {
        if (blank) blank->setSelectedIndex(1);
        markSelected(cell, false);
        // Replaces the action with an empty one, so a reused cell does not act on the accessory it
        // showed before.
        onClick(cell, [] {});
        return;
    }
    if (blank) blank->setSelectedIndex(0);
    const int id = listed->second;
    HistoryGood item(id);
    const GoodAttr& row = *item.getGoodAttr();
    markSelected(cell, selectedAccessoryKey == id);
    const std::string picture = gear::picture(row);
    child(cell, rows ? "n2" : "n1")->setIcon(picture);
    child(cell, rows ? "n3" : "n2")->setText(std::to_string(history->getConsumeGoodNum(id)));
    if (rows) {
        child(cell, "n5")->setText(item.GetEffectInfo());
        child(cell, "n4")->setText(item.GetAttributeInfo());
        child(cell, "n7")->setText(row.GetSeidInfo(item.GetRealLevel()));
        child(cell, "n6")->setText(row.name);
    }
    onClick(cell, [this, id] { onAccessoryClick(id); });
}

// With `XQ_WORE` set the tap inlays at once; otherwise it opens the popup and the button there
// completes the choice.
void CharactorDetailsView::onAccessoryClick(int goodId) {
    if (modConst->XQ_WORE != 0) {
        c.accessory2->setSelectedIndex(0);
        c.main2->setSelectedIndex(0);
        selectedAccessoryKey = goodId;
        return inlayAccessory(goodId);
    }
    selectedAccessoryKey = goodId;
    HistoryGood item(goodId);
    c.accessory2->setSelectedIndex(1);
    c.main2->setSelectedIndex(1);
    showAccessoryDetail(item, gear::picture(*item.getGoodAttr()));
    detailShowsInlaid = 0;
    accessoryDetailOpen = true;
    child(h.accessoryTab, "n28")->setText(LL(kWear));
    // Redraws the cells so that `fillAccessory` marks the one whose id was just stored in
    // `selectedAccessoryKey`.
    sizeAccessoryList();
}

// The button belongs to the popup: once a refresh has closed it, the choice it showed is gone.
void CharactorDetailsView::onAccessoryActionClick() {
    if (!accessoryDetailOpen) return;
    // Cleared before acting, so one opening of the popup leads to one action at most.
    accessoryDetailOpen = false;
    c.accessory2->setSelectedIndex(0);
    c.main2->setSelectedIndex(0);
    if (detailShowsInlaid != 0) return takeOutAccessory(true);
    inlayAccessory(selectedAccessoryKey);
}

// Edits the copy in `accessoryGood`, moves the stock, and then hands the copy back to the general.
// Nothing is changed when the checks at the top fail.
void CharactorDetailsView::inlayAccessory(int goodId) {
    const int position = selectedPosition;
    const GoodAttr* equipped = accessoryGood.getGoodAttr();
    const GoodAttr* accessory = qvData->dicItem.find(goodId);
    // Only a held accessory goes into a piece that is worn.
    if (!equipped || !accessory || position < 0 || position >= kPositions || history->getConsumeGoodNum(goodId) <= 0)
        return;

    const int old = accessoryGood.accessory(position);
    // What sat in the position goes back to the stock first. With 41 stored and good 57 chosen,
    // good 40 gains one, the position becomes 58 and good 57 loses one.
    if (gear::inlaid(old)) history->setConsumeGoodNum(old - 1, 1, 0);
    accessoryGood.accessory(position) = static_cast<int16_t>(goodId + 1);
    history->setConsumeGoodNum(goodId, -1, 0);

    const int pieceNumber = static_cast<uint16_t>(accessoryGood.GetGoodID()) + 1, now = goodId + 1;
    const std::string place = kPositionNames[position];
    analytics::post("equipment_enchantment", {{"equipment_id", std::to_string(pieceNumber)},
                                              {"equipment_name", qvData->getNameFromGoodID(pieceNumber)},
                                              {"old_" + place + "_position", std::to_string(old)},
                                              {"new_" + place + "_position", std::to_string(now)},
                                              {"old_first_position_name", nameOf(old)},
                                              {"new_first_position_name", nameOf(now)}});
    // Up to here the worn piece still has its old accessory. The effects are recalculated after
    // this, so that they see the new one.
    accessoryWorn().setGood(&accessoryGood);
    general().UpdataGoodEffect(1);
    clearSelectState();
    initListFromResponse();
}

// Unlike `inlayAccessory`, this writes to the worn piece directly, so the copy is stale until
// `updateWeaponsAccessPanel` runs below.
void CharactorDetailsView::takeOutAccessory(bool fromButton) {
    HistoryGood& worn = accessoryWorn();
    const int position = selectedPosition;
    if (position < 0 || position >= kPositions) return;
    const int stored = worn.accessory(position);
    const GoodAttr* accessory = gear::inlaid(stored);
    if (!accessory) return;
    history->setConsumeGoodNum(stored - 1, 1, 0);
    worn.accessory(position) = 0;
    if (fromButton) {
        // `stored` still holds the old number although the position is already 0, so the removed
        // accessory can be named here.
        Outfitter(general(), ScreenGeneration::Newer, OutfitRules::generalDetails())
            .clearSeidAddHP(HistoryGood(stored - 1));
        general().clearTempHP_MP(2);
    }
    general().UpdataGoodEffect(1);
    clearSelectState();
    updateWeaponsAccessPanel();
    updateAccessoryListPanel();
}
