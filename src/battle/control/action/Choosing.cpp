/*
 * Turns the player's menu picks into an action, or into a state that waits for a target.
 * SelectAction sorts the buttons, and SelectSkill and SelectGood take over once a list entry is
 * picked; null there means going back to the menu. A choice that needs a target fills ai.gainList
 * for the cell at BattleActor::move_index, and getSingleGain later takes the entry for the clicked
 * cell into ai.curGain. Skills for a whole side skip that step and run at once. Standing by ends
 * the action here, unless a skill or a spreading brand still has to be played.
 */
#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "battle/BattleActor.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "battle/control/action/ActionChoice.h"
#include "battle/control/action/ActionRules.h"
#include "battle/replay/ChangedPoints.h"
#include "battle/view/menus/NewSecondSelectScreen.h"
#include "battle/view/menus/SecondSelectController.h"
#include "battle/view/menus/SelectActionScreen.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "data/codes/SkillKind.h"
#include "data/codes/StateCode.h"

using namespace action;

namespace {

constexpr int kFullGauge = 100;
/// Of an effect that casts a skill when it is triggered.
constexpr int kTriggeredSkillValue = 1;

// Keeps the AI's attack mode and the general's own besiege mark in step. Without an actor only the
// mode is written.
void setBesieging(BattleAI& ai, bool on) {
    ai.attackMode = on ? kBesiegeAttack : 0;
    if (ai.actor) ai.actor->turn.besiegeMark = on;
}

void reopenMenu(BattleControler& controller) {
    controller.state = BattleState::ActionMenu;
    controller.chess->open<SelectActionScreen>(&controller);
}

// The list is built for the cell at move_index, where the walk has taken the general, so the move
// must have been settled before.
void offerAttack(BattleControler& controller) {
    controller.state = BattleState::ChooseTarget;
    controller.ai.GenerateAttackGainList(BattleActor::move_index);
}

void openSkillList() {
    SecondSelectController* list = SecondSelectController::getInstance();
    list->show(true);
    list->addParent(ChessApplication::getInstance()->getSceneBySelf());
}

// SelectAction leaves the besiege mode alone for this button, so the branch that attacks has to
// switch it on itself.
void chooseTreasureOrBesiege(BattleControler& controller) {
    if (modConst->IS_TREASURE_SKILL || !modConst->EDITION_BESIEGE) {
        controller.chess->open<NewSecondSelectScreen>(&controller, true, SkillGroup::Ordinary);
        return;
    }
    setBesieging(controller.ai, true);
    offerAttack(controller);
    SecondSelectController::getInstance()->show(false);
}

// Compares positions in the enumeration, so the SkillTarget values between these two must stay
// together and in order.
bool isSelfCentred(const SkillAttr& skill) {
    return skill.object >= SkillTarget::CasterMove && skill.object <= SkillTarget::FriendsAround;
}

/// Queues the general's stand-by skills and takes the first turn among them. True when that one was cast.
bool castStandbySkill(BattleControler& controller, HistoryActor& general) {
    // The ids come in ascending order and the last is taken: with 10, 20 and 30, effect 30 is
    // tried now while 10 and 20 go into the queue and the count grows by 2. The queue is filled
    // even if the first skill then can't be cast; standBy empties it when nothing at all is
    // played.
    BattleAI& ai = controller.ai;
    std::vector<int32_t> seids = triggeredSkillSeids(general, TRIGGER_TIME::StandingBy);
    if (seids.empty()) return false;
    SkillAttr* skill = skillOfEffect(seids.back(), kTriggeredSkillValue);
    seids.pop_back();
    ai.standbySkillCount += static_cast<int>(seids.size());
    ai.standbySkillSeids = std::move(seids);

    // The cast is aimed at the general's own cell, which is why only skills centred on the caster
    // pass. MP and states such as a spell seal are checked here too.
    if (!skill || !isSelfCentred(*skill) || !canAffordAndCast(general, *skill)) return false;
    ai.GenerateGain_SkillType(skill, &general, general.x, general.y, CastType::Normal);
    controller.scriptHandler.GenerateScriptListFromAI(ai);
    return true;
}

void standBy(BattleControler& controller) {
    BattleAI& ai = controller.ai;
    HistoryActor& general = *history->cur_actor;
    // A positive count drops to 0 while a negative one stays as it is.
    if (ai.curGain) ai.curGain->killsCounted = std::min(ai.curGain->killsCounted, 0);
    replay.saveScript();
    general.turn.actionChosen = 1;

    // Both calls are made before the results are combined, so a cast skill doesn't keep the brand
    // from spreading.
    const bool cast = castStandbySkill(controller, general);
    const bool spread = spreadBrandOnStandingBy(controller, general);
    if (general.getStateS8(StateCode::Controlled) != 0) changeCharm(general, CharmValue::StandingBy, -1);
    // SetActionfinish isn't called on this path, because the battle first has to run the script
    // just made.
    if (cast || spread) {
        controller.state = BattleState::RunAction;
        return;
    }

    // Whoever acts next must not cast what is left.
    ai.standbySkillSeids.clear();
    ai.standbySkillCount = 0;
    // This must come before the move list is cleared: the charm's stacks per step and the check
    // whether the general stayed in place both read that list.
    controller.SetActionfinish();
    BattleActor::clearMoveList();
    controller.startEvents();
}

// Looks at the cells of the skill's own area around the caster. Cells beyond the map's edge are
// dropped before anyone is looked up on them.
bool hasOpponentInArea(const HistoryActor* caster, const SkillAttr& skill) {
    return std::ranges::any_of(field::offsets(qvData->mpSe[skill.mpid]), [caster](HitType::Offset offset) {
        const DPoint cell = field::moved(field::cellOf(caster), offset);
        return field::onMap(cell) && field::opponentAt(caster, cell);
    });
}

// Passing null clears the chosen skill and reopens the menu, so the player can pick something else
// after reading the message.
void refuseSkill(BattleControler& controller) {
    controller.SelectSkill(nullptr);
    controller.screen->sampleRichLabel(LL("buzaishiyongfanweinei"));
}

}  // namespace

void BattleControler::SelectAction(int choice) {
    if (choice == ActionChoice::Skill) new_select_type = 1;
    if (choice == ActionChoice::Item) new_select_type = 0;
    secondSelectHandler = this;
    // Buttons from Attack to Cancel drop a besiege mode left over from an earlier pick.
    // TreasureOrBesiege lies outside this range and sets the mode itself.
    if (choice >= ActionChoice::Attack && choice <= ActionChoice::Cancel) setBesieging(ai, false);

    switch (choice) {
        case ActionChoice::Attack: offerAttack(*this); break;
        case ActionChoice::Skill: openSkillList(); break;
        case ActionChoice::HighSkill: chess->open<NewSecondSelectScreen>(this, false, SkillGroup::High); break;
        case ActionChoice::Item: chess->open<NewSecondSelectScreen>(this); break;
        case ActionChoice::StandBy: standBy(*this); break;
        case ActionChoice::Cancel: CancelMoveActor(); break;
        case ActionChoice::TreasureOrBesiege: chooseTreasureOrBesiege(*this); break;
        default: break;
    }
}

void BattleControler::SelectSkill(SkillAttr* skill) {
    if (!skill) {
        selectedSkill = nullptr;
        return reopenMenu(*this);
    }
    // A range over the whole side leaves no cell to choose, so such a skill is carried out
    // straight from here.
    const bool needsNoTarget = qvData->atkSe[skill->atkid].count == field::kWholeSide;
    if (needsNoTarget && skill->object == SkillTarget::AroundCaster && !hasOpponentInArea(history->cur_actor, *skill))
        return refuseSkill(*this);

    selectedSkill = skill;
    if (!needsNoTarget) state = BattleState::ChooseTarget;
    ai.GenerateSkillGainList(skill, BattleActor::move_index);
    if (needsNoTarget) {
        // With nobody to affect, the skill is refused before any cost arises, and selectedSkill is
        // reset along the way.
        if (ai.gainList.empty()) return refuseSkill(*this);
        // The gain is moved out first and its empty slot erased afterwards. ActorDoAction then
        // finds the action in ai.curGain, as it would after a click on a target.
        ai.curGain = std::move(ai.gainList.front());
        ai.gainList.erase(ai.gainList.begin());
        ActorDoAction();
    }
    if (skill->seid == SkillKind::ChangeJob) {
        // Recomputing fills the HP and MP up again, and the replay has to be told.
        const ChangedPoints recomputed(*ai.actor);
        ai.actor->InitAbility(false);
        recomputed.record();
    }
}

void BattleControler::cancelSelectGood() {
    selectedGood = nullptr;
    reopenMenu(*this);
}

void BattleControler::SelectGood(GoodAttr* item) {
    if (!item) return cancelSelectGood();

    // A gauge item works at once and doesn't cost the turn.
    if (item->ueid == ItemKind::RaiseGauge || item->ueid == ItemKind::LowerGauge) {
        // The gauge stays between 0 and 100: at 80, an item of power 30 raises it to 100, not 110,
        // and at 20 the same power lowers it to 0.
        history->gauge = item->ueid == ItemKind::RaiseGauge ? std::min(history->gauge + item->power, kFullGauge)
                                                            : std::max(history->gauge - item->power, 0);
        history->setConsumeGoodNum(item->good_id, -1, 0);
        history->calcUsedItemNumber(item->good_id, 1, true);
        // Leaving by the cancel path brings the menu back with no item selected, so the general
        // can still act.
        return cancelSelectGood();
    }
    selectedGood = item;
    state = BattleState::ChooseTarget;
    ai.GenerateGoodGainList(item, BattleActor::move_index);
}

// Looks up what would happen to the first target of the action aimed at this cell, or gives null
// if there is none. With take set, the action also leaves the list and becomes the current one;
// without it the list is unchanged.
ActionSingleGain* BattleControler::getSingleGain(int x, int y, int take) {
    ActionSingleGain* outcome = nullptr;
    for (int i = 0; i < std::ssize(ai.gainList); ++i) {
        if (ai.gainList[i]->targetCell != DPoint(x, y)) continue;
        outcome = ai.gainList[i]->firstGain();
        if (!take) continue;
        // Only the ownership moves, not the gain itself, so the outcome pointer fetched above
        // stays valid.
        ai.curGain = std::move(ai.gainList[i]);
        ai.gainList.erase(ai.gainList.begin() + i);
    }
    return outcome;
}
