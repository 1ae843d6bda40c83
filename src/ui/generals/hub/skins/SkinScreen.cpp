/*
 * Builds the skin view of the current general and keeps its list in step with two filters, the
 * type tab and the drop-down category. Opening resets the state, then wires the panels. Filter
 * changes go through refreshList: loadSkinsData gathers pointers into the skin table, and the
 * renderer, loadSkinsList, draws them by index. A tapped row becomes selectedSkin for the left
 * panel, and changeSkin puts it on a general and redraws. updateSkinsRightPanel sets the renderer,
 * so it has to run before refreshList.
 */
#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/records/GeneralRecords.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/rules/SkinChange.h"
#include "ui/generals/hub/skins/PiFuViewNew.h"

namespace {

using hub::child;

constexpr int kOrder = 120;
constexpr float kToastSeconds = 2;
constexpr int kSkinCategory = 2;
enum DropDown { kClosed, kOpen };
/// The view's "c1": the panel of all skins hidden or shown.
enum AllSkins { kAllSkinsHidden, kAllSkinsShown };
constexpr const char* kUsableTitle = "可使用";
constexpr const char* kTypeTitles[] = {"全部", "武将专属", "通用"};

// Entries of usehero count from one, which leaves 0 free to mean generic. The first entry alone
// decides: {0, 5} is generic, {5, 0} is not.
bool isGenericRow(const HeroSkin& skin) {
    return !skin.usehero.empty() && skin.usehero[0] == 0;
}

}  // namespace

PiFuViewNew* PiFuViewNew::getInstance() {
    return singleNode<PiFuViewNew>();
}

PiFuViewNew* PiFuViewNew::current() {
    return singleNodeSlot<PiFuViewNew>();
}

bool PiFuViewNew::init() {
    view = nullptr;
    skinRows.clear();
    seidCounts.clear();
    selectedSkin = nullptr;
    // loadResource draws the panels at once, so the rows and the selection have to be reset before
    // it.
    loadResource();
    return true;
}

void PiFuViewNew::loadResource() {
    openView("view_piFuUI", kOrder);
    categoryFilter = kAllSkins;
    typeFilter = kAnyType;
    initSkinsPanel();
}

void PiFuViewNew::close() {
    closeView();
    // The slot is emptied only if it holds this view, so closing an old view does not drop a newer
    // one.
    if (current() == this) singleNodeSlot<PiFuViewNew>() = nullptr;
}

void PiFuViewNew::initSkinsPanel() {
    mainPanel = child<ui::Component>(view, "n0");
    allSkinsBack.watchPages(view, view->getController("c1"), kAllSkinsHidden);
    // Closing the page must also put the button's ctrl_selectType back: a tap on the button reads
    // that controller, and one left at kOpen would make the next tap close instead of open.
    filterBack.watchPages(view, mainPanel->getController("c1"), kClosed, [this] {
        child<ui::Component>(mainPanel, "btn_shaiXuan1")->getController("ctrl_selectType")->setSelectedIndex(kClosed);
    });
    // The panel of all skins has a page controller of its own, so the view's shows it by hand.
    view->getController("c1")->bind([panel = child(view, "n5")](int page) { panel->setVisible(page == 1); });
    onClick(child(view, "n3"), [this] {
        view->setPage("c1", 1);
        updateSkinsAllInfoPanel();
    });
    child<ui::List>(view, "n4")->setSelectedIndex(kAnyType);
    updateSkinsScreenPanel();
    updateSkinsLeftPanel();
    updateSkinsRightPanel();
}

void PiFuViewNew::updateAllPanel() {
    updateSkinsLeftPanel();
    updateSkinsRightPanel();
    updateSkinsAllInfoPanel();
}

void PiFuViewNew::updateSkinsScreenPanel() {
    auto* tabs = child<ui::List>(view, "n4");
    // One number serves as tab position, title index and typeFilter value. The second bound keeps
    // to the tabs that the list really has.
    for (int type = kAnyType; type <= kGeneric && type < tabs->numChildren(); ++type) {
        ui::Object* tab = tabs->getChildAt<ui::Object>(type);
        child(tab, "title")->setText(LL(kTypeTitles[type]));
        child(tab, "title2")->setText(LL(kTypeTitles[type]));
        onClick(tab, [this, type] {
            typeFilter = type;
            refreshList();
        });
    }
}

void PiFuViewNew::refreshList() {
    loadSkinsData();
    auto* list = child<ui::List>(mainPanel, "n132");
    list->setNumItems(static_cast<int>(skinRows.size()));
    list->refreshVirtualList();
}

void PiFuViewNew::setDropDown(int page) {
    // Both controllers move together: the panel's shows the list, the button's decides what the
    // next tap does.
    mainPanel->getController("c1")->setSelectedIndex(page);
    child<ui::Component>(mainPanel, "btn_shaiXuan1")->getController("ctrl_selectType")->setSelectedIndex(page);
}

void PiFuViewNew::updateSkinsRightPanel() {
    loadSkinsData();
    auto* list = child<ui::List>(mainPanel, "n132");
    list->setVirtual();
    list->setItemRenderer([this](int index, ui::Object* item) { loadSkinsList(index, item); });
    list->setNumItems(static_cast<int>(skinRows.size()));
    list->refreshVirtualList();

    auto* dropButton = child<ui::Component>(mainPanel, "btn_shaiXuan1");
    onClick(dropButton, [this, dropButton] {
        const int page = dropButton->getController("ctrl_selectType")->getSelectedIndex();
        if (page == kClosed || page == kOpen) setDropDown(page == kClosed ? kOpen : kClosed);
    });
    auto* entries = child<ui::List>(mainPanel, "list_shaiXuan1");
    // This method runs again after a skin change; without emptying the list the entries would pile
    // up.
    entries->removeChildrenToPool();
    for (int row = 0; row < qvData->dicPeiyangclass.size(); ++row) {
        const TrainSort& category = qvData->dicPeiyangclass[row];
        if (category.type != kSkinCategory || category.display != 1) continue;
        ui::Object* entry = entries->addItemFromPool();
        entry->setText(category.name);
        onClick(entry, [this, row] {
            const TrainSort& chosen = qvData->dicPeiyangclass[row];
            // A category from 0 up indexes dicPeiyangclass in loadSkinsData, and ids count from
            // one: id 4 is kept as 3.
            chooseCategory(chosen.id - 1, chosen.name);
        });
    }
    ui::Object* usable = entries->addItemFromPool();
    usable->setText(LL(kUsableTitle));
    onClick(usable, [this] { chooseCategory(kUsableNow, LL(kUsableTitle)); });
    ui::Object* all = entries->addItemFromPool();
    all->setText(LL("quanbu"));
    onClick(all, [this] { chooseCategory(kAllSkins, LL("quanbu")); });
}

// Choosing the category in force only closes the drop-down.
void PiFuViewNew::chooseCategory(int category, const std::string& title) {
    if (category != categoryFilter) {
        child(mainPanel, "btn_shaiXuan1")->setText(title);
        categoryFilter = category;
        refreshList();
    }
    setDropDown(kClosed);
}

// A row is listed once, in table order: for the general's own entry unless only generic skins are shown, for a
// generic first entry unless only his own are.
void PiFuViewNew::loadSkinsData() {
    skinRows.clear();
    if (!current_actor_yv) return;
    // usehero numbers generals one above actorId: the general with actorId 4 is looked for as 5.
    const int own = current_actor_yv->actorId + 1;
    for (HeroSkin& skin : qvData->heroSkin) {
        // With actorId 4, a row {0, 5} passes under each type: 5 is his own entry, 0 makes it
        // generic. A row {5} fails under kGeneric, {0} fails under kExclusive, and an empty
        // usehero never passes.
        const bool admitted = std::ranges::any_of(skin.usehero, [&](int hero) {
            return (hero == own && typeFilter != kGeneric) || (isGenericRow(skin) && typeFilter != kExclusive);
        });
        if (!admitted) continue;
        if (categoryFilter >= 0 && !qvData->dicPeiyangclass[categoryFilter].skinIds.contains(skin.id)) continue;
        if (categoryFilter == kUsableNow && !skins::refreshMarks(skin)) continue;
        // The pointer leads into the table itself, so a skin keeps its address over refills and
        // selectedSkin can be compared with it.
        skinRows.push_back(&skin);
    }
}

void PiFuViewNew::loadSkinsList(int index, ui::Object* item) {
    if (index < 0 || index >= std::ssize(skinRows)) return;
    HeroSkin& skin = *skinRows[index];
    // The virtual list reuses its items, so badges left from another row are hidden before this
    // one is judged.
    for (const char* badge : {"n6", "n7"}) child(item, badge)->setVisible(false);
    if (auto* button = dynamic_cast<ui::Button*>(item)) button->setSelected(&skin == selectedSkin);
    child(item, "name")->setText(skin.name);
    const GoodAttr* goods = qvData->dicItem.find(skin.good_id);
    if (modConst->OPEN_KMZ == 1 && goods && goods->battle_value > 0 && goods->itype != 0) {
        for (const char* badge : {"n6", "n7"}) child(item, badge)->setVisible(true);
        child(item, "n7")->setText(std::to_string(goods->battle_value));
    }
    const bool usable = skins::refreshMarks(skin);
    hub::showUnitFrame(child(item, "n4"), skin.skin[0], skin.skin[1], !usable);
    item->setGrayed(!usable);
    // An unusable skin cannot be tapped, so the handler below picks only from rows drawn as
    // usable.
    item->setTouchable(usable);
    onClick(item, [this, &skin] {
        if (&skin == selectedSkin) return;
        selectedSkin = &skin;
        updateSkinsLeftPanel();
    });
}

void PiFuViewNew::changeSkin(int generalId) {
    playClickSound();
    HistoryActor* general = history->actor(generalId);
    if (!general || !selectedSkin) return;
    skins::wear(*general, *selectedSkin);
    updateAllPanel();
    GlobalPrompt::showGlobalPrompt(
        LL("xingxianggenghuanchenggong"), [] {}, kToastSeconds);
}
