/*
 * Builds, shows and closes the generals' screen, which has a selection page and a details page
 * above it. The selection page is built first and the details page a moment later, hidden until a
 * general is clicked. That click sets `current_actor_yv`, and from then on initListFromResponse
 * redraws the strip of generals and the open tab. Both pages read `listedGenerals`, which is
 * sorted by the one shared `filter`, so list entries keep an index and check it again when
 * clicked.
 */
#include <stdexcept>

#include "app/Localization.h"
#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"
#include "ui/generals/CharactorDetailsView.h"

namespace {

constexpr float kBuildDelay = 0.1f;
// The details page lies above the selection page, which stays in place beneath it.
constexpr int kSelectOrder = 100, kMainOrder = 110;
// The strip shows at most five entries, so it is at most 5 * 171 = 855 wide.
constexpr int kStripShown = 5, kStripEntryWidth = 171, kStripHeight = 164;
constexpr float kShownScale = 1.0f, kOtherScale = 0.8f;
constexpr int kFaceSize = 290;

// These are the indices of `typeTabList`. initListFromResponse reaches the accessory tab as
// whatever is left after the other two.
enum MainTab { kDetailsTab, kEquipmentTab, kAccessoryTab };

}  // namespace

CharactorDetailsView* CharactorDetailsView::getInstance() {
    return singleNode<CharactorDetailsView>();
}

// Gives what the slot holds at the moment, which is null once close() has emptied it.
CharactorDetailsView* CharactorDetailsView::current() {
    return singleNodeSlot<CharactorDetailsView>();
}

// The package repeats its short names in every component, so a name is looked up among the direct children only.
ui::Object* CharactorDetailsView::child(ui::Object* parent, std::string_view name) {
    ui::Object* found = parent->getChild<ui::Object>(name);
    // A missing part throws and names both the parent and the part, so callers can use the result
    // without a null test.
    if (!found) throw std::runtime_error("WuJiangUI: " + parent->getName() + " has no " + std::string(name));
    return found;
}

void CharactorDetailsView::onClick(ui::Object* widget, std::function<void()> action) {
    // Listeners are tagged with `this`, so removing that tag first makes a new action replace the
    // old one. Lists bind the same entry anew on each draw; without the removal one click would
    // run several actions.
    widget->removeClickListener(this);
    widget->addClickListener([action = std::move(action)](ui::Event&) { action(); }, this);
}

void CharactorDetailsView::markSelected(ui::Object* item, bool selected) {
    // An entry that is not a button has no selected state and is passed over.
    if (auto* button = dynamic_cast<ui::Button*>(item)) button->setSelected(selected);
}

// A general must have been chosen before this is called, as the pointer is not tested.
HistoryActor& CharactorDetailsView::general() {
    return *current_actor_yv;
}

bool CharactorDetailsView::init() {
    // Both are cleared before anything is built, because a null `mainView` is how showMainView,
    // initListFromResponse and clearSelectState know that the details page does not exist yet.
    mainView = selectView = nullptr;
    loadSelectResource();
    return true;
}

ui::Root* CharactorDetailsView::placePage(ui::Component* page, int zOrder) {
    ui::Root* root = ui::Root::create(mainScene(), zOrder);
    // Clicks that reach the root end there and travel no further up.
    root->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    root->present(page);
    return root;
}

void CharactorDetailsView::loadSelectResource() {
    // Never on a scene, yet its timers must run.
    onEnter();
    if (!ui::addPackage("fgui/WuJiangUI")) throw std::runtime_error("The package fgui/WuJiangUI is missing");
    // Until this timer has fired `mainView` is null, so the handlers of the selection page must
    // cope without the details page.
    scheduleOnce([this](float) { loadResource(); }, kBuildDelay, "loadResource");

    selectView = ui::createObject("WuJiangUI", "view_xuanJiangTuJianNewUI");
    if (!selectView) throw std::runtime_error("WuJiangUI has no view_xuanJiangTuJianNewUI");
    selectRoot = placePage(selectView, kSelectOrder);
    onClick(child(selectView, "btn_close"), [this] { close(); });
    child(selectView, "chara_background")->setIcon("MissingDefaults/Charactor/bg_1.png");
    child(selectView, "n14")->setIcon("fgui/bg_37.png");

    // Emptied before initSelectFromResponse sorts with it, so a newly opened screen starts without
    // choices carried over.
    filter = {};
    BattleControler::refreshOwnDicSkinGoods();
    initSelectFromResponse();
}

void CharactorDetailsView::initSelectFromResponse() {
    h.selectList = child<ui::List>(selectView, "n15");
    // Filled before the number of items is set, since loadSelectList reads its generals from here.
    listedGenerals = sortCharactor(filter);
    h.selectList->setItemRenderer([this](int index, ui::Object* entry) { loadSelectList(index, entry); });
    h.selectList->setVirtual();
    h.selectList->setNumItems(static_cast<int>(listedGenerals.size()));
    onClick(child(selectView, "n10"), [this] {
        initSelectScreenLayer();
        selectView->setPage("c1", 1);
    });
}

void CharactorDetailsView::loadSelectList(int index, ui::Object* entry) {
    // An entry can be asked for with an index from before the list was filtered; it is then left
    // as it is.
    if (index < 0 || index >= std::ssize(listedGenerals)) return;
    HistoryActor& shown = *listedGenerals[index];
    ui::Object* face = child(entry, "n4");
    child(entry, "n5")->setText(std::to_string(shown.GetActorLv()));
    const bool battleValues = modConst->OPEN_KMZ == 1;
    child(entry, "n19")->setVisible(battleValues);
    child(entry, "n18")->setVisible(battleValues);
    ui::Object* loader = child(face, "n0");
    loader->setIcon(facePicture(shown.faceId));
    loader->setSize(kFaceSize, kFaceSize);
    child(entry, "n14")->setText(qvData->dicHero[shown.actorId].getActorName());
    child(entry, "n19")->setText(std::to_string(shown.getBattleValue()));
    child(entry, "n13")->setText(qvData->dicJob[shown.jobId].name);

    // The click keeps the index, not the general, and looks into the list as it is at that time.
    // After a filter has cut ten entries to four, a leftover click on index 7 does nothing.
    onClick(face, [this, index] {
        if (index >= std::ssize(listedGenerals)) return;
        current_actor_yv = history->actor(listedGenerals[index]->actorId);
        currentListIndex = index;
        // The general and the index are stored at once, while the page opens after the delay;
        // showMainView then reads the stored general.
        scheduleOnce([this](float) { showMainView(); }, kBuildDelay, "loadDetail");
    });
}

void CharactorDetailsView::showMainView() {
    // A click that comes before loadResource has run ends here without an error.
    if (!mainView || !current_actor_yv) return;
    mainView->setVisible(true);
    // The tabs are set before the redraw because initListFromResponse reads the selected index.
    // The page therefore opens on its first tab, whichever one was open last.
    h.typeTabList->setSelectedIndex(kDetailsTab);
    h.detailsTabList->setSelectedIndex(0);
    initListFromResponse();
}

// Here a new choice only redraws the selection list; the shown general stays. The popup on the
// details page also changes the general.
void CharactorDetailsView::initSelectScreenLayer() {
    bindFilterPopup(
        child<ui::Component>(selectView, "n18"),
        [this] {
            h.selectList->setNumItems(static_cast<int>(listedGenerals.size()));
            h.selectList->refreshVirtualList();
        },
        [this] { selectView->setPage("c1", 0); });
}

void CharactorDetailsView::initScreenLayer() {
    bindFilterPopup(
        child<ui::Component>(mainView, "n24"),
        [this] {
            // The first general of the new list becomes the shown one before the strip and the tab
            // are drawn, since both go by `current_actor_yv`. The selection list below is
            // refreshed too, so that it matches when the details page is hidden.
            current_actor_yv = listedGenerals.front();
            h.selectList->setNumItems(static_cast<int>(listedGenerals.size()));
            h.selectList->refreshVirtualList();
            updateScreenList();
            initListFromResponse();
        },
        [this] { c.screenLayer->setSelectedIndex(0); });
}

// Both filter popups edit the same choices; each, when it opens, starts from those in force.
void CharactorDetailsView::bindFilterPopup(ui::Component* popup, std::function<void()> onApplied,
                                           std::function<void()> onClosed) {
    // The new list is stored before `onApplied` runs, because both callers' callbacks size their
    // lists by `listedGenerals`.
    filterPopup.bind(
        popup, this, filter,
        [this, onApplied = std::move(onApplied)](std::vector<HistoryActor*> listed) {
            listedGenerals = std::move(listed);
            onApplied();
        },
        std::move(onClosed));
}

// Creates the details page and looks up the parts and controllers that the tabs use later. It
// leaves the page invisible; showMainView reveals it.
void CharactorDetailsView::loadResource() {
    mainView = ui::createObject("WuJiangUI", "view_wuJiangUI");
    if (!mainView) throw std::runtime_error("WuJiangUI has no view_wuJiangUI");
    mainView->setVisible(false);
    mainRoot = placePage(mainView, kMainOrder);
    child(mainView, "chara_background")->setIcon("MissingDefaults/Charactor/bg_1.png");

    h.typeTabList = child<ui::List>(mainView, "chara_typeBtnList");
    h.typeTabList->removeListener(ui::EventType::ClickItem, this);
    h.typeTabList->addListener(
        ui::EventType::ClickItem,
        [this](ui::Event&) {
            initListFromResponse();
            clearSelectState();
        },
        this);
    // Only hides this page, after refreshing the entries below it. The close button of the
    // selection page is the one that takes the whole screen down through close().
    onClick(child(mainView, "btn_close"), [this] {
        h.selectList->refreshVirtualList();
        mainView->setVisible(false);
    });

    equipCategory = accessoryCategory = 1;
    filter.nation = 0;
    // -1 stands for nothing picked, as 0 can be a real index or id.
    selectedCandidateKey = selectedItemId = selectedAccessoryKey = -1;
    selectedIsEquipped = 0;

    h.detailsComponent = child<ui::Component>(mainView, "n21");
    h.tipComponent = child<ui::Component>(mainView, "n23");
    h.equipTab = child<ui::Component>(mainView, "n20");
    h.weaponLists = child<ui::Component>(h.equipTab, "n25");
    h.itemLists = child<ui::Component>(h.equipTab, "n26");
    h.slotPanel = child<ui::Component>(h.equipTab, "n27");
    h.accessoryTab = child<ui::Component>(mainView, "n22");
    h.accessoryListsParent = child<ui::Component>(h.accessoryTab, "n32");
    h.accessoryValueGroup = child<ui::Component>(h.accessoryTab, "n33");

    // Like child(), throws for a missing controller, so those kept in `c` can be used without a
    // test.
    const auto controller = [](ui::Component* of, const char* name) {
        ui::Controller* found = of->getController(name);
        if (!found) throw std::runtime_error(std::string("WuJiangUI lacks the controller ") + name);
        return found;
    };
    c.main1 = controller(mainView, "c1");
    c.main2 = controller(mainView, "c2");
    c.screenLayer = controller(mainView, "c3");
    c.main4 = controller(mainView, "c4");
    c.detailsTip = controller(h.detailsComponent, "c2");
    c.skillList = controller(h.detailsComponent, "c3");
    c.portrait = controller(h.detailsComponent, "c4");
    c.details5 = controller(h.detailsComponent, "c5");
    c.details6 = controller(h.detailsComponent, "c6");
    c.tip = controller(h.tipComponent, "c1");
    c.equipTab2 = controller(h.equipTab, "c2");
    c.accessory2 = controller(h.accessoryTab, "c2");
    c.weaponListsMode = controller(h.weaponLists, "c1");
    c.itemListsMode = controller(h.itemLists, "c1");
    c.accessoryLists = controller(h.accessoryListsParent, "c1");
    // Slots count from 0 and their controllers from 1: slot 0 takes c1 and slot 2 takes c3.
    for (int slot = 0; slot < 3; ++slot)
        c.slots[slot] = controller(h.slotPanel, ("c" + std::to_string(slot + 1)).c_str());

    const bool battleValues = modConst->OPEN_KMZ == 1;
    constexpr float kTall = 930, kShort = 900;
    // The two groups share their part names except for the caption, which is n32 in the slot panel
    // and n30 in the accessory group. Without battle values the caption and its two companions
    // disappear and the group shrinks from 930 to 900.
    for (ui::Component* group : {h.slotPanel, h.accessoryValueGroup}) {
        ui::Object* caption = child(group, group == h.slotPanel ? "n32" : "n30");
        caption->setText(LL("kangmozhi"));
        for (ui::Object* part : {caption, child(group, "n33"), child(group, "n31")}) part->setVisible(battleValues);
        child(group, "n0")->setHeight(battleValues ? kTall : kShort);
    }
    engine::log::info("{}", battleValues ? "OPEN_KMZ" : "OPEN_KMZ2");

    h.screenList = child<ui::List>(mainView, "chara_screenList");
    onClick(child(mainView, "chara_screenBtn"), [this] {
        initScreenLayer();
        c.screenLayer->setSelectedIndex(1);
    });

    loadCharactorDetailsPanelResource();
    loadCharactorEquipmentPanelResource();
}

// The common redraw after a change of general, tab or goods. It does nothing before the details
// page exists or a general is chosen.
void CharactorDetailsView::initListFromResponse() {
    if (!mainView || !current_actor_yv) return;
    updateScreenList();
    const int tab = h.typeTabList->getSelectedIndex();
    // A list without a selection reports -1, which counts as the details tab here.
    if (tab <= kDetailsTab)
        updateCharactorDetailsPanel();
    else if (tab == kEquipmentTab)
        updateCharactorEquipmentPanel();
    else
        updateCharactorAccessoryPanel();
}

// Forgets what was picked on all tabs and turns their detail pages back to page 0. It keeps the
// shown general, the open tab and the filter.
void CharactorDetailsView::clearSelectState() {
    if (!mainView) return;
    selectedSkillIndex = selectedCandidateKey = selectedItemId = selectedAccessoryKey = -1;
    // A selection that outlived its detail would point into a store room that has changed since.
    selectedGood = nullptr;
    selectedIsEquipped = detailShowsInlaid = 0;
    equipDetailOpen = accessoryDetailOpen = false;
    for (ui::Controller* controller : {c.tip, c.equipTab2, c.accessory2, c.main2}) controller->setSelectedIndex(0);
    for (ui::List* list :
         {h.weaponGridList, h.weaponRowList, h.itemGridList, h.itemRowList, h.accessoryList1, h.accessoryList2})
        list->setSelectedIndex(-1);
    // Each slot n has a transition "equipn" that is stopped and an "equipn_1" that is played, so
    // slot 2 uses equip2 and equip2_1. Unlike parts found by child(), a missing transition is
    // simply skipped.
    for (int slot = 1; slot <= 3; ++slot) {
        const std::string name = "equip" + std::to_string(slot);
        if (ui::Transition* settle = h.slotPanel->getTransition(name)) settle->stop();
        if (ui::Transition* settle = h.slotPanel->getTransition(name + "_1")) settle->play();
    }
}

void CharactorDetailsView::close() {
    // Stopped first, so that a pending loadResource or showMainView cannot run on pages that are
    // about to go.
    unscheduleAllCallbacks();
    prompts.dismiss();
    lifetime.reset();
    for (engine::Ref<ui::Root>* root : {&mainRoot, &selectRoot}) {
        if (*root) (*root)->removeFromParentAndCleanup();
        *root = nullptr;
    }
    mainView = selectView = nullptr;
    // Comes before the slot is emptied, because close() can be running inside the click listener
    // of its own button.
    keepUntilFrameEnd();
    // The slot is emptied only if it still holds this screen, so another one that has taken the
    // place stays.
    if (current() == this) singleNodeSlot<CharactorDetailsView>() = nullptr;
}

void CharactorDetailsView::updateScreenList() {
    listedGenerals = sortCharactor(filter);
    const int count = static_cast<int>(listedGenerals.size());
    h.screenList->setItemRenderer([this](int index, ui::Object* item) { loadScreenList(index, item); });
    // More than five generals make a strip that runs round and can be dragged. Five or fewer fit
    // at once, so the strip neither loops nor scrolls by touch.
    if (count > kStripShown)
        h.screenList->setVirtualAndLoop();
    else
        h.screenList->setVirtual();
    h.screenList->getScrollPane()->setTouchEffect(count > kStripShown);
    h.screenList->setNumItems(count);
    // The width follows the number of entries: three generals give 513, eight give the full 855.
    h.screenList->setSize(static_cast<float>(std::min(count, kStripShown) * kStripEntryWidth), kStripHeight);
    h.screenList->refreshVirtualList();

    int target = -1;
    // Scrolls to the entry two places before the shown one, which puts that one in the middle of
    // five. Index 7 gives 5. Near the start it wraps round: with eight generals, index 1 gives 7
    // and index 0 gives 6. A single general gives -1 and no scrolling.
    if (currentListIndex >= 2)
        target = currentListIndex - 2;
    else if (count > 1)
        target = currentListIndex + count - 2;
    // `currentListIndex` may date from a longer list, so a target beyond the end is dropped.
    if (target >= 0 && target < count) h.screenList->scrollToView(target, false, true);
}

void CharactorDetailsView::loadScreenList(int index, ui::Object* item) {
    if (index < 0 || index >= std::ssize(listedGenerals)) return;
    HistoryActor* shown = listedGenerals[index];
    const bool isShown = shown == current_actor_yv;
    // The shown general cannot be clicked again, and it stands out at full size beside the others
    // at 0.8.
    item->setTouchable(!isShown);
    item->setScale(isShown ? kShownScale : kOtherScale);
    // Drawing the shown general corrects the stored index after the list has been sorted or
    // filtered anew.
    if (isShown) currentListIndex = index;
    child(item, "n4")->setIcon(facePicture(shown->faceId));
    onClick(item, [this, index] {
        if (index >= std::ssize(listedGenerals)) return;
        current_actor_yv = listedGenerals[index];
        // The old picks belong to the previous general, so they are cleared before the new one is
        // drawn.
        clearSelectState();
        initListFromResponse();
        if (h.detailsTabList->getSelectedIndex() == 2) updateSkillPanel();
    });
}
