/*
 * Runs the ability part of the cultivation screen: it shows the general's five base abilities with
 * their growth grades, spends training points on them and resets them. Two panels show the same
 * abilities, the second through parts whose names end in "2". `showGradesAndValues` and
 * `readAbilities` refill the shared arrays from the general, and the panels then draw from them.
 * Spending and resetting write to the general first and redraw afterwards. The five abilities go
 * by one index, 0 to 4, in every table and helper here.
 */
#include <cmath>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "screens/classic/equipment/rules/AbilityPoints.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/ScreenTools.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/cultivation/Cultivation.h"
#include "ui/generals/hub/cultivation/PeiYangViewNew.h"

namespace {

using hub::child;

constexpr int kOrder = 120;
/// The names of the five abilities, and the stems of their parts.
constexpr const char* kNames[] = {"武力", "智力", "统帅", "灵巧", "士气"};
// Stems are joined with "num", "bar", "add", "all" or "max" and the panel's suffix, so index 0
// gives "gongjinum" in the first panel and "gongjinum2" in the second.
constexpr const char* kStems[] = {"gongji", "jingshen", "fangyu", "minjie", "baoji"};
constexpr const char* kValueParts[] = {"gongnum", "jingnum", "fangnum", "minnnum", "shinum"};
enum Spend { kOnePoint = 1, kAllPoints = 2 };

// Shown units for one stored point. In half mode a stored 40 appears as 80.
int shownUnits() {
    return modConst->IS_HALF_BASEABILITY != 0 ? 2 : 1;
}

// The order of the array is the ability index; changing it would pair a grade with another
// ability's parts.
int jobGrowthOf(const OccupationAttr& job, int ability) {
    const int grades[] = {job.atk, job.ints, job.def, job.burst, job.fortune};
    return grades[ability];
}

int startValueOf(const ActorAttr& row, int ability) {
    const int values[] = {row.atk, row.ints, row.def, row.burst, row.fortune};
    return values[ability];
}

/// Sets or adds to one of the five stored bases, as `HistoryActor`'s setters do. (A table of member pointers read
/// the same, but the undefined-behaviour checker took the pointers' bytes for an index out of its bounds.)
void setBase(HistoryActor& general, int ability, int value, int delta) {
    switch (ability) {
        case 0: return general.SetBasepower(value, delta);
        case 1: return general.SetBaseIntellegence(value, delta);
        case 2: return general.SetBaseDefence(value, delta);
        case 3: return general.SetBaseExplosion(value, delta);
        case 4: return general.SetBaseFortune(value, delta);
        default: return;
    }
}

// Both arrays of this kind are filled by calling all five getters, and one result is then picked
// by index.
int baseOf(const HistoryActor& general, int ability, bool capped) {
    const int values[] = {general.GetBasePower(capped), general.GetBaseIntellegence(capped),
                          general.GetBaseDefence(capped), general.GetBaseExplosion(capped),
                          general.GetBaseFortune(capped)};
    return values[ability];
}

int currentOf(const HistoryActor& general, int ability) {
    const int values[] = {general.GetCurPower(false), general.GetCurIntellegence(false), general.GetCurDefence(false),
                          general.GetCurExplosion(false), general.GetCurFortune(false)};
    return values[ability];
}

int buffedValueOf(HistoryActor& general, int ability) {
    switch (ability) {
        case 0: return general.getAttackValue();
        case 1: return general.getIntellegenceValue();
        case 2: return general.getDefenceValue();
        case 3: return general.getAgileValue();
        default: return general.getLuckyValue();
    }
}

/// The points that a stored base value needs to reach the next grade, walking from the class's own grade by its steps.
/// The text names the grade that the general has reached.
int pointsToNextGrade(int classGrade, int shownGrade, int base, ui::Object* gradeText) {
    const auto& grades = qvData->dicGrade;
    const int count = grades.size();
    // Position of the class's own grade in the table. It also tells how many grades lie below
    // (`own`) and above (`count - own - 1`), which bounds the walks.
    int own = -1;
    for (int row = 0; row < count && own < 0; ++row)
        if (grades[row].effect == classGrade) own = row;
    // A class grade that is not in the table gives no distance and leaves the text alone.
    if (own < 0) return 0;
    gradeText->setText(grades[own].display);
    const GradeType& from = grades[own];
    const int up = from.up_grade, down = from.down_grade, skip = from.skip_grade;
    // Finds the band below the own grade that holds `base` and returns the distance to its upper
    // edge. With `down` 30 and `skip` 10 the bands are 20 to 29, then 10 to 19, so base 24 gives
    // 30 - 24 = 6. A base equal to `down`, or below the last band, fits none and gives 0.
    const auto walkDown = [&] {
        for (int a = 0; a < own; ++a)
            if (down - skip * (a + 1) <= base && base < down - skip * a) return down - skip * a - base;
        return 0;
    };
    int points = 0;
    if (shownGrade == classGrade) {
        // Still at the class's own grade: with `up` 50 and base 42, 8 points are left.
        points = up - base;
    } else if (const GradeType* reached =
                   grades.findIf([=](const GradeType& grade) { return grade.effect == shownGrade; })) {
        gradeText->setText(reached->display);
        if (base >= up) {
            // The same walk upwards, where a band includes its lower edge. With `up` 50 and `skip`
            // 10, base 63 falls in 60 to 69 at u = 1 and needs 70 - 63 = 7.
            for (int u = 0; u < count - own - 1; ++u)
                if (up + skip * u <= base && base < up + skip * (u + 1)) {
                    points = up + skip * (u + 1) - base;
                    break;
                }
        } else if (base <= down) {
            points = walkDown();
        }
    } else if (shownGrade < classGrade) {
        gradeText->setText(grades[0].display);
        points = walkDown();
    } else {
        gradeText->setText(grades[count - 1].display);
    }
    // At the table's last grade there is no next one, whatever the walk found.
    return count > 0 && grades[count - 1].effect == shownGrade ? 0 : points;
}

}  // namespace

namespace cultivation {

const TrainingMission::MissionHero* missionEntryOf(const HistoryActor& general) {
    const TrainingMission* table = qvData->dicMission.get();
    if (!table) return nullptr;
    std::string name;
    // The two tables can differ in length, so the search stops at the shorter. It doesn't break on
    // a match, so with duplicate ids the last row's name counts.
    for (int row = 0; row < std::min(table->getHeroSize(), qvData->dicHeroInfo.size()); ++row)
        if (qvData->dicHeroInfo[row].hid == general.actorId) name = qvData->dicHeroInfo[row].name;
    // The hero-info table gives the name and the mission table is searched by it; an id without a
    // name ends in null.
    return name.empty() ? nullptr : table->findHeroItem(name.c_str());
}

}  // namespace cultivation

PeiYangViewNew* PeiYangViewNew::getInstance() {
    return singleNode<PeiYangViewNew>();
}

PeiYangViewNew* PeiYangViewNew::current() {
    return singleNodeSlot<PeiYangViewNew>();
}

bool PeiYangViewNew::init() {
    view = nullptr;
    loadResource();
    return true;
}

void PeiYangViewNew::loadResource() {
    openView("view_peiYangUI", kOrder);
    child(view, "n3")->setVisible(modConst->NEW_WUJIANG_PEIYANG_CHIGUO == 1);
    loadLeftPanel();
    loadRightPanel();
    loadRightPanelNew();
    initWashFruitPanel();
    loadUseItemPanel();
}

void PeiYangViewNew::close() {
    closeView();
    lifetime.reset();
    if (current() == this) singleNodeSlot<PeiYangViewNew>() = nullptr;
}

void PeiYangViewNew::updateAllPanel() {
    // Lets a refresh arrive while no view is open.
    if (!view) return;
    updateTaskPanel();
    if (modConst->NEW_PEIYANG_MISSION == 1) updateNewTaskPanel();
    updateItemPanel();
    updateCharaPanel();
    updateCharaPanelNew();
}

void PeiYangViewNew::loadRightPanel() {
    child(view, "btn_chongzhi")->setVisible(modConst->OPEN_RESET_BUTTON != 0);
    updateCharaPanel();
}

void PeiYangViewNew::loadRightPanelNew() {
    child(view, "btn_xiguo")->setVisible(modConst->OPEN_XIGUO != 0);
    updateCharaPanelNew();
}

// The caller must have checked `current_actor_yv`, as both panel updates do.
void PeiYangViewNew::readAbilities() {
    HistoryActor& general = *current_actor_yv;
    const ActorAttr& row = qvData->dicHero[general.actorId];
    for (int ability = 0; ability < 5; ++ability) {
        // The base values are held in shown units, while `baseTable` and `curValues` are taken as
        // they come.
        baseValues[ability] = baseOf(general, ability, true) * shownUnits();
        baseTable[ability] = startValueOf(row, ability);
        baseUncapped[ability] = baseOf(general, ability, false) * shownUnits();
        curValues[ability] = currentOf(general, ability);
    }
}

// Both panels show the grade that each base value has earned, the general's HP and MP and his five values.
void PeiYangViewNew::showGradesAndValues(const char* suffix) {
    HistoryActor& general = *current_actor_yv;
    const OccupationAttr& job = qvData->dicJob[general.jobId];
    const int override = general.effects.growthGradeOverride;
    for (int ability = 0; ability < 5; ++ability) {
        // `base` stays in stored units here, because the grade calculation and the table's steps
        // work on the stored value.
        const int classGrade = jobGrowthOf(job, ability), base = baseOf(general, ability, true);
        const int shownGrade =
            general.GetRealADJustAbility(HistoryActor::adjustAbility(override != 0 ? override : classGrade, base));
        // One call does two jobs: it writes the grade's name into the panel and returns the points
        // missing to the next grade.
        gradeRoom[ability] =
            pointsToNextGrade(classGrade, shownGrade, base, child(view, std::string(kStems[ability]) + "num" + suffix));
        child(view, std::string(kStems[ability]) + suffix)->setText(LL(kNames[ability]));
        child(view, std::string(kValueParts[ability]) + suffix)
            ->setText(std::to_string(buffedValueOf(general, ability)));
    }
    child(view, std::string("xuenum") + suffix)->setText(std::to_string(general.GetCurHp()));
    child(view, std::string("lannum") + suffix)->setText(std::to_string(general.GetCurMp()));
}

void PeiYangViewNew::updateCharaPanel() {
    if (!current_actor_yv) return;
    HistoryActor& general = *current_actor_yv;
    // Must come before the bars are set, since it fills `gradeRoom`, just as `readAbilities` fills
    // `baseValues`. With a base value of 42 and room of 8 the bar stands at 42 of 50; without room
    // it is full.
    showGradesAndValues("");
    readAbilities();
    for (int ability = 0; ability < 5; ++ability) {
        const std::string stem = kStems[ability];
        auto* bar = child<ui::ProgressBar>(view, stem + "bar");
        bar->setValue(static_cast<float>(baseValues[ability]));
        bar->setMax(static_cast<float>(baseValues[ability] + gradeRoom[ability]));
        onClick(child(view, stem + "add"), [this, ability] { spendPoints(ability, false); });
        onClick(child(view, stem + "all"), [this, ability] { spendPoints(ability, true); });
    }
    // The general holds the true number; `restPoints` is a working copy, read again at each
    // update.
    restPoints = general.GetCurTrainingPoints();
    child(view, "rest_point")->setText(std::to_string(restPoints));
    onClick(child(view, "btn_chongzhi"), [this] {
        playClickSound();
        using Dialog = ComformScreenController;
        Dialog::getInstance()->setDeterminMenue(LL("quedingchongzhi"), lifetime.guard([this](Dialog::EventType answer) {
            if (answer == Dialog::CONFIRM) resetPoints();
            // Runs for either answer; only the reset itself depends on the confirmation.
            if (current_actor_yv) current_actor_yv->InitFiveBaseAbility();
            updateCharaPanel();
        }),
                                                Dialog::TWO_BUTTONS);
        Dialog::getInstance()->show(true);
    });
}

void PeiYangViewNew::updateCharaPanelNew() {
    if (!current_actor_yv) return;
    HistoryActor& general = *current_actor_yv;
    showGradesAndValues("2");
    readAbilities();
    for (int ability = 0; ability < 5; ++ability) {
        const std::string stem = kStems[ability];
        // This getter counts the abilities from 1, unlike the index used here.
        const int most = general.GetMaxExtraAbility(ability + 1, true);
        auto* bar = child<ui::ProgressBar>(view, stem + "bar2");
        bar->setValue(static_cast<float>(baseValues[ability]));
        bar->setMax(static_cast<float>(most));
        child(view, stem + "max2")->setText(std::to_string(most));
    }
    onClick(child(view, "btn_xiguo"), [this] {
        playClickSound();
        // Until the terms of the wash have been read, a tap only asks for them and the page does
        // not open.
        if (!washTermsRead) return loadWashFruitConfig(true);
        view->setPage("c2", kWashPage);
        updateWashFruitLeftPanel();
        updateWashFruitRightPanel();
    });
}

// A point adds one to the stored base, which the screen shows doubled where half is stored.
void PeiYangViewNew::SetBaseStatus(int index, int kind) {
    if (index < 0 || index >= 5 || !current_actor_yv) return;
    // Spending everything takes its amount from `restPoints`, so the caller may set that to zero
    // only after this call. With 5 points in half mode the shown value rises by 10 and the stored
    // one by 5.
    const int step = kind == kAllPoints ? restPoints : 1;
    baseValues[index] += shownUnits() * step;
    // A value of -1 goes with a step to add; `resetPoints` passes a value with step 0 to set it.
    setBase(*current_actor_yv, index, -1, step);
}

void PeiYangViewNew::spendPoints(int index, bool all) {
    playClickSound();
    if (!current_actor_yv) return;
    HistoryActor& general = *current_actor_yv;
    // Taken before the points are spent, because `SetBaseStatus` changes the array that the event
    // reports from.
    const int before = baseValues[index];
    if (restPoints > 0) {
        if (!all) --restPoints;
        SetBaseStatus(index, all ? kAllPoints : kOnePoint);
        if (all) restPoints = 0;
        // The event and the name lookup use hero ids that are one higher than `actorId`.
        const int hero = general.actorId + 1;
        analytics::post("hero_power_up", {{"hero_id", std::to_string(hero)},
                                          {"hero_name", qvData->getNameFromHeroID(hero)},
                                          {"power_type", kNames[index]},
                                          {"power_change_num", 1},
                                          {"power_change_before", before},
                                          {"power_change_after", baseValues[index]}});
    }
    // Written back on every tap; with no points left it stores the same number again. The panel is
    // redrawn last, so it reads the general's new state.
    general.SetCurTrainingPoints(restPoints, 0);
    general.InitFiveBaseAbility();
    updateCharaPanel();
}

// The reset pays back what the tasks paid, and puts the five bases back to the general table's start values.
void PeiYangViewNew::resetPoints() {
    if (!current_actor_yv) return;
    HistoryActor& general = *current_actor_yv;
    restPoints = 0;
    // A general without an entry in the mission table gets no points back, but his bases are still
    // reset.
    if (const TrainingMission::MissionHero* entry = cultivation::missionEntryOf(general)) {
        // The two task systems mark a task that counts here differently: status 2 in the new one,
        // 1 in the older one. Either way the refund is the sum of `power` over those tasks, not
        // the number of points spent.
        if (modConst->NEW_PEIYANG_MISSION != 0) {
            for (const auto& [mission, status] : general.newMissionStatus)
                if (status == 2)
                    if (const NewMissionData* row = qvData->newMission.row(mission)) restPoints += row->power;
        } else {
            for (int position = entry->getMissonSize() - 1; position >= 0; --position)
                if (general.getMissionStatus(position) == 1) restPoints += entry->getMissionItem(position)->power;
        }
    }
    general.SetCurTrainingPoints(restPoints, 0);
    const ActorAttr& row = qvData->dicHero[general.actorId];
    for (int ability = 0; ability < 5; ++ability) {
        baseValues[ability] = startValueOf(row, ability);
        // The table's start value is in shown units and is divided for storing: 80 is stored as 40
        // in half mode, and an odd 81 also becomes 40.
        setBase(general, ability, baseValues[ability] / shownUnits(), 0);
    }
    general.forceSave = 1;
}
