/*
 * Lists the consumables that can be used on the general now open in the hub, and spends a chosen
 * number of one of them. loadItemData fills itemGoods from the player's store, and the virtual
 * list draws its cells from that vector by index through loadItemsList. A tap on a cell goes to
 * updateUseItemPanel, whose slider sets the number, and its button goes on to useItems. There the
 * kind of item decides between plain spending, a refusal by the ability ceiling and the rules in
 * GoodsUse. A use that is spent or tried there ends with a refresh of the whole view.
 */
#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "screens/classic/equipment/rules/GoodsUse.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/common/CountButtons.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/cultivation/PeiYangViewNew.h"

namespace {

using hub::child;

constexpr float kToastSeconds = 2;
/// Items that the list leaves out whatever they do: the hub's experience fruit.
constexpr int kFirstHidden = 103, kLastHidden = 108;
enum PanelPage { kFilled = 1 };

/// Listed and used up, with no effect on the general here.
bool doesNothingHere(int kind) {
    return kind == ItemKind::MaxHpUp || kind == ItemKind::MaxMpUp;
}

bool isListedKind(int kind) {
    using namespace ItemKind;
    // The five single-ability fruits have consecutive kinds, so PowerFruit + 2 raises the ability
    // at index 2 of baseOf. isPastCeiling relies on the same order.
    return (kind >= PowerFruit && kind <= PowerFruit + 4) || kind == AllFruit || doesNothingHere(kind);
}

std::string itemPicture(int item) {
    return "Items/" + std::to_string(qvData->dicItem[item].image_id) + ".png";
}

int baseOf(const HistoryActor& general, int ability) {
    // Index 0 to 4 in the order of the fruit kinds. The index is not checked, so callers must stay
    // within the five.
    const int values[] = {general.GetBasePower(false), general.GetBaseIntellegence(false),
                          general.GetBaseDefence(false), general.GetBaseExplosion(false),
                          general.GetBaseFortune(false)};
    return values[ability];
}

/// With FRUIT_SHOW a fruit does nothing for an ability already past its ceiling.
bool isPastCeiling(const HistoryActor& general, int kind) {
    if (modConst->FRUIT_SHOW == 0) return false;
    for (int ability = 0; ability < 5; ++ability) {
        // GetMaxExtraAbility counts abilities from 1 while the loop counts from 0. With a ceiling
        // of 50, a single fruit is turned away from a base of 51 on, as a base of 50 is not above
        // it. The fruit for all abilities compares twice the base: 25 gives 50 and passes, 26
        // gives 52 and is turned away. One ability over its ceiling is enough to turn that fruit
        // away.
        const int most = general.GetMaxExtraAbility(ability + 1, true);
        if (kind == ItemKind::PowerFruit + ability && baseOf(general, ability) > most) return true;
        if (kind == ItemKind::AllFruit && 2 * baseOf(general, ability) > most) return true;
    }
    return false;
}

}  // namespace

void PeiYangViewNew::updateItemPanel() {
    // The ids must be collected before the count is set, because the cells look themselves up in
    // itemGoods by index.
    loadItemData();
    auto* list = child<ui::List>(view, "list_item");
    list->setNumItems(static_cast<int>(itemGoods.size()));
    list->refreshVirtualList();
}

void PeiYangViewNew::loadItemData() {
    itemGoods.clear();
    for (const auto& [item, count] : history->getConsumeGoodList()) {
        const GoodAttr* row = qvData->dicItem.find(item);
        // The row is tested for null before its kind is read, so an id that the item table lacks
        // is passed over.
        if (count < 1 || !row || !isListedKind(row->ueid)) continue;
        // Both ends belong to the hidden range: 103 and 108 are left out, 102 and 109 are not.
        if (item >= kFirstHidden && item <= kLastHidden) continue;
        itemGoods.push_back(item);
    }
}

void PeiYangViewNew::loadItemsList(int index, ui::Object* cell) {
    if (index < 0 || index >= std::ssize(itemGoods)) return;
    const int item = itemGoods[index];
    child(cell, "img")->setIcon(itemPicture(item));
    child(cell, "num")->setText(std::to_string(history->getConsumeGoodNum(item)));
    child(cell, "name")->setText(HistoryGood(item).GetGoodsName(1));
    // The item's id is captured by value, not the index, so a tap still means the item that was
    // drawn even if itemGoods has been refilled since.
    onClick(cell, [this, item] {
        playClickSound();
        view->setPage("c2", kItemPage);
        updateUseItemPanel(item);
    });
}

void PeiYangViewNew::loadUseItemPanel() {
    onClick(child(child(view, "n181"), "mask"), [this] { view->setPage("c2", kMainPage); });
}

void PeiYangViewNew::updateUseItemPanel(int item) {
    auto* panel = child<ui::Component>(view, "n181");
    // The number owned when the panel is filled sets the labels, the button and the slider's
    // range. It is not refreshed while the panel stays open, so the button's handler asks the
    // store again.
    const int owned = history->getConsumeGoodNum(item);
    const GoodAttr& row = qvData->dicItem[item];
    panel->setPage("c1", kFilled);
    ui::Object* icon = child(panel, "load");
    child(icon, "n1")->setIcon(itemPicture(item));
    child(icon, "n2")->setVisible(false);
    child(icon, "n3")->setText(std::to_string(owned));
    child(panel, "name")->setText(row.name);
    child(child(panel, "view"), "n0")->setText(row.info);
    child(panel, "n5")->setText(std::to_string(owned));
    ui::Object* use = child(panel, "btn");
    use->setText(LL("使用"));
    use->setGrayed(owned <= 0);
    use->setTouchable(owned > 0);
    ui::Object* row6 = child(panel, "n6");
    auto* slider = child<ui::Slider>(row6, "slider_gouMaiShuLiang");
    // With 7 owned the slider runs from 1 to 7 and starts at 1. With none owned it is held at 0,
    // and the button above is greyed and takes no tap.
    slider->setMax(owned);
    slider->setMin(owned > 0 ? 1 : 0);
    slider->setValue(owned > 0 ? 1 : 0);
    bindCountButtons(slider, child(row6, "btn_shuLiangJian"), child(row6, "btn_shuLiangJia"), {},
                     [this](ui::Object* button, std::function<void()> action) { onClick(button, std::move(action)); });
    onClick(use, [this, item, slider] {
        // The slider is read at the tap, not when the panel is filled. The page goes back to the
        // main one even if the number then proves too high and nothing is used.
        const int wanted = static_cast<int>(slider->getValue());
        view->setPage("c2", kMainPage);
        if (wanted < 1 || history->getConsumeGoodNum(item) < wanted) return;
        useItems(item, wanted);
    });
}

// The cultivation uses fruit with the newer rules of the general screens: each piece is spent once it is accepted.
void PeiYangViewNew::useItems(int item, int count) {
    playClickSound();
    if (!current_actor_yv) return;
    HistoryActor& general = *current_actor_yv;
    // These kinds skip GoodsUse altogether. The count goes in negated, since it is taken off the
    // store.
    if (doesNothingHere(qvData->dicItem[item].ueid)) {
        history->setConsumeGoodNum(item, -count, 0);
        return updateAllPanel();
    }
    // Tested before GoodsUse is called, so a fruit turned away here costs nothing. The ceiling is
    // looked at once for the whole count, not again for each piece.
    if (isPastCeiling(general, qvData->dicItem[item].ueid))
        return GlobalPrompt::showGlobalPrompt(
            LL("fruitinfo2"), [] {}, kToastSeconds);
    const GoodsUse::Refusal refusal =
        GoodsUse(general, ScreenGeneration::Newer, OutfitRules::generalDetails(), BookRules::cultivation())
            .useMany(item, count);
    // A refusal may carry an empty text, which is passed over without a message. The panels are
    // refreshed after a refusal too, because pieces accepted before it are already spent.
    if (refusal && !refusal->empty())
        GlobalPrompt::showGlobalPrompt(
            *refusal, [] {}, kToastSeconds);
    updateAllPanel();
}
