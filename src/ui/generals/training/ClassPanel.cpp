/*
 * Fills the class-change tab for the current general: the classes to choose from on the right, his
 * present class beside the chosen one on the left. The list is loaded through the filter, and each
 * row is marked as it is drawn. A tap keeps the row, its images and its readiness in the
 * selectedClass members, which the left panel and changeClass then read. A change that goes
 * through ends in updateAllPanel.
 */
#include <array>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/records/JobRecords.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/HubScreen.h"
#include "ui/generals/hub/rules/ClassChange.h"
#include "ui/generals/training/CharactorTrainViewImpl.h"
#include "ui/generals/training/TrainingParts.h"

namespace {

using hub::child;

/// The three texts of each ability, for the class now and the class chosen.
constexpr std::array<std::array<const char*, 3>, 5> kCurrentTexts{{{"n13", "n14", "n15"},
                                                                   {"n16", "n17", "n18"},
                                                                   {"n19", "n20", "n21"},
                                                                   {"n22", "n23", "n24"},
                                                                   {"n25", "n26", "n27"}}};
constexpr std::array<std::array<const char*, 3>, 5> kTargetTexts{{{"n101", "n102", "n103"},
                                                                  {"n104", "n105", "n106"},
                                                                  {"n107", "n108", "n109"},
                                                                  {"n110", "n111", "n112"},
                                                                  {"n113", "n114", "n115"}}};
constexpr const char* kChangeable = "可转职";
/// The font sizes of the requirement: the item to spend, or the row's own words.
constexpr int kItemTextSize = 32, kInfoTextSize = 22;
constexpr float kToastSeconds = 2;
/// The filter categories of the class changes.
constexpr int kClassCategory = 1;

// The array order is the ability numbering that baseAbility is called with too: ability 2 reads
// job.def. The index must lie in 0 to 4.
int gradeOf(const OccupationAttr& job, int ability) {
    const std::array grades{job.atk, job.ints, job.def, job.burst, job.fortune};
    return grades[ability];
}

}  // namespace

void CharactorTrainViewImpl::initTransferPanel() {
    ui::Object* panel = child(rootView, "n6");
    child(panel, "n61")->setTouchable(false);
    child(panel, "n118")->setTouchable(false);
    updateTransferLeftPanel();
    updateTransferRightPanel();
}

// The requirements compare with the abilities as this screen shows them.
void CharactorTrainViewImpl::markClass(JobChange& row) const {
    if (!current_actor_yv) return;
    ClassChange(*current_actor_yv).mark(row, baseAbilities);
}

void CharactorTrainViewImpl::loadClassData() {
    classEntries.clear();
    if (!current_actor_yv) return;
    for (const ClassChange::Candidate& candidate : ClassChange(*current_actor_yv).candidates()) {
        JobChange& row = *candidate.row;
        // A filter from 0 up names a category, and a candidate is kept if its job is among the
        // category's classIds. A category that the table does not hold leaves the list empty.
        if (classFilter >= 0) {
            const TrainSort* category = qvData->dicPeiyangclass.find(classFilter);
            if (!category) continue;
            for (const int job : category->classIds)
                if (job == row.jobid) classEntries.push_back(candidate);
        } else if (classFilter == kOnlyReady) {
            // isOffered is asked after markClass, as the row's answer rests on its marks.
            markClass(row);
            if (row.isOffered()) classEntries.push_back(candidate);
        } else {
            // Not marked here: loadClassList marks each row when it draws it.
            classEntries.push_back(candidate);
        }
    }
}

void CharactorTrainViewImpl::updateTransferRightPanel() {
    showFilteredList(
        child<ui::Component>(rootView, "n6"), kClassCategory, kChangeable, classFilter, classDropDownBack,
        [this] {
            loadClassData();
            return static_cast<int>(classEntries.size());
        },
        [this](int index, ui::Object* item) { loadClassList(index, item); });
}

void CharactorTrainViewImpl::loadClassList(int index, ui::Object* item) {
    if (index < 0 || index >= std::ssize(classEntries) || !current_actor_yv) return;
    JobChange& row = *classEntries[index].row;
    if (auto* button = dynamic_cast<ui::Button*>(item)) button->setSelected(&row == selectedClass);
    const NumberList& images = qvData->dicJobExtraB;
    // A job beyond the image table is drawn with 0: with 40 images, job 39 reads the last and job
    // 40 falls back.
    hub::showUnitFrame(child(item, "n4"), row.jobid < images.size() ? images[row.jobid] : 0, 1);
    markClass(row);
    // A class not offered is greyed yet stays tappable, so that the left panel can show what it
    // requires.
    item->setGrayed(!row.isOffered());
    onClick(item, [this, index] {
        // The entries may have been refilled since this item was drawn, so the index is checked
        // again. A tap on the class already chosen does nothing.
        if (index >= std::ssize(classEntries) || classEntries[index].row == selectedClass) return;
        const ClassChange::Candidate& chosen = classEntries[index];
        // The readiness is taken at the tap. It is kept with the images and the row in members,
        // because classEntries is cleared at each load.
        selectedClassReady = chosen.row->isOffered();
        selectedClassImages = chosen.images;
        selectedClass = chosen.row;
        current_actor_yv->UpdataGoodEffect(1);
        updateTransferLeftPanel();
    });
}

void CharactorTrainViewImpl::fillClassAbilities(ui::Object* panel, const OccupationAttr& job,
                                                const std::array<std::array<const char*, 3>, 5>& names) {
    // Callers must have made sure of a current general; updateTransferLeftPanel returns early
    // without one.
    HistoryActor& general = *current_actor_yv;
    for (int i = 0; i < kAbilities; ++i) {
        const int own = gradeOf(job, i);
        // An override other than 0 replaces the class's grade in the calculation only. With own 3
        // and override 5, adjustAbility works with 5 while OccuAttrDisplay still receives 3 as the
        // class grade.
        const int grade = general.effects.growthGradeOverride != 0 ? general.effects.growthGradeOverride : own;
        const int base = general.baseAbility(i, true);
        // The texts start from what the labels show, so a grade that OccuAttrDisplay leaves
        // untouched keeps its old wording.
        GradeTexts texts{child(panel, names[i][0])->getText(), child(panel, names[i][1])->getText(), ""};
        OccuAttrDisplay(own, general.GetRealADJustAbility(HistoryActor::adjustAbility(grade, base)), base, texts);
        child(panel, names[i][0])->setText(texts.classGrade);
        child(panel, names[i][1])->setText(texts.grade);
        child(panel, names[i][2])->setText(texts.points);
    }
}

void CharactorTrainViewImpl::updateTransferLeftPanel() {
    if (!current_actor_yv) return;
    HistoryActor& general = *current_actor_yv;
    ui::Object* panel = child(rootView, "n6");
    child(panel, "chara_name")->setText(qvData->dicHero[general.actorId].getActorName());
    const OccupationAttr& job = qvData->dicJob[general.jobId];
    child(panel, "n60")->setText(job.name);
    hub::showUnitFrame(child(child(panel, "n61"), "n4"), general.unitImageId, 1);
    fillClassAbilities(panel, job, kCurrentTexts);

    ui::Object* change = child(panel, "n128");
    // dicJob is indexed with the chosen jobid below, so it must be in range; job 0 counts as no
    // choice.
    const bool shown = selectedClass && selectedClass->jobid != 0 && qvData->dicJob.inRange(selectedClass->jobid);
    child(panel, "n122")->setVisible(!shown);
    child(panel, "n119")->setVisible(shown);
    child(panel, "n127")->setVisible(shown);
    change->setVisible(shown);
    if (shown) {
        const OccupationAttr& target = qvData->dicJob[selectedClass->jobid];
        child(panel, "n117")->setText(selectedClass->name);
        fillClassAbilities(panel, target, kTargetTexts);
        const int image = selectedClassImages && !selectedClassImages->empty() ? (*selectedClassImages)[0] : 0;
        hub::showUnitFrame(child(child(panel, "n118"), "n4"), image, 1);
        auto* requirement = child<ui::Text>(child(panel, "n135"), "n0");
        if (selectedClassReady) {
            if (const GoodAttr* item = qvData->dicItem.find(selectedClass->good_id)) {
                requirement->setText(checkedFormat(LL("zhuanzhixuyaoxiaohaos"), item->name));
                requirement->setFontSize(kItemTextSize);
            }
        } else {
            requirement->setText(selectedClass->info);
            requirement->setFontSize(kInfoTextSize);
        }
        change->setGrayed(!selectedClassReady);
        change->setTouchable(selectedClassReady);
    }
    // Set again on each redraw, so the button acts on the general now shown. It is set even while
    // the button is hidden, and changeClass returns when no class is chosen.
    onClick(change, [this, &general] { changeClass(general); });
}

void CharactorTrainViewImpl::changeClass(HistoryActor& general) {
    playClickSound();
    if (!selectedClass) return;
    const JobChange& row = *selectedClass;
    // The row is asked afresh, since drawing the list may have marked it anew after
    // selectedClassReady was taken.
    if (!row.isOffered() || !selectedClassImages) {
        ComformScreenController* dialog = ComformScreenController::getInstance();
        dialog->setDeterminMenue(
            row.info, [](ComformScreenController::EventType) {}, ComformScreenController::ONE_BUTTON);
        dialog->show(true);
        return;
    }
    playClickSound();
    const std::string name = row.name;
    // An empty result means that the change was made. A refusal is shown as it comes, and nothing
    // is redrawn.
    if (const std::optional<std::string> refusal = ClassChange(general).change(row, *selectedClassImages)) {
        GlobalPrompt::showGlobalPrompt(
            *refusal, [] {}, kToastSeconds);
        return;
    }
    GlobalPrompt::showGlobalPrompt(
        checkedFormat(LL("szhuanzhichenggong"), name), [] {}, kToastSeconds);
    updateAllPanel();
}
