/*
 * Runs the two layers of the hub: the list of generals and, above it, the main view of the chosen
 * one. Opening fills the list through the filter; a tap on a face stores the general in
 * `current_actor_yv`, from which the panels draw. The first such tap builds the main view, and
 * later ones show it again and post the refresh event. Two listeners redraw the panels, so the
 * screens opened over the hub need only post an event by name. `close` takes down the listeners
 * and both roots together.
 */
#include <stdexcept>

#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"
#include "ui/generals/CharactorDetailsViewNew.h"
#include "ui/generals/hub/HubEvents.h"
#include "ui/generals/hub/HubParts.h"

namespace {

using hub::child;

// The main view's root lies above the list's, so hiding the main view uncovers the list as it was
// left.
constexpr int kSelectOrder = 100, kMainOrder = 110;
constexpr int kFaceSize = 290;
// Pages of the list view's controller "c1".
enum SelectPage { kListPage, kFilterPage };
/// The page of the main view's "c2" that shows no popup over it.
constexpr int kNoPopup = 0;

// A name that the package lacks stops here with that name in the message, before a null view can
// reach a root.
ui::Component* createView(const char* name) {
    ui::Component* view = ui::createObject("WujiangNewUI", name);
    if (!view) throw std::runtime_error(std::string("WujiangNewUI has no ") + name);
    return view;
}

// The root's own listener stops a click from going further, so a tap on this layer does not act on
// what lies under it.
ui::Root* placeView(ui::Component* view, int zOrder) {
    ui::Root* root = ui::Root::create(mainScene(), zOrder);
    root->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    root->present(view);
    return root;
}

}  // namespace

namespace hub_events {

void post(const char* name) {
    engine::EventDispatcher::getInstance()->dispatchCustomEvent(name);
}

}  // namespace hub_events

CharactorDetailsViewNew* CharactorDetailsViewNew::getInstance() {
    return singleNode<CharactorDetailsViewNew>();
}

// Reads the slot that `close` empties, so callers must be ready for null.
CharactorDetailsViewNew* CharactorDetailsViewNew::current() {
    return singleNodeSlot<CharactorDetailsViewNew>();
}

// `close` nulls both pointers as it removes the listeners, so after it there is nothing left to do
// here. The check serves a view destroyed without `close`: the listeners hold `this` and must not
// outlive it.
CharactorDetailsViewNew::~CharactorDetailsViewNew() {
    auto* events = engine::EventDispatcher::getInstance();
    for (engine::CustomListener* listener : {refreshListener, equipListener})
        if (listener) events->removeEventListener(listener);
}

// `this` serves as the tag of the handler. The panels bind their buttons anew at every redraw;
// without the removal first, one tap would run the action once for each redraw.
void CharactorDetailsViewNew::onClick(ui::Object* widget, std::function<void()> action) {
    widget->removeClickListener(this);
    widget->addClickListener([action = std::move(action)](ui::Event&) { action(); }, this);
}

bool CharactorDetailsViewNew::init() {
    selectView = mainView = nullptr;
    loadSelectResource();
    return true;
}

void CharactorDetailsViewNew::loadSelectResource() {
    if (!ui::addPackage("fgui/WujiangNewUI")) throw std::runtime_error("The package fgui/WujiangNewUI is missing");
    selectView = createView("view_xuanJiangTuJianNewUI");
    selectRoot = placeView(selectView, kSelectOrder);
    onClick(child(selectView, "btn_close"), [this] { close(); });
    child(selectView, "chara_background")->setIcon("MissingDefaults/Charactor/bg_2.png");
    child(selectView, "n14")->setIcon("fgui/bg_37.png");
    // Every opening starts from an empty filter, which `initSelectFromResponse` then uses for the
    // first listing.
    filter = {};
    BattleControler::refreshOwnDicSkinGoods();
    initSelectFromResponse();
}

void CharactorDetailsViewNew::initSelectFromResponse() {
    auto* shown = child<ui::List>(selectView, "n15");
    // The renderer is in place before `list` sets the number of items, because the cells are drawn
    // through it.
    shown->setItemRenderer([this](int index, ui::Object* item) { loadSelectList(index, item); });
    shown->setVirtual();
    list(sortCharactor(filter));
    onClick(child(selectView, "n10"), [this] {
        initSelectScreenLayer();
        selectView->setPage("c1", kFilterPage);
    });
}

// Keeps ids, not pointers; each use looks the general up again in `history` and copes with one who
// is no longer there.
void CharactorDetailsViewNew::list(const std::vector<HistoryActor*>& listed) {
    generalList.clear();
    for (const HistoryActor* general : listed) generalList.push_back(general->actorId);
    auto* shown = child<ui::List>(selectView, "n15");
    shown->setNumItems(static_cast<int>(generalList.size()));
    // Another filter can give as many generals as the last one, so the visible cells are redrawn
    // explicitly instead of relying on a changed count.
    shown->refreshVirtualList();
}

// Draws one cell. An index outside the list, or a general whom `history` no longer has, leaves the
// cell as it is.
void CharactorDetailsViewNew::loadSelectList(int index, ui::Object* item) {
    if (index < 0 || index >= std::ssize(generalList) || !history->actor(generalList[index])) return;
    HistoryActor& shown = *history->actor(generalList[index]);
    const bool battleValues = modConst->OPEN_KMZ == 1;
    child(item, "n5")->setText(std::to_string(shown.GetActorLv()));
    child(item, "n19")->setVisible(battleValues);
    child(item, "n18")->setVisible(battleValues);
    ui::Object* face = child(item, "n4");
    ui::Object* loader = child(face, "n0");
    loader->setIcon(facePicture(shown.faceId));
    loader->setSize(kFaceSize, kFaceSize);
    child(item, "n14")->setText(qvData->dicHero[shown.actorId].getActorName());
    child(item, "n19")->setText(std::to_string(shown.getBattleValue()));
    child(item, "n13")->setText(qvData->dicJob[shown.jobId].name);
    // A virtual list uses its cells again for other rows, so each drawing binds the face to the
    // row it now shows, in place of the row before.
    onClick(face, [this, index] { choose(index); });
}

// The general is stored before anything is drawn, since the panels read `current_actor_yv` and not
// an argument.
void CharactorDetailsViewNew::choose(int index) {
    if (index < 0 || index >= std::ssize(generalList) || !history->actor(generalList[index])) return;
    current_actor_yv = history->actor(generalList[index]);
    selectedIndex = index;
    // `loadResource` draws every panel itself; once the view exists, the refresh event does the
    // redrawing.
    if (!mainView) return loadResource();
    mainView->setVisible(true);
    hub_events::post(hub_events::kRefreshMain);
}

// Hands the popup the current filter and two callbacks: one lists the result, the other turns the
// view back to the list page.
void CharactorDetailsViewNew::initSelectScreenLayer() {
    filterPopup.bind(
        child<ui::Component>(selectView, "n18"), this, filter,
        [this](std::vector<HistoryActor*> listed) { list(listed); }, [this] { selectView->setPage("c1", kListPage); });
}

void CharactorDetailsViewNew::loadResource() {
    mainView = createView("view_mainUI");
    mainRoot = placeView(mainView, kMainOrder);
    child(mainView, "load_bg")->setIcon("MissingDefaults/Charactor/bg_2.png");
    // The main view is only hidden, so its widgets and listeners stay for the next choice. The
    // list is redrawn because levels may have changed meanwhile.
    onClick(child(mainView, "btn_close"), [this] {
        child<ui::List>(selectView, "n15")->refreshVirtualList();
        mainView->setVisible(false);
    });
    // Must be set before `loadPanels`, as `updateStandPanel` turns its pages.
    mainController = mainView->getController("c1");
    if (!mainController) throw std::runtime_error("view_mainUI lacks the controller c1");
    popupBack.watchPages(mainView, mainView->getController("c2"), kNoPopup);

    loadPanels();

    auto* events = engine::EventDispatcher::getInstance();
    refreshListener =
        events->addCustomEventListener(hub_events::kRefreshMain, [this](engine::EventCustom*) { onRefreshMain(); });
    equipListener =
        events->addCustomEventListener(hub_events::kCharaEquip, [this](engine::EventCustom*) { onCharaEquip(); });
}

// Redraws the panels that depend on the general's state; the masks of the popups keep the handlers
// that `loadPanels` gave them.
void CharactorDetailsViewNew::onRefreshMain() {
    if (!mainView) return;
    loadLeftPanel();
    loadCharaPanel();
    loadRightPanel();
    updateShuxingPanel();
    // The mark of the slot that the equipment screen was opened for.
    for (const char* slot : {"btn_wuqi", "btn_fangju", "btn_fuzhu"})
        child(child(mainView, slot), "n4")->setVisible(false);
}

// A change of equipment leaves the portrait alone, and also the mark of the open slot, which goes
// out with the refresh event.
void CharactorDetailsViewNew::onCharaEquip() {
    if (!mainView) return;
    loadLeftPanel();
    loadRightPanel();
    updateShuxingPanel();
}

// The listeners go before the views, so no event can reach panels that are being taken down.
void CharactorDetailsViewNew::close() {
    prompts.dismiss();
    auto* events = engine::EventDispatcher::getInstance();
    // The exchange leaves null behind, so neither a second `close` nor the destructor removes a
    // listener twice.
    for (engine::CustomListener** listener : {&refreshListener, &equipListener})
        if (*listener) events->removeEventListener(std::exchange(*listener, nullptr));
    for (engine::Ref<ui::Root>* root : {&mainRoot, &selectRoot}) {
        if (*root) (*root)->removeFromParentAndCleanup();
        *root = nullptr;
    }
    mainView = selectView = nullptr;
    // The close button's handler, which holds `this`, is still running here, so the object has to
    // last beyond this call.
    keepUntilFrameEnd();
    // The slot is emptied only while it still names this view; another one put there keeps its
    // place.
    if (current() == this) singleNodeSlot<CharactorDetailsViewNew>() = nullptr;
}
