/*
 * Draws the right side of the main view: nation, suits, equipment slots and talents, with the
 * popups that explain a talent or a suit. `loadRightPanel` redraws all four for
 * `current_actor_yv`, and a tap on an entry turns the controller "c2" to its popup and fills it.
 * The item lists take their cells from a pool, so each redraw empties the list and binds every
 * cell again. The equipment, inlay and talent screens are opened from here with the current
 * general.
 */
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "state/Var.h"
#include "ui/generals/CharactorDetailsViewNew.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/SuitBonuses.h"
#include "ui/generals/hub/equipment/ZhuangbeiViewNew.h"
#include "ui/generals/hub/inlay/XiangqianViewNew.h"
#include "ui/generals/hub/skills/TejiViewNew.h"

namespace {

using hub::child;

// The panel has room for this many talents; `updateSeidPanel` leaves out the rest.
constexpr int kTalentsShown = 4;
// Pages of the main view's "c2" that this side turns to.
enum MainPopup { kNoPopup = 0, kSeidPopup = 1, kSuitPopup = 3 };

/// The slot buttons, in the order of the equipment screen's kinds (1 weapon, 2 armour, 3 assist item).
constexpr const char* kSlotButtons[] = {"btn_wuqi", "btn_fangju", "btn_fuzhu"};

std::string seidPicture(const Seid& seid) {
    return "Seid/" + std::to_string(seid.imgid) + ".png";
}

}  // namespace

void CharactorDetailsViewNew::loadRightPanel() {
    updateNationPanel();
    updateSuitPanel();
    updateEquipPanel();
    updateSeidPanel();
}

// Counts afresh from what the general wears, so a change of equipment shows at the next redraw.
// With nobody chosen the counts are empty.
void CharactorDetailsViewNew::loadSuitList() {
    suitCounts = current_actor_yv ? suits::worn(*current_actor_yv) : std::map<int, int>{};
}

void CharactorDetailsViewNew::updateSuitPanel() {
    loadSuitList();
    auto* list = child<ui::List>(mainView, "list_taozhuang");
    // The cells go back to the pool before new ones are taken, or each redraw would add the suits
    // once more.
    list->removeChildrenToPool();
    for (const auto& [id, count] : suitCounts) {
        ui::Object* item = list->addItemFromPool();
        child(item, "n0")->setIcon(seidPicture(*qvData->dicSeid.row(id)));
        child(item, "num")->setText(std::to_string(count));
        // Every suit opens the same popup, which lists for the general as a whole, so the handler
        // needs no id.
        onClick(item, [this] {
            mainView->setPage("c2", kSuitPopup);
            updateSuitListPanel();
        });
    }
}

void CharactorDetailsViewNew::updateEquipPanel() {
    if (!current_actor_yv) return;
    HistoryActor& shown = *current_actor_yv;
    // The challenges keep the scene to return to here; the hub starts it afresh.
    history->var(Var::ChallengeReturnScene) = 0;
    // The order must match `kSlotButtons`, since one index serves both.
    const HistoryGood* worn[] = {&shown.weapon, &shown.coat, &shown.assist};
    for (int slot = 0; slot < 3; ++slot) {
        ui::Object* button = child(mainView, kSlotButtons[slot]);
        ui::Object* icon = child(button, "n1");
        // The slot is blanked first, so an empty one keeps the dashes and no icon of a piece taken
        // off remains.
        icon->setVisible(false);
        child(button, "n3")->setText("---");
        if (const GoodAttr* row = worn[slot]->getGoodAttr()) {
            child(button, "n3")->setText(std::to_string(worn[slot]->GetRealLevel()));
            icon->setIcon("Items/" + std::to_string(row->image_id) + ".png");
            icon->setVisible(true);
        }
        // The handler reads the current general at the tap. It lights the slot's mark, which
        // `onRefreshMain` puts out, and passes the equipment screen a kind that counts from 1:
        // slot 0 opens kind 1, the weapon, and slot 2 opens kind 3.
        onClick(button, [button, slot] {
            child(button, "n4")->setVisible(true);
            ZhuangbeiViewNew::getInstance()->init(current_actor_yv, slot + 1);
        });
    }
    onClick(child(mainView, "btn_xiangqian"), [] { XiangqianViewNew::getInstance()->init(current_actor_yv); });
}

// The general's own list, when he has one, stands for the table's whole.
std::vector<const Seid*> CharactorDetailsViewNew::classfySkillTalent() const {
    std::vector<const Seid*> talents;
    // With `OPEN_SEID_BUTTON` at 0 the result is empty, and so the panel shows no talents.
    if (modConst->OPEN_SEID_BUTTON == 0 || !current_actor_yv) return talents;
    const HistoryActor& shown = *current_actor_yv;
    std::vector<int> ids(shown.ownSeids.begin(), shown.ownSeids.end());
    // The table's row is read only for a general without a list of his own, and only if his id
    // lies within the table.
    if (ids.empty() && shown.actorId < qvData->dicHero.size()) {
        const auto& row = qvData->dicHero[shown.actorId].seid;
        ids.assign(row.begin(), row.end());
    }
    for (const int id : ids) {
        const Seid* seid = qvData->dicSeid.row(id);
        // An id without a row, a row whose `seid` is 0 and one marked not to be displayed are
        // passed over, so they take none of the places in the panel.
        if (seid && seid->seid != 0 && seid->display != 0) talents.push_back(seid);
    }
    return talents;
}

void CharactorDetailsViewNew::updateSeidPanel() {
    auto* list = child<ui::List>(mainView, "list_texing");
    list->removeChildrenToPool();
    const std::vector<const Seid*> talents = classfySkillTalent();
    // The limit applies after the filtering: of six talents to display, the first four get a cell.
    for (size_t i = 0; i < talents.size() && i < kTalentsShown; ++i) {
        const Seid* seid = talents[i];
        ui::Object* item = list->addItemFromPool();
        child(item, "n3")->setIcon(seidPicture(*seid));
        // The handler keeps the pointer to the table's row; the vector it was read from is gone
        // when this method returns.
        onClick(item, [this, seid] { showSeidInfo(*seid); });
    }
    onClick(child(mainView, "btn_texing"), [] { TejiViewNew::getInstance()->init(current_actor_yv); });
}

// A tap on the mask around the popup turns "c2" back to the page without one; the other popups
// close the same way.
void CharactorDetailsViewNew::loadSkillInfoPanel() {
    onClick(child(child(mainView, "n112"), "mask"), [this] { mainView->setPage("c2", kNoPopup); });
}

void CharactorDetailsViewNew::loadSeidInfoPanel() {
    onClick(child(child(mainView, "n113"), "mask"), [this] { mainView->setPage("c2", kNoPopup); });
}

// One popup serves every talent, so its name, text and picture are all replaced at each tap.
void CharactorDetailsViewNew::showSeidInfo(const Seid& seid) {
    mainView->setPage("c2", kSeidPopup);
    ui::Object* popup = child(mainView, "n113");
    child(popup, "n2")->setText(seid.sename);
    child(child(popup, "n16"), "n0")->setText(seid.Info);
    child(popup, "n1")->setIcon(seidPicture(seid));
}

void CharactorDetailsViewNew::loadSuitListPanel() {
    onClick(child(child(mainView, "n114"), "mask"), [this] { mainView->setPage("c2", kNoPopup); });
    updateSuitPanel();
}

// The list is filled when the popup opens, from what is worn at that moment; with nobody chosen it
// is emptied, so no earlier general's suits remain.
void CharactorDetailsViewNew::updateSuitListPanel() {
    loadSuitList();
    auto* list = child<ui::List>(child(mainView, "n114"), "n23");
    if (current_actor_yv)
        suits::fill(list, *current_actor_yv);
    else
        list->removeChildrenToPool();
}
