/*
 * Shows the chosen general in the codex: name, level, standing picture, face, unit sprites and
 * proposed equipment. The selection is the pair `selectedItem` and `selectedActor`, which must
 * change together, because the info panel reads the first and the other panels read the second.
 * Whoever changes the pair then calls updateHeroDetailUI(), which redraws the whole panel from it.
 * stepGeneral() moves the pair through the list as it was last filtered.
 */
#include <array>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/ui/Ui.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/codex/IllustratedView.h"
#include "ui/codex/UnitWindows.h"
#include "ui/common/GoodDetailView.h"

namespace {

// The nodes that unit_windows::show() gets for the general's unit pictures.
constexpr const char* kUnitWindows[] = {"n17", "n18", "n19", "n20", "n21", "n22"};

constexpr const char* kLevelDigits[] = {"n3", "n4", "n5"};
constexpr int kHighestShownLevel = 999;
/// Pages of the detail panel's "c4": the standing picture, or the face and sprites without it.
enum DetailPage { kWithPicture, kWithoutPicture };
/// What "NEW_FACE" may force.
constexpr int kPictureAlways = 2, kPictureNever = 3;

ui::Component* detailPanelOf(ui::Component* mainView) {
    return ui::require<ui::Component>(mainView, "n49");
}

}  // namespace

void IllustratedView::initHeroDetailUI() {
    detailPanel = detailPanelOf(mainView);
}

void IllustratedView::updateHeroDetailUI() {
    // Any of the three may still be null, when the panel hasn't been set up or no general has been
    // chosen. The methods below use them without checking again.
    if (!detailPanel || !selectedActor || !selectedItem) return;
    updateCharactorDetailsPanel();
}

// Digits fill the loaders from the left and unused loaders are hidden: level 42 puts 4 in "n3" and
// 2 in "n4" and hides "n5". Level 305 gives 3, then 30 % 10 = 0, then 5. Outside 1 to 999 the
// whole group is hidden, as there are only three loaders.
void IllustratedView::showLevelDigits(int level) {
    ui::Object* group = ui::require(detailPanel, "n41");
    const bool shown = level >= 1 && level <= kHighestShownLevel;
    group->setVisible(shown);
    if (!shown) return;
    std::vector<int> digits;
    if (level >= 100) digits.push_back(level / 100);
    if (level >= 10) digits.push_back(level / 10 % 10);
    digits.push_back(level % 10);
    for (size_t place = 0; place < std::size(kLevelDigits); ++place) {
        auto* digit = ui::require<ui::Loader>(group, kLevelDigits[place]);
        digit->setVisible(place < digits.size());
        if (place < digits.size()) digit->setURL("Number/dengji_" + std::to_string(digits[place]) + ".png");
    }
}

void IllustratedView::updateCharactorDetailsPanel() {
    const std::string picture = "img/NewFace/" + std::to_string(faceNumber(selectedActor->faceId)) + ".png";
    ui::require(detailPanel, "chara_name")->setText(qvData->dicHero[selectedActor->actorId].getActorName());
    showLevelDigits(selectedActor->GetActorLv());

    ui::Controller* pages = detailPanel->getController("c4");
    const bool hasPicture = engine::FileUtils::isFileExist(picture);
    // Most generals have no standing picture: the loader is given none rather than asked for a file that isn't there.
    ui::require<ui::Loader>(detailPanel, "chara_stand")->setURL(hasPicture ? picture : "");
    // The two buttons work only if there is a picture to switch to. When "NEW_FACE" forces a page,
    // they are hidden, because there is nothing left to choose.
    for (const char* name : {"n4", "n26"}) {
        ui::Object* button = ui::require(detailPanel, name);
        button->setVisible(true);
        button->setGrayed(!hasPicture);
        button->setTouchable(hasPicture);
        if (modConst->NEW_FACE == kPictureAlways || modConst->NEW_FACE == kPictureNever) button->setVisible(false);
    }
    if (!hasPicture)
        pages->setSelectedIndex(kWithoutPicture);
    else
        pages->setSelectedIndex(kWithPicture);
    // The forced pages come after the choice by file, so they override it. With "NEW_FACE" at 2
    // the picture page opens even for a general whose picture file is missing.
    if (modConst->NEW_FACE == kPictureAlways) pages->setSelectedIndex(kWithPicture);
    if (modConst->NEW_FACE == kPictureNever) pages->setSelectedIndex(kWithoutPicture);

    ui::Object* previous = ui::require(detailPanel, "n11");
    ui::Object* next = ui::require(detailPanel, "n12");
    previous->setVisible(false);
    next->setVisible(false);
    bindSilentClick(previous, [this] { stepGeneral(-1); });
    bindSilentClick(next, [this] { stepGeneral(1); });

    updateCharactorPanel();
    updateInfoPanel();
}

// Everything here comes from the general's current state in `history`, so his level, job and unit
// are those of the running game and not of the codex table.
void IllustratedView::updateCharactorPanel() {
    ui::Object* panel = ui::require(detailPanel, "chara_charaPanel");
    ui::require<ui::Loader>(ui::require(panel, "n16"), "n0")->setURL(facePicture(selectedActor->faceId));
    ui::require(panel, "n25")->setText(checkedFormat(LL("dengjis"), std::to_string(selectedActor->GetActorLv())));
    ui::require(panel, "n13")->setText(qvData->dicJob[selectedActor->jobId].name);
    unit_windows::show(panel, kUnitWindows, selectedActor->unitImageId);
}

void IllustratedView::updateInfoPanel() {
    ui::Object* panel = ui::require(detailPanel, "n61");
    ui::require(panel, "n1")->setText(selectedItem->name);
    auto* proposals = ui::require<ui::List>(panel, "n6");
    proposals->removeChildrenToPool();
    // Rows go back to the pool first, so a general with fewer proposals leaves none of the
    // previous one's behind.
    for (const IllustratePropose& proposal : selectedItem->propose) {
        ui::Object* row = proposals->addItemFromPool();
        ui::require(row, "n0")->setText(proposal.info);
        int place = 0;
        // `place` moves along with the nodes, so "n1" takes goodID[0] and "n3" takes goodID[2].
        // Each proposal must therefore hold at least three ids.
        for (const char* node : {"n1", "n2", "n3"}) setEquipNode(ui::require(row, node), proposal.goodID[place++]);
    }
}

// HistoryGood works out the item and its level from the id, and the icon is looked up by that
// item. Below level 1 the label and the number are both hidden, so a reused node can't show the
// level of an earlier item.
void IllustratedView::setEquipNode(ui::Object* node, int itemId) {
    if (auto* component = dynamic_cast<ui::Component*>(node))
        if (ui::Controller* blank = component->getController("ctrl_blank")) blank->setSelectedIndex(0);
    const HistoryGood item(itemId);
    const std::string icon = "Items/" + std::to_string(qvData->dicItem[item.GetGoodID()].image_id) + ".png";
    ui::require<ui::Loader>(node, "n1")->setURL(loadMissedItemImgPath(icon));
    const bool leveled = item.GetGoodLevel() >= 1;
    ui::Object* label = ui::require(node, "n2");
    ui::Object* level = ui::require(node, "n3");
    label->setVisible(leveled);
    level->setVisible(leveled);
    if (leveled) level->setText(std::to_string(item.GetGoodLevel()));
    bindSilentClick(node, [itemId] { GoodDetailView::getInstance()->loadGoodDetailFromGood(itemId); });
}

// Finds the selected general in the filtered map and moves by `step`, wrapping at both ends. If
// the map doesn't hold him, the selection stays and the panel is only redrawn.
void IllustratedView::stepGeneral(int step) {
    const int count = static_cast<int>(sortedCharactors.size());
    for (const auto& [place, entry] : sortedCharactors) {
        if (entry->hid - 1 != selectedActor->actorId) continue;
        // Adding `count` keeps the left side of % from going negative: of 10 generals, place 0
        // with step -1 gives 9, and place 9 with step 1 gives 10 % 10 = 0. at() finds the result
        // because the keys run from 0 without gaps.
        const IllustrateItem* reached = sortedCharactors.at((place + step + count) % count);
        if (HistoryActor* general = history->actor(reached->hid - 1)) {
            selectedItem = reached;
            selectedActor = general;
        }
        // The loop must stop here. The selection has changed, so going on after a step forward
        // would match the new general at the next place and step again.
        break;
    }
    updateHeroDetailUI();
}
