/*
 * Holds the training screen's single view, its tabs and the strip of generals, and keeps the tabs
 * in step with the current general. loadResource builds the view and hands over to
 * initListFromResponse, which prepares the panels and ends in updateAllPanel, the common refresh
 * after a change. updateScreenList comes first in both, because sortCharactor may replace
 * current_actor_yv, which the panels then read. panelType decides which generals the strip lists,
 * and washFruitLocked keeps the wash tab away once set.
 */
#include <algorithm>
#include <stdexcept>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/tables/TrainingMission.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/training/CharactorTrainViewImpl.h"

namespace {

using hub::child;

constexpr int kViewOrder = 110;
enum LayerPage { kLayerHidden, kLayerShown };
/// The strip shows five faces at most, and goes round and scrolls when there are more.
constexpr int kStripFaces = 5;
// These give the strip's width: three faces make 513, five or more make 855.
constexpr float kFaceWidth = 171, kFaceHeight = 164;
constexpr float kCurrentScale = 1.0f, kOtherScale = 0.8f;
/// Where the tabs stand without the training tab.
constexpr float kTabsWithoutMissions = -100;

}  // namespace

// Creates the view if there is none, whereas current merely looks. Late replies compare themselves
// with current, so that they don't bring a closed view back.
CharactorTrainView* CharactorTrainView::getInstance() {
    if (CharactorTrainView* open = current()) return open;
    CharactorTrainViewImpl* made = std::make_unique<CharactorTrainViewImpl>().release();
    made->keepUntilFrameEnd();
    singleNodeSlot<CharactorTrainView>() = made;
    return made;
}

CharactorTrainView* CharactorTrainView::current() {
    return singleNodeSlot<CharactorTrainView>();
}

// The view is kept until the frame ends before the slot is emptied, so a method of it that is
// still running can finish.
void CharactorTrainView::setNull() {
    if (CharactorTrainView* open = current()) open->keepUntilFrameEnd();
    singleNodeSlot<CharactorTrainView>() = nullptr;
}

CharactorTrainViewImpl::~CharactorTrainViewImpl() = default;

// The old handler under this view's tag goes first, so a refresh replaces it instead of adding a
// second one, and a reused list item loses its former action.
void CharactorTrainViewImpl::onClick(ui::Object* widget, std::function<void()> action) {
    widget->removeClickListener(this);
    widget->addClickListener([action = std::move(action)](ui::Event&) { action(); }, this);
}

bool CharactorTrainViewImpl::init() {
    panelType = kMissionsTab;
    washFruitLocked = false;
    initSelectPanel();
    return true;
}

void CharactorTrainViewImpl::show(bool visible) {
    if (rootView) rootView->setVisible(visible);
}

void CharactorTrainViewImpl::loadResource() {
    rootView = dynamic_cast<ui::Component*>(ui::createObject("PeiYangUI", "view_peiYangUI"));
    if (!rootView) throw std::runtime_error("PeiYangUI has no view_peiYangUI");
    // An earlier pick's view goes; the picker stays beneath.
    if (viewRoot) viewRoot->removeFromParentAndCleanup();
    viewRoot = ui::Root::create(mainScene(), kViewOrder);
    // Stops clicks here, so they don't travel on to what lies beneath the view.
    viewRoot->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    viewRoot->present(rootView);
    child(rootView, "chara_background")->setIcon("MissingDefaults/Charactor/bg_1.png");

    typeBtnList = child<ui::List>(rootView, "chara_typeBtnList");
    // Without a mission table the answer stays true, the same as for a table in which no general
    // has missions.
    noTrainMissions = true;
    if (const TrainingMission* missions = qvData->dicMission.get())
        noTrainMissions =
            std::ranges::none_of(missions->heroes, [](const auto& hero) { return hero.getMissonSize() > 0; });
    if (noTrainMissions) {
        // The missions tab is hidden rather than removed, because switchTab takes a tab's place in
        // the list as its panelType, and a removal would shift the others.
        typeBtnList->getChildAt<ui::Object>(kMissionsTab)->setVisible(false);
        typeBtnList->setSelectedIndex(kClassTab);
        typeBtnList->setPositionY(kTabsWithoutMissions);
        panelType = kClassTab;
    }
    // The count is checked first because the wash tab may already be gone.
    if ((washFruitLocked || modConst->OPEN_XIGUO != 1) && typeBtnList->numChildren() > kWashTab)
        typeBtnList->removeChildToPool(typeBtnList->getChildAt<ui::Object>(kWashTab));
    typeBtnList->removeListener(ui::EventType::ClickItem, this);
    typeBtnList->addListener(
        ui::EventType::ClickItem, [this](ui::Event& event) { switchTab(typeBtnList->getChildIndex(event.item)); },
        this);
    onClick(child(rootView, "btn_close"), [this] { closeTrainingView(); });
    classFilter = skinFilter = kEveryOne;
    // The wash panel has to be found before initListFromResponse, whose refresh may ask for the
    // wash terms and draw on that panel.
    initWashFruitPanel();
    initListFromResponse();
}

void CharactorTrainViewImpl::initListFromResponse() {
    updateScreenList();
    initTrainMissonPanel();
    initTransferPanel();
    initSkinsPanel();
    updateAllPanel();
}

void CharactorTrainViewImpl::updateAllPanel() {
    if (!rootView) return;
    // Both choices belonged to the state before the refresh, so they are dropped before the class
    // and skin panels are drawn.
    selectedClass = nullptr;
    selectedSkin = nullptr;
    updateScreenList();
    loadMissionList();
    // A general with open missions locks the wash tab. The lock isn't lifted when another general
    // is picked; init is what clears it.
    if (missionList && missionList->numChildren() > 0) washFruitLocked = true;
    updateTrainMissonPanel();
    updateTransferLeftPanel();
    updateTransferRightPanel();
    updateSkinsLeftPanel();
    updateSkinsRightPanel();
    if (!washFruitLocked && modConst->OPEN_XIGUO == 1)
        loadWashFruitConfig();
    else
        removeWashTab();
}

// The strip of the wash-fruit tab lists the generals that can wash, the others the army.
void CharactorTrainViewImpl::switchTab(int index) {
    if (index < 0 || index == panelType) return;
    // Worked out while panelType still names the tab being left. Going from skins to wash or back
    // rebuilds the strip; going from missions to skins does not.
    const bool strip = index == kWashTab || panelType == kWashTab;
    panelType = index;
    if (strip) updateScreenList();
}

void CharactorTrainViewImpl::closeTrainingView() {
    rootView->setVisible(false);
    panelType = kMissionsTab;
    refillPicker();
}

void CharactorTrainViewImpl::updateScreenList() {
    screenList = child<ui::List>(rootView, "chara_screenList");
    ownedHeroes = sortCharactor();
    const int count = static_cast<int>(ownedHeroes.size());
    // The renderer is set before the number of items, so that the list has it when it draws.
    screenList->setItemRenderer([this](int index, ui::Object* item) { loadScreenList(index, item); });
    const bool loops = count > kStripFaces;
    if (loops)
        screenList->setVirtualAndLoop();
    else
        screenList->setVirtual();
    screenList->getScrollPane()->setTouchEffect(loops);
    screenList->setNumItems(count);
    screenList->setSize(static_cast<float>(std::min(count, kStripFaces)) * kFaceWidth, kFaceHeight);
    screenList->refreshVirtualList();
    // Two faces stand before the current general's.
    if (selectedHeroIndex < count) {
        if (selectedHeroIndex > 1)
            screenList->scrollToView(selectedHeroIndex - 2);
        else if (selectedHeroIndex + count > 1)
            screenList->scrollToView(selectedHeroIndex + count - 2);
    }
    onClick(child(rootView, "chara_screenBtn"), [this] {
        initScreenLayer();
        rootView->setPage("c3", kLayerShown);
    });
}

void CharactorTrainViewImpl::loadScreenList(int index, ui::Object* item) {
    if (index < 0 || index >= std::ssize(ownedHeroes)) return;
    HistoryActor* shown = ownedHeroes[index];
    child(item, "n4")->setIcon(facePicture(shown->faceId));
    const bool isCurrent = shown == current_actor_yv;
    item->setTouchable(!isCurrent);
    item->setScale(isCurrent ? kCurrentScale : kOtherScale);
    if (isCurrent) selectedHeroIndex = index;
    // The handler keeps the id and looks the general up when tapped, so it doesn't hold on to a
    // pointer that may have gone stale.
    const int number = shown->actorId;
    onClick(item, [this, number] {
        current_actor_yv = history->actor(number);
        updateAllPanel();
    });
}

std::vector<HistoryActor*> CharactorTrainViewImpl::sortCharactor() {
    std::vector<HistoryActor*> source;
    if (panelType == kWashTab) {
        // The list is read up to its first null entry.
        for (HistoryActor* general : washFruitHeroes) {
            if (!general) break;
            source.push_back(general);
        }
    } else {
        source = history->armyActors();
    }
    // Works on a copy, so the player's filter keeps its own setting for ties.
    HeroFilter older = filter;
    older.tiesFollowKey = true;
    std::vector<HistoryActor*> listed = ::sortCharactor(older, source);
    // Rebuilt with each sorting; loadWashFruitConfig uses it to drop terms for generals who aren't
    // listed.
    listedHeroIds.clear();
    for (const HistoryActor* general : listed) listedHeroIds[general->actorId] = general->actorId;
    // A current general who is left out gives way to the first listed one in the source's order, not the sorted one.
    // He is looked for by address: after a load the pointer may name a general of the game that was, and must not be
    // read.
    if (!listed.empty() && std::ranges::find(listed, current_actor_yv) == listed.end())
        current_actor_yv = *std::ranges::find_if(
            source, [&](const HistoryActor* general) { return listedHeroIds.contains(general->actorId); });
    return listed;
}
