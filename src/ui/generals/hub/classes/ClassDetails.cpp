/*
 * Fills the middle panel of the class-change screen with the effects and spells of the class in
 * `displayedJobId`, and opens a popup for the one that is tapped. The two `classfy` methods pick
 * the table rows, `updateMiddlePanel` turns them into buttons, and `showSeid` or `showMagic`
 * writes the popup's texts and pictures. Controller "c1" decides which popup is visible.
 * `OccuAttrDisplay` serves the right panel, which calls it once for each ability.
 */
#include "app/Localization.h"
#include "data/ChessData.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/HistoryActor.h"
#include "ui/codex/UnitWindows.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/classes/ZhuanZhiViewNew.h"

namespace {

using hub::child;

// The values are page indexes of controller "c1", so their order has to match the view's pages.
enum Popup { kNoPopup, kSeidPopup, kMagicPopup };
// Indexed by a skill's `object`, so the order carries meaning.
constexpr const char* kTargetKeys[] = {"dijun", "wojunhuoyoujun", "tianqi", "kongwei"};
const engine::Color3B kLower{11, 120, 31}, kHigher{255, 0, 0};

constexpr const char* kUnitWindows[] = {"a1", "a2", "a3", "a4", "a5", "a6"};

std::string seidPicture(const Seid& seid) {
    return "Seid/" + std::to_string(seid.imgid) + ".png";
}

const GradeType* gradeOf(int effect) {
    return qvData->dicGrade.findIf([=](const GradeType& grade) { return grade.effect == effect; });
}

}  // namespace

void ZhuanZhiViewNew::loadMiddlePanel() {
    updateMiddlePanel();
}

void ZhuanZhiViewNew::updateMiddlePanel() {
    auto* effects = child<ui::List>(view, "list_seid");
    effects->removeChildrenToPool();
    // A row shows the displayable effect that it stands for.
    for (const Seid* seid : classfySkillClass()) {
        ui::Object* button = effects->addItemFromPool();
        child(button, "n3")->setIcon(seidPicture(*seid));
        // The handler keeps a pointer to the table row, not a copy, so the row must stay in place
        // as long as the button can be tapped.
        onClick(button, [this, seid] { showSeid(*seid); });
    }
    auto* magic = child<ui::List>(view, "list_fashu");
    magic->removeChildrenToPool();
    for (const SkillAttr* skill : classfySkillMagic()) {
        ui::Object* button = magic->addItemFromPool();
        child(button, "n3")->setIcon("Skill/" + std::to_string(skill->imgid + 1) + ".png");
        onClick(button, [this, skill] { showMagic(*skill); });
    }
    const OccupationAttr& job = qvData->dicJob[displayedJobId];
    child(view, "classavatartitle")->setText(job.name);
    unit_windows::show(view, kUnitWindows, qvData->dicJobExtraB[displayedJobId]);
}

std::vector<const Seid*> ZhuanZhiViewNew::classfySkillClass() const {
    std::vector<const Seid*> shown;
    for (const int id : qvData->dicJob[displayedJobId].seid) {
        // Id 0 is an empty place in the class's effect array and is passed over before the lookup.
        const Seid* seid = id != 0 ? qvData->dicSeid.row(id) : nullptr;
        if (seid && seid->display != 0) shown.push_back(seid);
    }
    return shown;
}

std::vector<const SkillAttr*> ZhuanZhiViewNew::classfySkillMagic() const {
    std::vector<const SkillAttr*> learnt;
    const JobSkill* row =
        qvData->dicJobSkill.findIf([this](const JobSkill& skills) { return skills.jobid == displayedJobId; });
    if (!row || !current_actor_yv) return learnt;
    const std::map<int, int>& levels = qvData->jobSkillMap.rowOrEmpty(displayedJobId);
    for (const int skill : row->skid) {
        // Ids in `skid` are one higher than the keys of the level map and the skill table: 15
        // there means skill 14 here.
        const auto level = levels.find(skill - 1);
        // A spell is listed once the general's level reaches its own; one without a level, or with
        // a level below 1, is left out.
        if (level == levels.end() || level->second < 1 || current_actor_yv->GetActorLv() < level->second) continue;
        if (const SkillAttr* attr = qvData->dicSkill.find(skill - 1)) learnt.push_back(attr);
    }
    return learnt;
}

void ZhuanZhiViewNew::loadSkillInfoPanel() {
    onClick(child(child(view, "n84"), "mask"), [this] { view->setPage("c1", kNoPopup); });
}

void ZhuanZhiViewNew::loadSeidInfoPanel() {
    onClick(child(child(view, "n85"), "mask"), [this] { view->setPage("c1", kNoPopup); });
}

void ZhuanZhiViewNew::showSeid(const Seid& seid) {
    view->setPage("c1", kSeidPopup);
    ui::Object* popup = child(view, "n85");
    child(popup, "n2")->setText(seid.sename);
    child(child(popup, "n16"), "n0")->setText(seid.Info);
    child(popup, "n1")->setIcon(seidPicture(seid));
}

void ZhuanZhiViewNew::showMagic(const SkillAttr& skill) {
    view->setPage("c1", kMagicPopup);
    ui::Object* popup = child(view, "n84");
    // An `object` of 4 or more has no key, and the text then stays as it was.
    if (skill.object < std::size(kTargetKeys)) child(popup, "n10")->setText(LL(kTargetKeys[skill.object]));
    child(popup, "n2")->setText(skill.name);
    child(child(popup, "n20"), "n0")->setText(skill.info);
    child(popup, "n6")->setText(skill.eff_txt);
    // Zero means that no effect changes the cost. At 80 percent a cost of 30 shows as 24; the
    // division drops fractions, so 50 percent of 25 shows as 12.
    const int percent = current_actor_yv ? current_actor_yv->effects.seid32Value : 0;
    child(popup, "n8")->setText(std::to_string(percent != 0 ? skill.mp_consume * percent / 100 : skill.mp_consume));
    child(popup, "n13")->setIcon("HitArea/" + std::to_string(skill.atkid + 1) + ".png");
    child(popup, "n15")->setIcon("EffectArea/" + std::to_string(skill.mpid + 1) + ".png");
    child(popup, "n1")->setIcon("Skill/" + std::to_string(skill.imgid + 1) + ".png");
}

// The general's grade in the class shows beside the class's own only where they differ: green below, red above.
void ZhuanZhiViewNew::OccuAttrDisplay(int classGrade, int generalGrade, ui::Object* gradeText, ui::Object* diffText,
                                      ui::Object* arrow) {
    // Cleared first, because the returns below for an unknown or equal grade leave both parts
    // untouched.
    diffText->setText("");
    arrow->setVisible(false);
    const GradeType* own = gradeOf(classGrade);
    if (!own) return;
    gradeText->setText(own->display);
    if (generalGrade == classGrade) return;
    const bool lower = generalGrade < classGrade;
    if (auto* text = dynamic_cast<ui::Text*>(diffText)) text->setTextColor(lower ? kLower : kHigher);
    if (const GradeType* reached = gradeOf(generalGrade)) {
        diffText->setText("(" + reached->display + ")");
        arrow->setIcon(lower ? "ui://WuJiangUI/bingzhongdown" : "ui://WuJiangUI/bingzhongup");
        arrow->setVisible(true);
        return;
    }
    // The reached grade has no row of its own, so the table's first or last grade stands in for it
    // and the arrow stays hidden.
    const auto& grades = qvData->dicGrade;
    diffText->setText("(" + (lower ? grades[0] : grades[grades.size() - 1]).display + ")");
}
