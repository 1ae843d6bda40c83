/*
 * Runs the class-change screen: it lists the classes by grade, shows the requirement and growth
 * grades of the tapped one, and carries out the change. `loadClassData` filters the candidates and
 * `updateClassList` builds buttons that refer to them by index, so the second must follow the
 * first. A tap sets `selectedChange`, `selectedImages`, `canChange` and `displayedJobId`, from
 * which the middle and right panels are redrawn. Confirming passes the selection to `ClassChange`,
 * and a success refreshes the panels.
 */
#include <algorithm>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/classes/ZhuanZhiViewNew.h"

namespace {

using hub::child;

constexpr int kOrder = 120;
// Candidates of a lower grade may be in `candidates`, but they get no group in the list.
constexpr int kFirstListedGrade = 2;
constexpr float kToastSeconds = 2;
// The values are page indexes of controller "c2".
enum DropDown { kClosed, kOpen };
constexpr const char* kTakeableTitle = "可转职";

/// The right panel's rows: the table's grade, the general's, the arrow.
struct GradeRow {
    // Index into both `jobGrowthOf` and the stored abilities: 0 atk, 1 ints, 2 def, 3 burst, 4
    // fortune.
    int ability;
    const char *classGrade, *generalGrade, *arrow;
};
// The rows are matched to the view by part name, so their order here is free; the ability index is
// what must agree with the names beside it.
constexpr GradeRow kGradeRows[] = {
    {0, "n17", "n16", "n36"}, {2, "n25", "n24", "n38"}, {3, "n29", "n28", "n39"},
    {4, "n33", "n32", "n40"}, {1, "n21", "n20", "n37"},
};

/// The job's growth grade of an ability, by the ability's index.
int jobGrowthOf(const OccupationAttr& job, int ability) {
    const int grades[] = {job.atk, job.ints, job.def, job.burst, job.fortune};
    return grades[ability];
}

void select(ui::Object* button, bool selected) {
    if (auto* pressable = dynamic_cast<ui::Button*>(button)) pressable->setSelected(selected);
}

}  // namespace

ZhuanZhiViewNew* ZhuanZhiViewNew::getInstance() {
    return singleNode<ZhuanZhiViewNew>();
}

ZhuanZhiViewNew* ZhuanZhiViewNew::current() {
    return singleNodeSlot<ZhuanZhiViewNew>();
}

bool ZhuanZhiViewNew::init() {
    view = nullptr;
    loadResource();
    return true;
}

void ZhuanZhiViewNew::loadResource() {
    openView("view_zhuanZhiUI", kOrder);
    filterBack.watchPages(view, view->getController("c2"), kClosed);
    // The arrows of the grades are pictures of the older package.
    ui::addPackage("fgui/WuJiangUI");
    // The shown class, the selection and the filter are set before the panels load, since the
    // loaders read them straight away.
    displayedJobId = current_actor_yv ? current_actor_yv->jobId : 0;
    selectedChange = nullptr;
    classFilter = kAllClasses;
    loadLeftPanel();
    loadMiddlePanel();
    loadRightPanel();
    loadSkillInfoPanel();
    loadSeidInfoPanel();
}

void ZhuanZhiViewNew::close() {
    closeView();
    // The slot is cleared only if it still holds this screen, so that closing an old one can't
    // drop a newer one.
    if (current() == this) singleNodeSlot<ZhuanZhiViewNew>() = nullptr;
}

void ZhuanZhiViewNew::updateAllPanel() {
    loadClassData();
    updateClassList();
    updateMiddlePanel();
    updateClassPanel();
}

void ZhuanZhiViewNew::loadLeftPanel() {
    onClick(child(view, "btn_shaiXuan1"), [this] {
        ui::Controller* dropDown = view->getController("c2");
        // A page other than these two is left alone.
        if (dropDown->getSelectedIndex() == kClosed || dropDown->getSelectedIndex() == kOpen)
            dropDown->setSelectedIndex(dropDown->getSelectedIndex() == kClosed ? kOpen : kClosed);
    });
    auto* filters = child<ui::List>(view, "list_shaiXuan1");
    filters->removeChildrenToPool();
    for (int position = 0; position < qvData->dicPeiyangclass.size(); ++position) {
        const TrainSort& category = qvData->dicPeiyangclass[position];
        if (category.type != 1 || category.display != 1) continue;
        ui::Object* entry = filters->addItemFromPool();
        entry->setText(category.name);
        onClick(entry, [this, position] {
            const TrainSort& chosen = qvData->dicPeiyangclass[position];
            // The filter becomes a row position in `loadClassData`, so a category's id has to be
            // its position plus one: id 3 gives filter 2.
            chooseFilter(chosen.id - 1, chosen.name);
        });
    }
    ui::Object* takeable = filters->addItemFromPool();
    takeable->setText(LL(kTakeableTitle));
    onClick(takeable, [this] { chooseFilter(kTakeableNow, LL(kTakeableTitle)); });
    ui::Object* all = filters->addItemFromPool();
    all->setText(LL("quanbu"));
    onClick(all, [this] { chooseFilter(kAllClasses, LL("quanbu")); });
    // Filling the list needs no tap: the first load runs with the filter that `loadResource` has
    // set.
    loadClassData();
    updateClassList();
}

// Choosing the filter in force only closes the drop-down.
void ZhuanZhiViewNew::chooseFilter(int filter, const std::string& title) {
    if (filter != classFilter) {
        child(view, "btn_shaiXuan1")->setText(title);
        classFilter = filter;
        loadClassData();
        updateClassList();
    }
    view->getController("c2")->setSelectedIndex(kClosed);
}

void ZhuanZhiViewNew::loadClassData() {
    candidates.clear();
    // Recomputed from the rows that pass the filter, so the list stops at the highest grade still
    // present. With no general it stays 0 and no groups are built.
    maxGrade = 0;
    if (!current_actor_yv) return;
    ClassChange rules(*current_actor_yv);
    for (const ClassChange::Candidate& candidate : rules.candidates()) {
        JobChange& row = *candidate.row;
        // Zero and above is a category's row position; the two special filters are negative and
        // can't collide with one.
        if (classFilter >= 0) {
            if (!qvData->dicPeiyangclass[classFilter].classIds.contains(row.jobid)) continue;
        } else if (classFilter == kTakeableNow) {
            // The row is marked against the current general before `isOffered` is asked, here and
            // in `updateClassList`.
            rules.mark(row, snapshot);
            if (!row.isOffered()) continue;
        }
        candidates.push_back(candidate);
        maxGrade = std::max<int>(maxGrade, row.grade);
    }
}

void ZhuanZhiViewNew::updateClassList() {
    if (!current_actor_yv) return;
    ClassChange rules(*current_actor_yv);
    snapshot = rules.storedAbilities();
    auto* groups = child<ui::List>(view, "classlist");
    groups->removeChildrenToPool();
    for (int grade = kFirstListedGrade; grade <= maxGrade; ++grade) {
        ui::Object* group = groups->addItemFromPool();
        child(group, "title")->setText(std::to_string(grade) + LL("阶兵种"));
        auto* classes = child<ui::List>(group, "classlist");
        classes->removeChildrenToPool();
        for (int index = 0; index < std::ssize(candidates); ++index) {
            JobChange& row = *candidates[index].row;
            if (row.grade != grade) continue;
            ui::Object* button = classes->addItemFromPool();
            child(button, "name")->setText(qvData->dicJob[row.jobid].name);
            // The selection is recognised by the row's address, so it survives a rebuild of the
            // list for as long as the rows stay in place.
            select(button, &row == selectedChange);
            rules.mark(row, snapshot);
            button->setGrayed(!row.isOffered());
            hub::showUnitFrame(child(button, "n4"), qvData->dicJobExtraB[row.jobid], 1);
            // `index` points into `candidates` as it is now. Whenever that vector is refilled, the
            // buttons must be rebuilt too, or a tap would choose another class or run past the
            // end.
            onClick(button, [this, index, button] { onClassClick(index, button); });
        }
        // A grade without candidates between two others keeps its group in the list, hidden.
        group->setVisible(classes->numChildren() > 0);
    }
}

void ZhuanZhiViewNew::onClassClick(int candidate, ui::Object* button) {
    auto* groups = child<ui::List>(view, "classlist");
    // Each grade has its own inner list, so a single selection across all of them has to be kept
    // by hand: clear every button, then select the tapped one.
    for (int g = 0; g < groups->numChildren(); ++g) {
        auto* classes = child<ui::List>(groups->getChildAt<ui::Object>(g), "classlist");
        for (int c = 0; c < classes->numChildren(); ++c) select(classes->getChildAt<ui::Object>(c), false);
    }
    const ClassChange::Candidate& chosen = candidates[candidate];
    // Tapping the chosen class again only restores its highlight, without redrawing the panels.
    if (chosen.row != selectedChange) {
        canChange = chosen.row->isOffered();
        selectedImages = chosen.images;
        selectedChange = chosen.row;
        if (current_actor_yv) current_actor_yv->UpdataGoodEffect(1);
        displayedJobId = chosen.row->jobid;
        loadMiddlePanel();
        loadRightPanel();
    }
    select(button, true);
}

void ZhuanZhiViewNew::loadRightPanel() {
    updateClassPanel();
}

void ZhuanZhiViewNew::updateClassPanel() {
    if (!current_actor_yv) return;
    HistoryActor& general = *current_actor_yv;
    const OccupationAttr& job = qvData->dicJob[displayedJobId];
    child(view, "n86")->setText(job.info);
    ui::Object* requirement = child(view, "n11");
    // The line has three cases: empty with nothing chosen, the item to be consumed when the class
    // can be taken, and the row's own explanation when it can't.
    if (!selectedChange) {
        requirement->setText("");
    } else if (canChange) {
        const GoodAttr* item = qvData->dicItem.find(selectedChange->good_id);
        requirement->setText(item ? checkedFormat(LL("zhuanzhixuyaoxiaohaos"), item->name) : "");
    } else {
        requirement->setText(selectedChange->info);
    }
    const ClassChange::Abilities bases = ClassChange(general).storedAbilities();
    for (const GradeRow& row : kGradeRows) {
        const int classGrade = jobGrowthOf(job, row.ability);
        const int override = general.effects.growthGradeOverride;
        // A non-zero override replaces the class's grade only in working out what the general
        // reaches. With class grade 3 and override 5, the calculation starts from 5, while the
        // comparison shown is still against 3.
        const int generalGrade = general.GetRealADJustAbility(
            HistoryActor::adjustAbility(override != 0 ? override : classGrade, bases[row.ability]));
        OccuAttrDisplay(classGrade, generalGrade, child(view, row.classGrade), child(view, row.generalGrade),
                        child(view, row.arrow));
    }
    child(view, "n34")->setIcon("HitArea/" + std::to_string(job.atkid + 1) + ".png");
    ui::Object* confirm = child(view, "n70");
    // On opening, the panel describes the general's present class and nothing is selected, so
    // there is nothing to confirm.
    confirm->setVisible(selectedChange != nullptr);
    confirm->setText(LL("转职"));
    onClick(confirm, [this] { onConfirmClick(); });
}

void ZhuanZhiViewNew::onConfirmClick() {
    playClickSound();
    if (!current_actor_yv || !selectedChange || !selectedImages) return;
    const JobChange& row = *selectedChange;
    // `change` returns the text of a refusal, or nothing on success. After a refusal the selection
    // and the panels stay as they are.
    if (const std::optional<std::string> refusal = ClassChange(*current_actor_yv).change(row, *selectedImages)) {
        ComformScreenController::getInstance()->setDeterminMenue(*refusal, {}, ComformScreenController::ONE_BUTTON);
        ComformScreenController::getInstance()->show(true);
        return;
    }
    GlobalPrompt::showGlobalPrompt(
        checkedFormat(LL("szhuanzhichenggong"), row.name), [] {}, kToastSeconds);
    updateAllPanel();
}
