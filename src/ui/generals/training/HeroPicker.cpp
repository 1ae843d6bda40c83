/*
 * Puts up the picker, one virtual list with the owned generals that pass the filter first and
 * those not yet joined after them, and runs the filter layers of the picker and the training view.
 * One index covers both groups, split at ownedHeroes.size(): loadSelectList draws by it and pick
 * acts on it. An owned general becomes current and gets the training view, another only shows a
 * note. The layers edit a pending copy of the filter, which takes force on confirmation and
 * refills the lists. initSelectPanel must run first, since refills and layers need its list and
 * view.
 */
#include <algorithm>
#include <stdexcept>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/training/CharactorTrainViewImpl.h"

namespace {

using hub::child;

constexpr int kPickerOrder = 100;
enum LayerPage { kLayerHidden, kLayerShown };
constexpr int kFaceSize = 290;
constexpr float kEmptyFilterSeconds = 2;
constexpr const char* kEmptyFilter = "没有获得当前势力的武将，请重新筛选！";

}  // namespace

void CharactorTrainViewImpl::initSelectPanel() {
    // The view is created from these packages, so they are loaded first; a missing one stops the
    // opening with an exception.
    for (const char* package : {"fgui/CommonUI", "fgui/PeiYangUI", "fgui/WuJiangUI"})
        if (!ui::addPackage(package)) throw std::runtime_error(std::string("The package ") + package + " is missing");
    pickerView = dynamic_cast<ui::Component*>(ui::createObject("PeiYangUI", "view_xuanJiangNewUI"));
    if (!pickerView) throw std::runtime_error("PeiYangUI has no view_xuanJiangNewUI");
    pickerList = child<ui::List>(pickerView, "n21");
    pickerRoot = ui::Root::create(mainScene(), kPickerOrder);
    pickerRoot->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    pickerRoot->present(pickerView);
    child(pickerView, "chara_background")->setIcon("MissingDefaults/Charactor/bg_1.png");
    child(pickerView, "n19")->setIcon("fgui/bg_37.png");
    onClick(child(pickerView, "btn_close"), [this] { closePicker(); });

    ownedHeroes = sortCharactor();
    otherHeroes = sortNonCharactor();
    pickerList->setItemRenderer([this](int index, ui::Object* item) { loadSelectList(index, item); });
    pickerList->setVirtual();
    // One count for both groups. The renderer is set before it because the list draws its items
    // through it.
    pickerList->setNumItems(static_cast<int>(ownedHeroes.size() + otherHeroes.size()));
    pickerList->refreshVirtualList();
    onClick(child(pickerView, "n20"), [this] {
        initSelectScreenLayer();
        pickerView->setPage("c1", kLayerShown);
    });
}

// The whole screen goes with the picker, and the menu bar shows what it had put aside.
void CharactorTrainViewImpl::closePicker() {
    // The training view may never have been opened, so each root is checked. The view pointers
    // lead into the trees removed here and are cleared afterwards.
    for (engine::Ref<ui::Root>* root : {&viewRoot, &pickerRoot}) {
        if (*root) (*root)->removeFromParentAndCleanup();
        *root = nullptr;
    }
    rootView = pickerView = nullptr;
    setNull();
    MenuBarController_yv::getInstance()->dealUIStack();
}

void CharactorTrainViewImpl::refillPicker() {
    ownedHeroes = sortCharactor();
    otherHeroes = sortNonCharactor();
    pickerList->setNumItems(static_cast<int>(ownedHeroes.size() + otherHeroes.size()));
    pickerList->refreshVirtualList();
}

// The generals of the general-info table that are shown and not in the army, whatever the filter. Those whom the stage
// makes march are in the army like the rest: the list above has them already.
std::vector<HistoryActor*> CharactorTrainViewImpl::sortNonCharactor() const {
    // Taken from the army and not from ownedHeroes: that list is filtered, and a general whom the
    // filter hides would otherwise appear as not joined.
    std::vector<int> owned;
    for (const HistoryActor* general : history->armyActors()) owned.push_back(general->actorId);
    std::vector<HistoryActor*> others;
    for (const HeroInfo& row : qvData->dicHeroInfo) {
        if (row.display == 0 || std::ranges::count(owned, row.hid) > 0) continue;
        if (HistoryActor* general = history->actor(row.hid)) others.push_back(general);
    }
    return others;
}

void CharactorTrainViewImpl::loadSelectList(int index, ui::Object* item) {
    const int ownedCount = static_cast<int>(ownedHeroes.size());
    if (index < 0 || index >= ownedCount + std::ssize(otherHeroes)) return;
    const bool owned = index < ownedCount;
    // With 3 owned and 2 others, index 2 is the last owned, index 3 is otherHeroes[0], and 5 was
    // refused above.
    HistoryActor& shown = owned ? *ownedHeroes[index] : *otherHeroes[index - ownedCount];
    const bool battleValues = modConst->OPEN_KMZ == 1;
    child(item, "n19")->setVisible(battleValues);
    child(item, "n18")->setVisible(battleValues);
    for (const char* part : {"n13", "n12", "n15"}) child(item, part)->setVisible(owned);
    ui::Object* face = child(item, "n4");
    for (const char* part : {"n17"}) child(item, part)->setVisible(!owned);
    child(face, "n16")->setVisible(!owned);
    child(item, "n5")->setText(owned ? std::to_string(shown.GetActorLv()) : "");
    if (owned) child(item, "n13")->setText(qvData->dicJob[shown.jobId].name);
    // Grey but not disabled: a tap on the face still leads to the note in pick().
    item->setGrayed(!owned);
    child(item, "n19")->setText(std::to_string(shown.getBattleValue()));
    ui::Object* loader = child(face, "n0");
    loader->setIcon(facePicture(shown.faceId));
    loader->setSize(kFaceSize, kFaceSize);
    child(item, "n14")->setText(qvData->dicHero[shown.actorId].getActorName());
    onClick(face, [this, index] { pick(index); });
}

void CharactorTrainViewImpl::pick(int index) {
    const int ownedCount = static_cast<int>(ownedHeroes.size());
    // The index was bound when the item was drawn, and the lists may have shrunk under a new
    // filter since.
    if (index < 0 || index >= ownedCount + std::ssize(otherHeroes)) return;
    if (index < ownedCount) {
        // Set before loadResource, since the training panels are filled from current_actor_yv.
        current_actor_yv = history->actor(ownedHeroes[index]->actorId);
        loadResource();
        return;
    }
    const HistoryActor* other = otherHeroes[index - ownedCount];
    ui::Object* popup = child(pickerView, "n22");
    popup->setVisible(true);
    for (const HeroInfo& row : qvData->dicHeroInfo)
        if (row.hid == other->actorId) child(popup, "n1")->setText(row.info);
    onClick(child(popup, "mask"), [popup] { popup->setVisible(false); });
    noteBack.watch(popup, [popup] { popup->setVisible(false); });
}

void CharactorTrainViewImpl::initSelectScreenLayer() {
    prepareFilterLayer(child(pickerView, "n25"), false, [this] { pickerView->setPage("c1", kLayerHidden); });
}

void CharactorTrainViewImpl::initScreenLayer() {
    prepareFilterLayer(child(rootView, "n18"), true, [this] { rootView->setPage("c3", kLayerHidden); });
}

// Both layers edit one filter, which the picker and the strip share. A filter that lists nobody is refused and the
// layer stays open.
void CharactorTrainViewImpl::prepareFilterLayer(ui::Object* layer, bool onTrainingView, std::function<void()> close) {
    // The taps below change only pending, and filter stays as it is until confirmation. The
    // handlers carry their own copy of remembered to restore it.
    pending = filter;
    const HeroFilter remembered = filter;

    auto* nations = child<ui::List>(layer, "n2");
    nations->removeChildrenToPool();
    for (int row = 0; row < qvData->dicNation.size(); ++row) {
        ui::Object* entry = nations->addItemFromPool();
        const std::string flag = "img/Nation/" + std::to_string(qvData->dicNation[row].img_id) + ".png";
        child(entry, "n0")->setIcon(flag);
        child(entry, "n1")->setIcon(flag);
        onClick(entry, [this, row] { pending.nation = row; });
    }
    // A nation beyond the entries selects nothing: with 8 entries, 7 is the last that can be
    // marked and 8 gives -1.
    nations->setSelectedIndex(pending.nation < nations->numChildren() ? pending.nation : -1);

    auto* directions = child<ui::List>(layer, "n5");
    onClick(child(directions, "highToLow"), [this] { pending.direction = HeroFilter::kHighToLow; });
    onClick(child(directions, "lowToHigh"), [this] { pending.direction = HeroFilter::kLowToHigh; });
    // The direction's value doubles as its position in the list; the keys below work the same way.
    directions->setSelectedIndex(pending.direction);

    auto* keys = child<ui::List>(layer, "n6");
    for (int key = 0; key < HeroFilter::kKeys && key < keys->numChildren(); ++key)
        onClick(keys->getChildAt<ui::Object>(key), [this, key] { pending.key = key; });
    keys->setSelectedIndex(pending.key);

    onClick(child(layer, "n9"), [this, remembered, onTrainingView, close] {
        // sortCharactor reads filter, so the new one has to be in force before the trial. When
        // nobody is listed the old filter returns, while pending keeps the player's choices for
        // another try.
        filter = pending;
        const std::vector<HistoryActor*> listed = sortCharactor();
        if (listed.empty()) {
            GlobalPrompt::showGlobalPrompt(
                kEmptyFilter, [] {}, kEmptyFilterSeconds);
            filter = remembered;
            return;
        }
        if (onTrainingView) {
            // The general shown so far may have dropped out of the list, so the first listed one
            // becomes current before the strip and the panels are redrawn.
            current_actor_yv = listed.front();
            updateScreenList();
            updateAllPanel();
        }
        // Done for both layers, as the picker still stands beneath the training view and shares
        // the filter.
        refillPicker();
        close();
    });
    const auto cancel = [this, remembered, close] {
        filter = remembered;
        close();
    };
    onClick(child(layer, "n8"), cancel);
    filterBack.watch(layer, cancel);
}
