/*
 * Shows a general's open training missions and his five abilities, and lets the player spend
 * training points or take them back. updateTrainMissonPanel reads the general into the shared
 * fields baseAbilities, abilityValues and trainingPoints, draws them and binds the buttons to him.
 * spend and askReset change those fields, write the result to the general and end in
 * updateAllPanel, which reads them back from him. A change that has not reached the general before
 * that refresh is therefore lost.
 */
#include <array>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/tables/TrainingMission.h"
#include "net/AnalyticsEvent.h"
#include "platform/ui/Ui.h"
#include "screens/classic/equipment/rules/AbilityPoints.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "screens/classic/missions/MissionSystem.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/EmptyListNote.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/training/CharactorTrainViewImpl.h"

namespace {

using hub::child;

// The tables of widget names, kAbilityNames, kSetBase, classGrade and tableValues must keep the
// same order of abilities, because the loops use one index from 0 to 4 across them.
constexpr std::array<const char*, 5> kClassGrades{"n13", "n16", "n19", "n22", "n25"};
constexpr std::array<const char*, 5> kGrades{"n14", "n17", "n20", "n23", "n26"};
constexpr std::array<const char*, 5> kGradePoints{"n15", "n18", "n21", "n24", "n27"};
constexpr std::array<const char*, 5> kRows{"n39", "n42", "n45", "n48", "n51"};
constexpr std::array<const char*, 5> kAddOne{"n40", "n43", "n46", "n49", "n52"};
constexpr std::array<const char*, 5> kAddAll{"n41", "n44", "n47", "n50", "n53"};
constexpr std::array<const char*, 5> kAbilityNames{"武力", "智力", "统帅", "灵巧", "士气"};
/// The bars measure a value against these; the upper one fills only from the first's end on.
constexpr double kBarRange = 130, kUpperBarRange = 150;
/// A mission that rewards training points.
constexpr int kPointsAward = 1;
// Member pointers let askReset write the stored abilities in a loop over the same index as
// tableValues.
constexpr std::array kSetBase{&HistoryActor::SetBasepower, &HistoryActor::SetBaseIntellegence,
                              &HistoryActor::SetBaseDefence, &HistoryActor::SetBaseExplosion,
                              &HistoryActor::SetBaseFortune};

int classGrade(const OccupationAttr& job, int ability) {
    const std::array grades{job.atk, job.ints, job.def, job.burst, job.fortune};
    return grades[ability];
}

std::array<double, 5> tableValues(const ActorAttr& row) {
    return {double(row.atk), double(row.ints), double(row.def), double(row.burst), double(row.fortune)};
}

/// The training missions of a general: the general-info entry names him, among the first as many entries as the
/// mission table has generals.
const TrainingMission::MissionHero* missionsOf(const HistoryActor& general) {
    // Both callers take a null result as a general without missions.
    const TrainingMission* missions = qvData->dicMission.get();
    if (!missions) return nullptr;
    // With 40 generals in the mission table and 60 info entries, rows 0 to 39 are searched; the
    // smaller size also keeps the index inside dicHeroInfo.
    const int searched = std::min(missions->getHeroSize(), qvData->dicHeroInfo.size());
    for (int row = 0; row < searched; ++row)
        if (qvData->dicHeroInfo[row].hid == general.actorId)
            return missions->findHeroItem(qvData->dicHeroInfo[row].name.c_str());
    return missions->findHeroItem("");
}

}  // namespace

void CharactorTrainViewImpl::initTrainMissonPanel() {
    trainPanel = child<ui::Component>(rootView, "n7");
    missionList = child<ui::List>(trainPanel, "n58");
    // This filling still shows the states from before updateMissionCompletion;
    // initListFromResponse ends in updateAllPanel, which fills the list again afterwards.
    loadMissionList();
    MissionSystem::getInstance()->updateMissionCompletion();
    MissionSystem::getInstance()->notifyAll();
    updateTrainMissonPanel();
}

// The open missions, in the entry's order.
void CharactorTrainViewImpl::loadMissionList() {
    if (!missionList) return;
    missionList->removeChildrenToPool();
    const TrainingMission::MissionHero* hero = current_actor_yv ? missionsOf(*current_actor_yv) : nullptr;
    for (int index = 0; hero && index < hero->getMissonSize(); ++index) {
        // States are kept by the mission's place in the entry: 0 is open, and askReset counts 1 as
        // completed.
        if (current_actor_yv->getMissionStatus(index) != 0) continue;
        child(missionList->addItemFromPool(), "n1")->setText(hero->missions[index].info);
    }
    sayWhenEmpty(missionList, missionList->numChildren() == 0, ListGround::Dark);
}

// The click handlers bound below hold a reference to the general shown now, so a change of general
// has to pass through here before the buttons act on the new one.
void CharactorTrainViewImpl::updateTrainMissonPanel() {
    if (!trainPanel || !current_actor_yv) return;
    HistoryActor& general = *current_actor_yv;
    child(trainPanel, "chara_name")->setText(qvData->dicHero[general.actorId].getActorName());
    const OccupationAttr& job = qvData->dicJob[general.jobId];
    const int step = baseAbilityStep();
    for (int i = 0; i < kAbilities; ++i) {
        const int base = general.baseAbility(i, true);
        const int ownGrade = classGrade(job, i);
        // A non-zero override replaces the class's grade in working out the current grade, while
        // ownGrade still goes to OccuAttrDisplay as the class's own.
        const int grade = general.effects.growthGradeOverride != 0 ? general.effects.growthGradeOverride : ownGrade;
        const int current = general.GetRealADJustAbility(HistoryActor::adjustAbility(grade, base));
        // The texts start as what the labels show now, because OccuAttrDisplay leaves both grades
        // untouched when the class's grade has no row in the table.
        GradeTexts texts{child(trainPanel, kClassGrades[i])->getText(), child(trainPanel, kGrades[i])->getText(), ""};
        OccuAttrDisplay(ownGrade, current, base, texts);
        child(trainPanel, kClassGrades[i])->setText(texts.classGrade);
        child(trainPanel, kGrades[i])->setText(texts.grade);
        child(trainPanel, kGradePoints[i])->setText(texts.points);
        // Stored points times the step give the value on the panel: 40 points at a step of 2 show
        // as 80.
        baseAbilities[i] = base * step;
    }
    tableAbilities = tableValues(qvData->dicHero[general.actorId]);
    abilityValues = baseAbilities;
    for (int i = 0; i < kAbilities; ++i) {
        ui::Object* row = child(trainPanel, kRows[i]);
        const auto bar = [row](const char* name, double value, double most) {
            auto* shown = child<ui::ProgressBar>(row, name);
            shown->setMax(most);
            shown->setValue(value);
        };
        bar("n3", tableAbilities[i], kBarRange);
        bar("n2", abilityValues[i], kBarRange);
        // The upper bar takes the whole value, not the part above 130: a value of 140 sets it to
        // 140 of 150, and 129 sets it to 0.
        bar("n1", abilityValues[i] >= kBarRange ? abilityValues[i] : 0, kUpperBarRange);
        child(row, "title")->setText(std::to_string(abilityValues[i]));
    }
    trainingPoints = general.GetCurTrainingPoints();
    child(trainPanel, "n56")->setText(std::to_string(trainingPoints));
    for (int i = 0; i < kAbilities; ++i) {
        onClick(child(trainPanel, kAddOne[i]), [this, &general, i] { spend(general, i, false); });
        onClick(child(trainPanel, kAddAll[i]), [this, &general, i] { spend(general, i, true); });
    }
    onClick(child(trainPanel, "n55"), [this, &general] { askReset(general); });
}

// The points go onto the stored value, not onto the capped one that the panel shows, so none above the cap is lost.
void CharactorTrainViewImpl::SetBaseStatus(HistoryActor& general, int ability, int amount) {
    // The amount counts stored points while abilityValues holds shown units: 3 points at a step of
    // 2 raise the shown value by 6.
    abilityValues[ability] += baseAbilityStep() * amount;
    raiseBaseAbility(general, ability, amount);
}

// With no points left nothing is raised or reported, yet the general is still written and the
// panels are refreshed.
void CharactorTrainViewImpl::spend(HistoryActor& general, int ability, bool all) {
    playClickSound();
    // Taken before SetBaseStatus changes abilityValues, so that the event can carry the value from
    // both sides of the change.
    const int before = abilityValues[ability];
    if (trainingPoints > 0) {
        const int amount = all ? trainingPoints : 1;
        trainingPoints -= amount;
        SetBaseStatus(general, ability, amount);
        const int number = general.actorId + 1;
        analytics::post("hero_power_up", {{"hero_id", std::to_string(number)},
                                          {"hero_name", qvData->getNameFromHeroID(number)},
                                          {"power_type", kAbilityNames[ability]},
                                          {"power_change_num", 1},
                                          {"power_change_before", before},
                                          {"power_change_after", abilityValues[ability]}});
    }
    // The remainder must be stored before updateAllPanel runs, since updateTrainMissonPanel reads
    // the points from the general again and would bring the spent ones back.
    general.SetCurTrainingPoints(trainingPoints, 0);
    general.InitFiveBaseAbility();
    updateAllPanel();
}

// The reset gives back only the training points that completed missions awarded: other missions award effects,
// abilities or goods, whose numbers are no points.
void CharactorTrainViewImpl::askReset(HistoryActor& general) {
    playClickSound();
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(
        LL("quedingchongzhi"),
        [this, &general](ComformScreenController::EventType answer) {
            if (answer == ComformScreenController::CONFIRM) {
                // The sum starts from zero and replaces the points left, so spent and unspent ones
                // are not counted twice. Completed missions awarding 3 and 2 points, beside a
                // completed one with another award of 7, give 5. The mission states stay as they
                // are, so a second reset reaches the same total.
                int points = 0;
                if (const TrainingMission::MissionHero* hero = missionsOf(general))
                    for (int index = 0; index < hero->getMissonSize(); ++index)
                        if (general.getMissionStatus(index) == 1 && hero->missions[index].award == kPointsAward)
                            points += hero->missions[index].power;
                trainingPoints = points;
                general.SetCurTrainingPoints(points, 0);
                const std::array<double, kAbilities> table = tableValues(qvData->dicHero[general.actorId]);
                // The division undoes the step, because the setters take stored points: a table
                // value of 80 at a step of 2 is stored as 40.
                for (int i = 0; i < kAbilities; ++i) {
                    baseAbilities[i] = static_cast<int>(table[i]);
                    (general.*kSetBase[i])(baseAbilities[i] / baseAbilityStep(), 0);
                }
            }
            // This part runs after a refusal too; the general then keeps his points and the panels
            // are merely redrawn.
            general.InitFiveBaseAbility();
            updateAllPanel();
        },
        ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

// The class's grade and the general's, with the points to his next grade, from the grade table.
void CharactorTrainViewImpl::OccuAttrDisplay(int classGrade, int currentGrade, int value, GradeTexts& texts) {
    // The zero stands whenever no branch below finds a distance to a next grade.
    texts.points = "0";
    const Table<GradeType>& rows = qvData->dicGrade;
    const int count = rows.size();
    const auto rowOf = [&](int effect) {
        for (int i = 0; i < count; ++i)
            if (rows[i].effect == effect) return i;
        return -1;
    };
    // Row numbers serve as ranks from here on: rows after r count as higher grades and rows before
    // it as lower, so the table has to run from the lowest grade to the highest.
    const int r = rowOf(classGrade);
    if (r >= 0) {
        const GradeType& own = rows[r];
        texts.classGrade = texts.grade = own.display;
        // Looks for the band above up_grade that holds the value, one band per higher row. With
        // up_grade 70 and skip_grade 20, a value of 95 lies in the band from 90 to 110 (k is 1),
        // so 15 points are missing.
        const auto upwards = [&] {
            for (int k = 0; k < count - 1 - r; ++k)
                if (own.up_grade + own.skip_grade * k <= value && value < own.up_grade + own.skip_grade * (k + 1))
                    return texts.points = std::to_string(own.up_grade + own.skip_grade * (k + 1) - value), true;
            return false;
        };
        // The same search below down_grade, one band per lower row. With down_grade 50 and
        // skip_grade 20, a value of 45 lies in the band from 30 to 50 (l is 0), so 5 points are
        // missing.
        const auto downwards = [&] {
            for (int l = 0; l < r; ++l)
                if (own.down_grade - own.skip_grade * (l + 1) <= value && value < own.down_grade - own.skip_grade * l)
                    return texts.points = std::to_string(own.down_grade - own.skip_grade * l - value), true;
            return false;
        };
        // Still in the class's own grade, the distance runs to up_grade: 62 against 70 leaves 8.
        if (currentGrade == classGrade) {
            texts.points = std::to_string(own.up_grade - value);
        } else if (const int t = rowOf(currentGrade); t >= 0) {
            texts.grade = rows[t].display;
            if (value >= own.up_grade)
                upwards();
            else if (value <= own.down_grade)
                downwards();
        } else if (classGrade > currentGrade) {
            if (count > 0) texts.grade = rows[0].display;
            downwards();
        } else if (count > 0) {
            texts.grade = rows[count - 1].display;
            texts.points = "0";
        }
    }
    // The last row has no grade after it, so this overrides a distance worked out above, and it
    // holds even when the class's grade was not found.
    if (count > 0 && rows[count - 1].effect == currentGrade) texts.points = "0";
}
