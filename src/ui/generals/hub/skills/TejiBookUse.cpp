/*
 * Shows one picked item with its count in the bag and uses it on the general. The screen's select
 * stores the item and calls updateUseItemPanel, which fills the panel and binds the button. A
 * click hides the panel, hands the item to GoodsUse and has loadAllPanel rebuild the books and the
 * skill rows, whether the use was accepted or refused.
 */
#include "app/Localization.h"
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "screens/classic/equipment/rules/GoodsUse.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ComformScreenController.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/skills/TejiViewNew.h"

namespace {

using hub::child;

enum UsePage { kUseHidden, kUseShown };
constexpr const char* kUse = "使用";

}  // namespace

void TejiViewNew::loadUseItemPanel() {
    useItemView = child<ui::Component>(view, "erji_shiyong");
    for (const char* part : {"name", "btn"}) child(useItemView, part);
    ui::Object* icon = child(useItemView, "load");
    for (const char* part : {"n1", "n2", "n3"}) child(icon, part);
    child(child(useItemView, "view"), "n0");
    onClick(child(useItemView, "mask"), [this] { view->setPage("c4", kUseHidden); });
}

void TejiViewNew::updateUseItemPanel() {
    const GoodAttr* item = hasSelection ? qvData->dicItem.find(selectedGood.GetGoodID()) : nullptr;
    if (!item) return;
    // The count can be 0: the reset button selects its item without looking into the bag. The
    // panel then opens with "0" and a grey button that takes no click.
    const int held = history->getConsumeGoodNum(selectedGood.GetGoodID());
    ui::Object* icon = child(useItemView, "load");
    child(icon, "n1")->setIcon("Items/" + std::to_string(item->image_id) + ".png");
    child(icon, "n2")->setVisible(false);
    child(icon, "n3")->setText(std::to_string(held));
    child(useItemView, "name")->setText(item->name);
    child(child(useItemView, "view"), "n0")->setText(item->info);

    ui::Object* use = child(useItemView, "btn");
    use->setText(LL(kUse));
    use->setGrayed(held <= 0);
    use->setTouchable(held > 0);
    // A copy for the click handler, so that it uses the item this panel was filled for, whatever
    // selectedGood holds later.
    const HistoryGood good = selectedGood;
    onClick(use, [this, good] {
        view->setPage("c4", kUseHidden);
        CLICK_THE_CONFIRM_BUTTON(good);
        loadAllPanel();
    });
}

// The rules of the hub's screens, with its own record of books. A refused book stays in the bag, and the levels that
// a learnt book lends to the weapon or the armour come only once it is learnt.
void TejiViewNew::CLICK_THE_CONFIRM_BUTTON(const HistoryGood& good) {
    if (!actor) return;
    GoodsUse use(*actor, ScreenGeneration::Newer, OutfitRules::generalDetails(), BookRules::specialSkills());
    const GoodsUse::Refusal refusal = use.useOne(good.GetGoodID());
    // A refusal without text opens no dialog, just like an accepted use.
    if (!refusal || refusal->empty()) return;
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(
        *refusal, [](ComformScreenController::EventType) {}, ComformScreenController::ONE_BUTTON);
    dialog->show(true);
}
