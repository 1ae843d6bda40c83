/*
 * Runs the battle popup that lists items or strategies for the current general. show loads the
 * layouts and templates, then reload fills in the MP and has InitGroup build the cells by way of
 * addItem, addSkillToList and addOftenUsedSkill. Touches on the cells report the pick to
 * secondSelectHandler and close the popup. new_select_type and secondSelectHandler are shared
 * globals that have to be set before show(true).
 */
#include "battle/view/menus/SecondSelectController.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "battle/BattleControler.h"
#include "battle/control/action/ActionChoice.h"
#include "battle/view/banners/BattlePopup.h"
#include "battle/view/menus/Strategies.h"
#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "platform/engine/input/LongPress.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/battle/GuideSController.h"

using engine::TouchPhase;
using widgets::require;
using widgets::Widget;

namespace {

constexpr float kStillDistance = 1.9f;
constexpr const char* kHoldTimer = "hold";

void fillText(Widget* cell, std::string_view name, const std::string& text) {
    require<Widget>(cell, name)->setText(text);
}

// The sign and the number appear only while there are rounds to wait, so passing 0 hides both.
void showCountDown(Widget* cell, int rounds) {
    for (const char* name : {"Image_zhong", "dao_ji_shi"}) require<Widget>(cell, name)->setVisible(rounds > 0);
    fillText(cell, "dao_ji_shi", std::to_string(rounds));
}

// Picture files count from 1 and imgid from 0: imgid 0 loads Skill/1.png.
std::string iconOf(const SkillAttr& skill) {
    return fmt::format("Skill/{}.png", skill.imgid + 1);
}

/// Runs the action as the finger comes down.
void bindPress(Widget* widget, std::function<void()> action) {
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([action = std::move(action)](Widget*, TouchPhase phase) {
        if (phase == TouchPhase::Began) action();
    });
}

}  // namespace

// Without a current general or a handler, a request to open closes the popup instead, so the other
// methods can use both without testing them.
void SecondSelectController::show(bool shown) {
    if (!shown || !history->cur_actor || !secondSelectHandler) {
        // These are plain pointers to cells inside the view, so they are dropped before the view
        // closes.
        skillNodes.clear();
        return close();
    }
    Widget* root = openLayout("ty_ZhanDou_FaShu.csb", {.zOrder = kBattlePopupOrder, .parent = mainScene()});
    // The templates have to be in place before reload, which clones them and uses the cell's width
    // to size the lists.
    cellTemplate = require<Widget>(widgets::loadLayout("ty_ZhanDou_FaShu_1.csb"), "Panel_1")->clone();
    oftenTemplate = require<Widget>(widgets::loadLayout("ty_ZhanDou_FaShu_2.csb"), "Panel_1")->clone();
    // Held unattached until SkillDetail adds it to the view. Whether it has a parent therefore
    // tells whether the details are open, and a press on its panel detaches it again.
    detailLayout = widgets::loadLayout("ty_RenWuZiLiao_CeLue_XiangQing.csb");
    bindPress(require<Widget>(detailLayout, "Panel_51"), [this] { detailLayout->removeFromParent(); });
    bindPress(part("Image_1"), [this] { cancelMove(); });
    skillNodes.clear();
    reload();
    if (GuideSController::getInstance()->isShow())
        playPanelSound(true);
    else
        dropIn(root);
}

void SecondSelectController::addParent(engine::Node* parent) {
    moveOpenPopup(*this, parent);
}

// The null pick is sent only if the base class really closed the popup.
bool SecondSelectController::popView() {
    if (!Popup::popView()) return false;
    secondSelectHandler->SelectSkill(nullptr);
    return true;
}

// Ignored while an action is running or a target is being chosen, so that a press on the ground
// cannot cancel either.
void SecondSelectController::cancelMove() {
    const BattleState state = secondSelectHandler->state;
    if (state == BattleState::RunAction || state == BattleState::ChooseTarget) return;
    secondSelectHandler->SelectAction(ActionChoice::Cancel);
    show(false);
}

void SecondSelectController::reload() {
    actor = history->cur_actor;
    setText("Text_hou", fmt::format("{}/{}", actor->GetCurMp(), actor->getTotalMP()));
    // A percentage from 0 to 100: 45 of 60 MP gives 4500 / 60 = 75. Multiplying first keeps the
    // whole-number division from losing the fraction.
    part<widgets::LoadingBar>("LoadingBar_jiang1")
        ->setPercent(divideOrZero(actor->GetCurMp() * 100, actor->getTotalMP()));
    InitGroup();

    const bool skills = new_select_type == kStrategies;
    // With a type that is neither of the two, the visibility of the lists and the caption stay as
    // the layout has them.
    if (!skills && new_select_type != kItems) return;
    part("ListView_2")->setVisible(!skills);
    part("ListView_3")->setVisible(skills);
    part("Panel_kan_qing")->setVisible(skills);
    setText("Text_4_0", LL(skills ? "quanbufashu" : "quanbuwupin"));
}

// Finds the cell by the tag that addSkillToList set. If a strategy has several cells, the first
// one counts.
engine::Rect SecondSelectController::getSkillNodeRect(int skid) const {
    for (Widget* cell : skillNodes) {
        if (cell->getTag() != skid) continue;
        // The list has to be laid out before the conversion; otherwise the corner could come from
        // positions that are not settled yet.
        part<widgets::ListView>("ListView_3")->forceDoLayout();
        const engine::Vec2 corner = cell->convertToWorldSpace({});
        return engine::Rect(corner.x, corner.y, cell->getWidth(), cell->getHeight());
    }
    return {};
}

Widget* SecondSelectController::addCell(widgets::ListView* list) {
    Widget* row = openRow(list);
    Widget* cell = cellTemplate->clone();
    // The cells already in the row give the offset, so this must come before addChild: with two
    // cells present, the third goes at twice the cell width.
    cell->setPosition(row->numChildren() * cell->getWidth(), 0);
    row->addChild(cell);
    return cell;
}

void SecondSelectController::addItem(GoodAttr* item, int count) {
    Widget* cell = addCell(part<widgets::ListView>("ListView_2"));
    // Items share the cell template with strategies but have nothing to wait for, so the countdown
    // is hidden.
    showCountDown(cell, 0);
    fillText(cell, "Text_MingZi", item->name);
    fillText(cell, "Text_XiaoGuo", strategies::effectText(*item));
    fillText(cell, "num_item", std::to_string(count));
    require<Widget>(cell, "Image_icon")->setPicture(fmt::format("Items/{}.png", item->image_id));
    bindSilentClick(cell, [this, item] {
        // Items of this kind cannot be picked, so the click does nothing and the popup stays open.
        if (item->ueid == ItemKind::SkillCost) return;
        secondSelectHandler->SelectGood(item);
        show(false);
    });
}

// Origin decides two things: only an own strategy can show the ban texts, and a borrowed one shows
// a wait only when SKILL_MOD_COOLDOWN is 1.
void SecondSelectController::addSkillToList(SkillAttr* skill, Origin origin) {
    Widget* cell = skillNodes.emplace_back(addCell(part<widgets::ListView>("ListView_3")));
    cell->setTag(strategies::numberOf(*skill));
    const bool banned = origin == Origin::Own && strategies::isBannedByNightmare(*skill);
    fillText(cell, "Text_MingZi", skill->name);
    fillText(cell, "Text_XiaoGuo", banned ? LL("emengnandu") : skill->eff_txt);
    fillText(cell, "num_item", banned ? LL("bukeyong") : strategies::costText(*actor, *skill));
    dressSkillCell(cell, skill, origin != Origin::Borrowed || modConst->SKILL_MOD_COOLDOWN == 1);
}

// Entries from collectSkills carry no origin, so whether the wait applies is worked out again from
// the general.
void SecondSelectController::addOftenUsedSkill(SkillAttr* skill) {
    Widget* cell = oftenTemplate->clone();
    dressSkillCell(
        cell, skill,
        strategies::knows(*actor, *skill) || actor->effects.seid306Value || modConst->SKILL_MOD_COOLDOWN == 1);
    part<widgets::ListView>("ListView_1")->pushBackCustomItem(cell);
}

// Shared by the full list and the often used one. An unusable cell is greyed but stays touchable,
// so its details can still be opened; onCellTouch reads the brightness to refuse the pick.
void SecondSelectController::dressSkillCell(Widget* cell, SkillAttr* skill, bool coolsDown) {
    const int wait = coolsDown ? strategies::roundsToWait(*actor, *skill) : 0;
    const bool usable = skill->BeingAbleToCastSpells(actor) && wait == 0;
    showCountDown(cell, wait);
    Widget* icon = require<Widget>(cell, "Image_icon");
    icon->setPicture(iconOf(*skill));
    icon->setGrayed(!usable);
    cell->setBright(usable);
    cell->setTouchEnabled(true);
    cell->addTouchEventListener(
        [this, skill](Widget* touched, TouchPhase phase) { onCellTouch(touched, skill, phase); });
}

// Tells a tap from a hold. The press starts a timer, movement updates isStill, and the release
// picks the strategy unless the hold has already opened the details.
void SecondSelectController::onCellTouch(Widget* cell, SkillAttr* skill, TouchPhase phase) {
    if (phase == TouchPhase::Began) {
        isStill = true;
        longPressFired = false;
        schedule(
            [this, skill](float) {
                // Does nothing if the finger has strayed or the details are already open, since a
                // node that has a parent must not be added again.
                if (!isStill || detailLayout->getParent()) return;
                longPressFired = true;
                SkillDetail(*skill);
            },
            engine::LongPress::kSeconds, kHoldTimer);
    } else if (phase == TouchPhase::Moved) {
        // Measured from where the press began, so a finger that returns to within 1.9 counts as
        // still again. This affects only the hold, not the pick.
        isStill = cell->getTouchBeganPosition().distance(cell->getTouchMovePosition()) <= kStillDistance;
    } else {
        // The timer is stopped however the touch ends, but only a proper end on a bright cell
        // counts as a pick.
        unschedule(kHoldTimer);
        if (phase != TouchPhase::Ended || longPressFired || !cell->isBright()) return;
        secondSelectHandler->SelectSkill(skill);
        show(false);
    }
}

// Refills the one detail layout for each strategy. An object value from 0 to 3 selects a target
// text, a larger one leaves it empty, and the two area pictures are numbered from 1 like the
// icons.
void SecondSelectController::SkillDetail(const SkillAttr& skill) {
    constexpr std::array kTargetKeys{"dijun", "wojunhuoyoujun", "tianqi", "kongwei"};
    view()->addChild(detailLayout);
    fillText(detailLayout, "Text_ChengJiu_name", skill.name);
    fillText(detailLayout, "Text_JingYanDian", std::to_string(skill.costFor(*actor)));
    fillText(detailLayout, "Text_JingYanDian_0", skill.eff_txt);
    fillText(detailLayout, "Text_DaChengShiJian",
             skill.object < kTargetKeys.size() ? LL(kTargetKeys[skill.object]) : "");
    fillText(detailLayout, "Text_DaChengTiaoJian", skill.info);
    require<Widget>(detailLayout, "Image_icon")->setPicture(iconOf(skill));
    require<Widget>(detailLayout, "Image_13")->setPicture(fmt::format("HitArea/{}.png", skill.atkid + 1));
    require<Widget>(detailLayout, "Image_13_0")->setPicture(fmt::format("EffectArea/{}.png", skill.mpid + 1));
}
