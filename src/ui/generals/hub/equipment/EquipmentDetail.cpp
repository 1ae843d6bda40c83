/*
 * Shows one piece of equipment in the detail panel and puts it on the general or takes it off.
 * setDetailView does the filling, whether the piece comes from the worn slot through
 * loadRightPanel or from a tap in the list of the same view. It leaves the piece in detailGood,
 * from which updateSeidinfoPanel draws the full texts of the effects. The action button calls
 * dealEquip or dealUnequip, which leave the change to Outfitter and post an event for the rest of
 * the hub, and then rebuilds the list and the panel.
 */
#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/system/FileUtils.h"
#include "screens/classic/equipment/rules/Outfitter.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/generals/details/GearRules.h"
#include "ui/generals/hub/HubEvents.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/equipment/ZhuangbeiViewNew.h"

namespace {

using hub::child;

constexpr const char* kFittings[] = {"n25", "n26", "n27", "n28"};
constexpr const char* kPositionTabs[] = {"n34", "n35", "n36", "n37"};
constexpr const char* kOpenTab = "fgui/yeqian27.png";
constexpr const char* kClosedTab = "fgui/yeqian22.png";
constexpr const char* kMissingPicture = "MissingDefaults/Items/item.png";
enum EffectsPage { kEffectsHidden, kEffectsShown };

std::string itemPath(const std::string& path) {
    // The empty path is tested first, so the file check is asked only about a real path.
    return path.empty() || !engine::FileUtils::isFileExist(path) ? kMissingPicture : path;
}

Outfitter::Slot slotOf(int kind) {
    // Kinds 1 and 2 are the weapon and the coat; every other kind falls to the assist slot, not
    // just 3.
    return kind == 1 ? Outfitter::kWeapon : kind == 2 ? Outfitter::kCoat : Outfitter::kAssist;
}

}  // namespace

void ZhuangbeiViewNew::loadRightPanel() {
    auto* panel = child<ui::Component>(view, "view_info");
    child(panel, "n3")->setTouchable(false);
    HistoryGood* worn = nullptr;
    // The pointer refers to the slot inside the general, not to a copy. An empty slot still gives
    // a pointer, and isNormalGood in setDetailView then decides whether anything is shown.
    if (equipGeneral) worn = &Outfitter(*equipGeneral, ScreenGeneration::Newer).worn(slotOf(slotKind));
    setDetailView(worn);
}

void ZhuangbeiViewNew::setDetailView(HistoryGood* good) {
    auto* panel = child<ui::Component>(view, "view_info");
    const bool shown = good && good->isNormalGood();
    child(view, "n3")->setVisible(shown);
    panel->setVisible(shown);
    // Null and empty pieces end here with the panel hidden. The fields, the handlers and
    // detailGood keep what the last shown piece gave them.
    if (!shown) return;
    const GoodAttr& row = *good->getGoodAttr();
    // A piece with a custom image takes its picture and battle value from another row of the item
    // table. If that row is missing, its own row serves. Effects and open positions come from its
    // own row in either case.
    const GoodAttr* look = good->hasCustomImage ? qvData->dicItem.find(good->imageGoodIndex) : &row;
    if (!look) look = &row;

    ui::Object* icon = child(panel, "n3");
    child(icon, "n1")->setIcon(itemPath(gear::picture(*look)));
    child(icon, "n3")->setText(good->GetRealLevel() > 0 ? std::to_string(good->GetRealLevel()) : "");
    child(panel, "n2")->setText(good->hasCustomName ? good->customName : good->GetGoodsName(1));
    ui::Object* experience = child(panel, "n5");
    experience->setVisible(good->GetGoodLevel() > 0);
    if (good->GetGoodLevel() > 0) {
        // Special and plain pieces have separate experience tables. A piece with 40 points at a
        // level that needs 100 shows "40/100"; at level 0 the line is hidden.
        const int kind = good->isSpecial() ? ModConst::kSpecialItemLevel : ModConst::kPlainItemLevel;
        experience->setText(std::to_string(good->GetGoodExp()) + "/" +
                            std::to_string(modConst->getLevelExp(kind, good->GetGoodLevel())));
    }
    child(panel, "n16")->setText(good->GetAttributeInfo());
    child(panel, "n21")->setText(LL("shuxing"));
    child(panel, "n22")->setText(good->GetEffectInfo());
    const bool battleValues = modConst->NEW_JINGYANGUO != 1;
    child(panel, "n30")->setText(LL("kangmozhi"));
    child(panel, "n30")->setVisible(battleValues);
    child(panel, "n31")->setVisible(battleValues);
    // Both a row with itype 0 and a battle value of -1 show "--", while 12 shows "+12" and 0 shows
    // "+0".
    const int worth = look->itype != 0 ? look->battle_value : -1;
    child(panel, "n31")->setText(worth == -1 ? "--" : "+" + std::to_string(worth));

    const auto fittings = good->getGoodsAccessory();
    for (int position = 0; position < 4; ++position) {
        ui::Object* fitting = child(panel, kFittings[position]);
        // Null where nothing is inlaid at this position; the picture is then hidden, but the tab
        // below is still drawn to show whether the position is open.
        const GoodAttr* piece = gear::inlaid(fittings[position]);
        fitting->setVisible(piece != nullptr);
        if (piece) fitting->setIcon(gear::picture(*piece));
        child(panel, kPositionTabs[position])->setIcon(gear::isPositionOpen(row, position) ? kOpenTab : kClosedTab);
    }

    ui::Object* area = child(panel, "n11");
    auto* effects = child<ui::List>(area, "n1");
    effects->removeChildrenToPool();
    for (const int id : row.seid)
        if (id != 0) child(effects->addItemFromPool(), "n2")->setText(qvData->dicSeid.rowOrEmpty(id).sename);
    // A piece without effects leaves no handler of an earlier piece, which may have left the store room.
    area->removeClickListener(this);
    if (effects->numChildren() > 0)
        onClick(area, [this, good] {
            detailGood = good;
            ui::Controller* page = view->getController("c5");
            if (page->getSelectedIndex() != kEffectsHidden) return page->setSelectedIndex(kEffectsHidden);
            page->setSelectedIndex(kEffectsShown);
            updateSeidinfoPanel();
        });

    ui::Object* action = child(panel, "n32");
    // Compared by address, so only the very piece in a slot counts as worn; another piece of the
    // same kind in the store room does not.
    const bool worn =
        equipGeneral && (good == &equipGeneral->weapon || good == &equipGeneral->coat || good == &equipGeneral->assist);
    // detailGood still holds the piece shown before this one, as it is reassigned only at the end.
    // After a normal piece the button offers to replace, otherwise to wear. Moving that assignment
    // up would make this test look at the new piece itself.
    action->setText(LL(worn ? "卸下" : detailGood && detailGood->isNormalGood() ? "替换" : "穿戴"));
    onClick(action, [this, good, worn] {
        playClickSound();
        view->setPage("c5", kEffectsHidden);
        if (worn) {
            dealUnequip(good);
        } else {
            dealEquip(good);
        }
        // The reload shows whatever the slot now holds, and the call after it hides the panel
        // again, so the panel ends closed after a change. The order matters: reversed, the worn
        // piece would reappear.
        loadAllPanel();
        setDetailView(nullptr);
    });
    detailGood = good;
    updateSeidinfoPanel();
}

void ZhuangbeiViewNew::loadSeidPanel() {
    updateSeidinfoPanel();
}

void ZhuangbeiViewNew::updateSeidinfoPanel() {
    // Without a piece the list keeps its rows; it is emptied only when there is something to put
    // in their place.
    if (!detailGood || !detailGood->isNormalGood()) return;
    auto* list = child<ui::List>(view, "list_seidInfo");
    list->removeChildrenToPool();
    for (const int id : detailGood->getGoodAttr()->seid) {
        // A 0 among the effect ids marks an unused place and gets no row.
        if (id == 0) continue;
        ui::Object* item = list->addItemFromPool();
        const Seid& seid = qvData->dicSeid.rowOrEmpty(id);
        child(item, "n2")->setText(seid.sename);
        child(item, "n4")->setText(seid.Info);
    }
}

// The hub's rules: the first effect that lends levels to the slot, and HP and MP of the piece's grade taken back.
void ZhuangbeiViewNew::dealEquip(HistoryGood* good) {
    // The piece must be of the type that the open slot takes, otherwise nothing is put on. The
    // event is posted in both cases.
    if (equipGeneral && good && good->GetGoodsType() == Outfitter::goodsTypeOf(slotOf(slotKind)))
        Outfitter(*equipGeneral, ScreenGeneration::Newer, OutfitRules::generalHub()).wear(good);
    hub_events::post(hub_events::kCharaEquip);
}

void ZhuangbeiViewNew::dealUnequip(HistoryGood* good) {
    // Takes off whatever the open slot holds: the piece passed in serves only for the type check
    // and is not itself handed to Outfitter.
    if (equipGeneral && good && good->GetGoodsType() == Outfitter::goodsTypeOf(slotOf(slotKind)))
        Outfitter(*equipGeneral, ScreenGeneration::Newer, OutfitRules::generalHub()).takeOff(slotOf(slotKind));
    hub_events::post(hub_events::kCharaEquip);
}
