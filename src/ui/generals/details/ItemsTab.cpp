/*
 * Shows the goods that can raise the current general and carries a choice through to its use.
 * loadItemData numbers the goods, the grid and the row list draw their cells from that numbering,
 * and a click on a cell stores the good's id in `selectedItemId` and fills the detail page. The
 * use button then branches by the kind of good to a question, a count popup or the rename prompt.
 * Confirmed goods other than the rename card go through GoodsUse, and the panels are drawn again
 * afterwards.
 */
#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "platform/ui/Ui.h"
#include "screens/classic/equipment/rules/GoodsUse.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/generals/CharactorDetailsView.h"
#include "ui/generals/details/GearRules.h"

namespace {

constexpr int kGrowth = 4;
// The order follows the pages of the `itemListsMode` controller: page 0 is the row list, and
// onItemCellClick takes any other page for the grid.
enum ListMode { kRows, kGrid };
constexpr float kRefusalSeconds = 2;

GoodsUse useOn(HistoryActor& general) {
    return GoodsUse(general, ScreenGeneration::Newer, OutfitRules::generalDetails());
}

bool isKindBetween(int kind, int first, int last) {
    return kind >= first && kind <= last;
}

/// Whether a base-ability fruit would raise an ability that is already past its most, as the shown fruits count it.
bool isPastItsMost(const HistoryActor& general, int kind) {
    // The five fruits are numbered in a row from PowerFruit, in the order of `bases`. PowerFruit +
    // 2 gives ability 2, the defence base. The caller must have checked that the kind lies within
    // these five, as the index is not tested here.
    const int ability = kind - ItemKind::PowerFruit;
    const int bases[] = {general.GetBasePower(false), general.GetBaseIntellegence(false), general.GetBaseDefence(false),
                         general.GetBaseExplosion(false), general.GetBaseFortune(false)};
    // GetMaxExtraAbility counts abilities from 1, hence the + 1. The comparison is strict, so a
    // base that exactly equals its most is not past it.
    return bases[ability] > general.GetMaxExtraAbility(ability + 1, true);
}

}  // namespace

// The keys run from 0 without gaps, so `itemCount` serves both as the next key and as the number
// of goods. Clearing the map and the count together keeps that true on each refill.
void CharactorDetailsView::loadItemData() {
    itemsByIndex.clear();
    itemCount = 0;
    for (const int id : gear::growthItems(general())) itemsByIndex.emplace(itemCount++, HistoryGood(id));
}

void CharactorDetailsView::updateItemsPanel() {
    ui::Object* page = child(h.equipTab, "n30");
    child(page, "n3")->setTouchable(false);
    ui::Object* first = child(page, "n11");
    // The two battle value parts appear only while OPEN_KMZ is 1, and the panel is then 350 high
    // instead of 292 to make room for them.
    const bool battleValues = modConst->OPEN_KMZ == 1;
    child(first, "n12")->setVisible(battleValues);
    child(first, "n11")->setVisible(battleValues);
    child(first, "n11")->setText(LL("kangmozhi"));
    child(first, "n0")->setHeight(battleValues ? 350 : 292);

    // The map is filled before the lists refresh, because fillGrowthItem looks up each cell's good
    // in it.
    loadItemData();
    refreshEquipVirtualList();
    onClick(child(h.equipTab, "n31"), [this] { onItemsDetailCloseClick(); });
    onClick(child(h.equipTab, "n35"), [this] { onUseItemClick(); });
}

void CharactorDetailsView::loadItemsList(int index, ui::Object* cell) {
    fillGrowthItem(index, cell, false);
}

void CharactorDetailsView::loadItemsList2(int index, ui::Object* row) {
    fillGrowthItem(index, row, true);
}

// Serves both layouts. A row has its picture and count one name further on than a grid cell (n2
// and n3 against n1 and n2), and only a row carries the texts n4 to n7.
void CharactorDetailsView::fillGrowthItem(int index, ui::Object* cell, bool rows) {
    auto* component = dynamic_cast<ui::Component*>(cell);
    ui::Controller* blank = component ? component->getController("ctrl_blank") : nullptr;
    const auto listed = itemsByIndex.find(index);
    // An index without a good draws a blank cell. Its click is replaced by an empty action, since
    // a reused cell would otherwise still open the good that it showed before.
    if (listed == itemsByIndex.end()) {
        if (blank) blank->setSelectedIndex(1);
        markSelected(cell, false);
        onClick(cell, [] {});
        return;
    }
    if (blank) blank->setSelectedIndex(0);
    HistoryGood item = listed->second;
    const GoodAttr& row = *item.getGoodAttr();
    const std::string picture = gear::picture(row);
    child(cell, rows ? "n2" : "n1")->setIcon(picture);
    child(cell, rows ? "n3" : "n2")->setText(std::to_string(history->getConsumeGoodNum(item.GetGoodID())));
    if (rows) {
        child(cell, "n4")->setText(item.GetAttributeInfo());
        child(cell, "n5")->setText(item.GetEffectInfo());
        child(cell, "n6")->setText(row.name);
        child(cell, "n7")->setText(row.GetSeidInfo(item.GetRealLevel()));
    }
    markSelected(cell, selectedItemId == item.GetGoodID());
    // The click keeps the index and looks the good up again later, so it holds no reference into
    // `itemsByIndex`, which loadItemData clears.
    onClick(cell, [this, index, picture] { onItemCellClick(index, picture); });
}

void CharactorDetailsView::onItemCellClick(int index, const std::string& picture) {
    const auto listed = itemsByIndex.find(index);
    // The map may have been refilled with fewer goods since the cell was drawn; such a click
    // changes nothing.
    if (listed == itemsByIndex.end()) return;
    HistoryGood item(listed->second.GetGoodID());
    const GoodAttr& row = *item.getGoodAttr();
    // Stored before the list refresh at the end, because fillGrowthItem marks the cell whose id
    // equals `selectedItemId`.
    selectedItemId = item.GetGoodID();
    c.equipTab2->setSelectedIndex(1);
    c.main2->setSelectedIndex(1);

    ui::Object* page = child(h.equipTab, "n30");
    child(child(page, "n3"), "n1")->setIcon(picture);
    child(child(page, "n3"), "n3")->setText("");
    child(page, "n2")->setText(row.name);
    child(page, "n5")->setText("");
    ui::Object* first = child(page, "n11");
    child(first, "n1")->setText(LL("shuxing1"));
    child(first, "n2")->setText(item.GetEffectInfo());
    child(first, "n4")->setText(item.GetAttributeInfo());
    child(child(first, "view_text"), "text_miaoShu")->setText(row.GetSeidInfo(item.GetRealLevel()));
    // A good whose `itype` is 0 shows two dashes in place of its battle value.
    child(first, "n12")->setText(row.itype != 0 ? std::to_string(row.battle_value) : "--");
    child(child(child(page, "n12"), "view_text"), "text_miaoShu")->setText(row.info);
    child(child(child(page, "n13"), "view_text"), "text_miaoShu")->setText(gear::classesText(row));
    (c.itemListsMode->getSelectedIndex() != kRows ? h.itemGridList : h.itemRowList)->refreshVirtualList();
}

void CharactorDetailsView::onItemsDetailCloseClick() {
    c.equipTab2->setSelectedIndex(0);
    c.main2->setSelectedIndex(0);
    clearSelectState();
    refreshEquipVirtualList();
    updateEquipmentPanel();
}

// initListFromResponse redraws whichever tab is open. The category is set after that and before
// updateItemsPanel, so the lists are refreshed with kGrowth in force.
void CharactorDetailsView::itemsRefresh() {
    clearSelectState();
    initListFromResponse();
    clearSelectState();
    equipCategory = kGrowth;
    updateItemsPanel();
    updateEquipmentPanel();
}

void CharactorDetailsView::tell(const std::string& message) {
    prompts.tell(message);
}

void CharactorDetailsView::onUseItemClick() {
    // Nothing is picked once the last refresh has forgotten the choice.
    const GoodAttr* row = selectedItemId >= 0 ? qvData->dicItem.find(selectedItemId) : nullptr;
    // Stops for an id that the table lacks and for a good of which none is left, before any page
    // is switched.
    if (!row || history->getConsumeGoodNum(selectedItemId) <= 0) return;
    c.equipTab2->setSelectedIndex(0);
    c.main2->setSelectedIndex(0);
    playClickSound();
    // The id is copied because itemsRefresh, at the end of this method, sets `selectedItemId` to
    // -1 while a question may still be open. With 57 picked, the answer still acts on 57.
    const int goodId = selectedItemId, kind = row->ueid;
    HistoryActor* shown = current_actor_yv;

    using namespace ItemKind;
    if (kind == ChangeJob) {
        prompts.ask(GoodsUse::question(kind), [this, goodId] { onTransferCardConfirmed(goodId); });
    } else if (kind == ChangeImage) {
        prompts.ask(GoodsUse::question(kind), [this, goodId] { onAppearanceCardConfirmed(goodId); });
    } else if (kind == Promotion) {
        askPromotion(goodId);
    } else if (isKindBetween(kind, PowerFruit, LevelUp) || isKindBetween(kind, ExtraPower, ExtraFortune)) {
        HistoryGood fruit(goodId);
        // Only EVENT_CONFIRM leads on to onUseCountChosen; another event from the popup uses
        // nothing up. The guard comes from `lifetime`, which close() resets.
        CommonPopScreen::getInstance()->updateUseItemLayer(
            &fruit, lifetime.guard([this, goodId](CommonPopScreen::EventType event, int count) {
                if (event == CommonPopScreen::EVENT_CONFIRM) onUseCountChosen(goodId, count);
            }));
    } else if (kind == RenameCard) {
        // The card lists generals counted from 1 while `actorId` counts from 0, so the general
        // with id 6 must stand in the list as 7.
        if (!row->seid.contains(shown->actorId + 1)) return tell(LL("bukeyong"));
        EquipmentPrompts::rename(*shown, goodId);
    } else {
        prompts.ask(LL("shifoushiyong"), [this, goodId] { onUseItemConfirmed(goodId); });
    }
    // Runs straight after a prompt has been requested, without waiting for the answer, so the
    // confirm handlers cannot rely on the selection.
    itemsRefresh();
}

void CharactorDetailsView::onTransferCardConfirmed(int goodId) {
    CLICK_THE_CONFIRM_BUTTON(goodId);
}

void CharactorDetailsView::onAppearanceCardConfirmed(int goodId) {
    CLICK_THE_CONFIRM_BUTTON(goodId);
}

// Adds a full itemsRefresh, which drops the selection and reloads the goods. The two card handlers
// above leave it at the redraw that CLICK_THE_CONFIRM_BUTTON does itself.
void CharactorDetailsView::onUseItemConfirmed(int goodId) {
    CLICK_THE_CONFIRM_BUTTON(goodId);
    itemsRefresh();
}

void CharactorDetailsView::onUseCountChosen(int goodId, int count) {
    // The stock is counted again, since it may have changed while the popup was open. A count
    // equal to the stock is accepted.
    if (count < 1 || history->getConsumeGoodNum(goodId) < count) return;
    playClickSound();
    const int kind = qvData->dicItem[goodId].ueid;
    // With FRUIT_SHOW on, the extra-ability fruits are turned down outright and the five base
    // fruits only once the ability is past its most. Both cases return before GoodsUse is reached,
    // so nothing is spent. The range test must stand before isPastItsMost, which indexes an array
    // of five by the kind.
    if (modConst->FRUIT_SHOW != 0) {
        if (isKindBetween(kind, ItemKind::ExtraPower, ItemKind::ExtraFortune))
            return GlobalPrompt::showGlobalPrompt(
                LL("fruitinfo1"), [] {}, kRefusalSeconds);
        if (isKindBetween(kind, ItemKind::PowerFruit, ItemKind::PowerFruit + 4) && isPastItsMost(general(), kind))
            return GlobalPrompt::showGlobalPrompt(
                LL("fruitinfo2"), [] {}, kRefusalSeconds);
    }
    // useMany returns an optional message; where there is none, `tell` receives an empty string.
    tell(useOn(general()).useMany(goodId, count).value_or(""));
    loadItemData();
    refreshEquipVirtualList();
    itemsRefresh();
}

// A piece is spent only once it has been accepted, and a refused one stays as it was.
void CharactorDetailsView::CLICK_THE_CONFIRM_BUTTON(int goodId) {
    // general() dereferences this pointer, so the test has to come first.
    if (!current_actor_yv) return;
    tell(useOn(general()).useOne(goodId).value_or(""));
    initListFromResponse();
}

// The seal is spent when the player says yes, and only then.
void CharactorDetailsView::askPromotion(int goodId) {
    // Checked before the question, so a general who cannot be promoted gets the reason at once and
    // is asked nothing.
    if (const GoodsUse::Refusal refusal = useOn(general()).checkPromotion()) return tell(*refusal);
    prompts.ask(LL("shifoushiyong"), [this, goodId] { onPromotionConfirmed(goodId); });
}

void CharactorDetailsView::onPromotionConfirmed(int goodId) {
    CLICK_THE_CONFIRM_BUTTON(goodId);
    itemsRefresh();
}
