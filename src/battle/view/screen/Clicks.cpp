// A click on the map chooses a general, its way or its target. The computer plays through the same clicks.

#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/BattleActor.h"
#include "battle/BattleScreen.h"
#include "battle/ai/Field.h"
#include "battle/view/MapView.h"
#include "battle/view/effects/HighSkill.h"
#include "core/CheckedFormat.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "data/codes/SkillKind.h"
#include "platform/engine/Director.h"

using namespace mapview;
using field::cellOf;

namespace {

// The index counts into the list as last generated, and the move and assault calls take it, so a
// newly generated list makes an older index worthless.
int moveIndexOf(DPoint cell) {
    const auto& paths = BattleActor::moveList;
    const auto found = std::ranges::find(paths, cell, &MovePath::cell);
    return found == paths.end() ? kNoMove : static_cast<int>(found - paths.begin());
}

bool isOfKind(const SkillAttr* skill, SkillKind::Value kind) {
    return skill && skill->seid == kind;
}

// The area's offsets count from where the current general stands, so `cur_actor` must be set;
// `pointerClicked` returns early when it is not.
bool reaches(const HitType& area, DPoint cell) {
    return std::ranges::any_of(field::offsets(area), [&](HitType::Offset offset) {
        return field::moved(cellOf(history->cur_actor), offset) == cell;
    });
}

// The computer selects through the same clicks, and its choices stay silent.
void playSelectForPlayer() {
    if (!BattleControler::auto_run) playSound(kSelectSound);
}

/// The key of why the player cannot move the general; null when nothing forbids it.
const char* whyNotMovable(const HistoryActor& general) {
    // The side is tested before the condition: a confused enemy gives "zheshidijunbudui", not
    // "hunluan".
    if (general.side == Side::Friend) return "zheshiyoujunbudui";
    if (general.side == Side::Enemy) return "zheshidijunbudui";
    if (general.turn.actionFinished) return "xingdongyijingjiesu";
    if (general.states.has(StateCode::Confusion)) return "hunluan";
    return general.states.has(StateCode::Coma) ? "hunmi" : nullptr;
}

/// Empty when the outcome may be carried out on the cell.
std::string objectionTo(const ActionSingleGain& outcome, DPoint cell) {
    // A general is looked up only for an outcome that places one on the cell. If none is found,
    // the cell's passability does not count.
    HistoryActor* called = outcome.magicAtCell ? history->FindActor(outcome.calledGeneral) : nullptr;
    if ((called && !called->MapisMoveable(cell.x, cell.y)) || outcome.cannotUseHere) return LL("cidiwufashiyong");
    // `requiredLevel` has two special values, -1 for the highest level reached and 0 for no
    // demand. -1 has to be caught first, or it would be printed as a level by the next line.
    if (outcome.requiredLevel == -1) return LL("yijingdaodazuidadengji");
    if (outcome.requiredLevel != 0) return checkedFormat(LL("yaoqiudengjidji"), outcome.requiredLevel);
    if (outcome.weatherBlocked) return LL("tianqixianzhi");
    if (outcome.notOnLeader) return LL("wufaduizhujiangshiyong");
    return outcome.cannotUse ? LL("wufashiyong") : "";
}

/// Whether the action grants its target a second extra action in this round, where the script allows only one.
/// Otherwise the grant is noted.
bool grantsSecondExtraAction(const ActionGain* action) {
    if (history->peekVar(Var::ActOnce) == 0 || !action || !action->skill || !action->firstTarget()) return false;
    const SkillAttr& skill = *action->skill;
    const bool grants = skill.seid == SkillKind::ActAgain || skill.seid == SkillKind::RestoreAndActAgain ||
                        skill.ex_seid.contains(int{SkillKind::ActAgain});
    // The exchange reads the mark and sets it in one go: the first grant finds 0 and passes, the
    // next finds 1 and is reported. Because `grants` is tested first, a skill that gives no extra
    // action leaves the mark alone. A second call for the same grant would already count as a
    // repeat.
    return grants && std::exchange(action->firstTarget()->extraActionTaken, 1) != 0;
}

bool canBesiege(const HistoryActor& attacker, HistoryActor* target) {
    // Adjacent includes the diagonals: from (5, 5) a target on (6, 4) qualifies and one on (7, 5)
    // does not. A null target gives false, so the caller need not check.
    return target && std::abs(target->x - attacker.x) <= 1 && std::abs(target->y - attacker.y) <= 1 &&
           target->getGroup() != attacker.getGroup() && target->RangeOfEnemy(attacker.actorId);
}

void generateDashes(BattleAI& ai) {
    // The flag is raised for this one call. Left on, it would also apply to the ordinary move
    // lists generated later.
    ai.freeCrossing = true;
    ai.GenerateMoveList(history->cur_actor);
    ai.freeCrossing = false;
}

}  // namespace

bool BattleScreen::pointerClicked(int x, int y) {
    // Outside the player's own phase, or while the computer plays for them, a click counts only if
    // `autopointClicked` has raised `bslock` or a replay runs.
    const bool playersTurn = BattleControler::auto_run != 1 && history->getCurActionSide() == Side::Own;
    if (!playersTurn && !bslock && !isReplaying()) return false;

    const DPoint cell = clampToMap(cellAt(x, y));
    // The handlers below take no arguments: they read the clicked cell from the cursor and the
    // general on it from `hoverActor`, so both are set before the state is looked at.
    cursorX = cell.x;
    cursorY = cell.y;
    hoverActor = field::generalAt(cell);
    if (isReplaying()) {
        if (!hoverActor) askForLandInfo();
        return false;
    }

    // This comes before the test of `cur_actor`, since choosing a general is what sets it. It also
    // returns before the menu is put away, which keeps the button that `clickGeneral` may have
    // just offered.
    if (controler.state == BattleState::ChooseUnit) {
        clickGeneral();
        return true;
    }
    if (!history->cur_actor) return true;
    switch (controler.state) {
        case BattleState::MoveRegionShown: clickMoveRegion(); break;
        case BattleState::ChooseTarget: clickTarget(); break;
        case BattleState::ClickTarget: confirmComputerTarget(); break;
        default: return true;
    }
    putMenuAway();
    return true;
}

void BattleScreen::refuse(const std::string& text) {
    sampleRichLabel(text);
    playSound(kRefusalSound);
}

// A finger has no right button: a touch that misses takes the choice back.
void BattleScreen::cancelOnTouch() {
    // The right press behind this can change the state, `hoverActor` and the selected skill or
    // good. Callers therefore read what they still need beforehand.
    if (history->drag_on_press) cornerPress();
}

void BattleScreen::askForLandInfo() {
    landInfoPending = true;
    history->CheckPos(cursorX, cursorY);
    playSound(kSelectSound);
}

void BattleScreen::clickGeneral() {
    // A concealed enemy is dropped from `hoverActor` here, so clicking it acts like clicking empty
    // ground and does not give it away.
    isEnemyVisible();
    if (hoverActor) {
        history->cur_actor = hoverActor;
        controler.ShowMoveRegion();
        playSelectForPlayer();
    } else {
        askForLandInfo();
    }
    if (controler.state == BattleState::ChooseUnit) offerMenuButton();
}

void BattleScreen::clickMoveRegion() {
    isEnemyVisible();
    HistoryActor* selected = history->cur_actor;
    // Empty ground and the selected general's own cell both count as destinations. Past this line
    // the click is on another general.
    if (!hoverActor || hoverActor == selected) return clickDestination();

    if (modConst->OPEN_HEROBATTLE && field::isEnemy(hoverActor) && selected->side == Side::Own &&
        !selected->turn.actionFinished && controler.ai.attackPoints.contains(cursor())) {
        // The clicked enemy becomes the target while `hoverActor` goes back to the attacker, both
        // before the attack starts.
        history->target_actor = std::exchange(hoverActor, selected);
        return controler.goDirectAttack();
    }

    const bool movingAnother = isOfKind(controler.selectedSkill, SkillKind::SecondMove);
    // The old region is cancelled while `cur_actor` still names the old general. The skill is
    // cleared last, after the new region has been shown.
    if (movingAnother) controler.CancelMoveRegion();
    history->cur_actor = hoverActor;
    controler.ShowMoveRegion();
    if (movingAnother) controler.selectedSkill = nullptr;
    playSelectForPlayer();
}

void BattleScreen::clickDestination() {
    const HistoryActor& selected = *history->cur_actor;
    // In another side's phase the clicked cell does not decide the move: the index comes from the
    // plan in `curGain`, and without a plan nothing happens.
    if (selected.side != Side::Own && selected.side == history->getCurActionSide()) {
        if (controler.ai.curGain) controler.MoveActor(controler.ai.curGain->moveIndex);
        return;
    }

    // Looked up before `cancelOnTouch`, which may cancel the region. For a general that cannot
    // move, the reason is told only if the click fell inside its region.
    const int index = moveIndexOf(cursor());
    if (const char* reason = whyNotMovable(selected)) {
        cancelOnTouch();
        if (index != kNoMove) refuse(LL(reason));
    } else if (index == kNoMove) {
        // A touch outside the region takes the selection back without a message, while a mouse
        // click keeps it and explains the refusal.
        history->drag_on_press ? cornerPress() : refuse(LL("buzaiyidongfanweinei"));
    } else {
        // Its time stands still under the menus, so it would come to cover the targets.
        clear(infoPopup);
        isOfKind(controler.selectedSkill, SkillKind::SecondMove) ? controler.MoveOppoActor(index)
                                                                 : controler.MoveActor(index);
        playSound(kSelectSound);
    }
}

void BattleScreen::clickTarget() {
    // Hovering passes the same 0. The paths about to act ask again with 1.
    const ActionSingleGain* outcome = controler.getSingleGain(cursorX, cursorY, 0);
    if (outcome && !outcome->skipShown)
        takeTarget(*outcome);
    else
        clickWithoutTarget();
}

void BattleScreen::takeTarget(const ActionSingleGain& outcome) {
    // These checks run before anything is launched or noted. The first and the last leave the
    // choice open for another target, while a fogged cell takes the choice back.
    if (const std::string objection = objectionTo(outcome, cursor()); !objection.empty()) return refuse(objection);
    if (fogged(cursor())) return cornerPress();
    if (const char* nothing = spentForNothingAt(cursor())) return refuse(LL(nothing));

    playSound(kSelectSound);
    // The preview has had its say: the blow itself shows now.
    clear(infoPopup);
    controler.getSingleGain(cursorX, cursorY, 1);
    if (controler.selectedSkill && controler.selectedSkill->skill_high) {
        // The check below notes the grant as it tests, so it has to wait until the action has
        // passed the other objections. A repeated grant takes the choice back and never reaches
        // `ActorDoAction`.
        launchHighSkill();
    } else if (grantsSecondExtraAction(controler.ai.curGain.get())) {
        refuse(LL("gaijuesehuiheneiwufazaicixingdong"));
        return cornerPress();
    }
    controler.ActorDoAction();
}

void BattleScreen::clickWithoutTarget() {
    HistoryActor* selected = history->cur_actor;
    const SkillAttr* skill = controler.selectedSkill;
    // These are worked out up front because `cancelOnTouch` further down can replace `hoverActor`
    // and clear the selected skill.
    const bool occupied = hoverActor != nullptr;
    const bool comrade = field::comradeAt(selected, cursor()), opponent = field::opponentAt(selected, cursor());
    const bool charging = !controler.selectedGood && isOfKind(skill, SkillKind::PiercingLine);

    if (controler.selectedGood) {
        // Within reach, a good for enemies is refused on a comrade and a good for comrades on an
        // opponent. Other misses go on to the general refusal at the end.
        const bool forEnemies = ItemKind::isUsedOnEnemies(controler.selectedGood->ueid);
        if (reaches(itemArea(), cursor()) && (forEnemies ? comrade : opponent))
            return refuse(LL(forEnemies ? "ciwupinbunengyongyujifangbudui" : "ciwupinbunengyongyudifangbudui"));
    } else if (!skill) {
        if (comrade && field::attackArea(selected).count >= 0) return refuse(LL("bunenggongjijifangbudui"));
        cancelOnTouch();
        if (occupied) refuse(LL("buzaigongjifanweinei"));
        // Returning here keeps a plain attack from also getting the out-of-range message for
        // skills and goods.
        return;
    } else if (reaches(qvData->atkSe[skill->atkid], cursor())) {
        if (charging) {
            // A charge that cannot be made returns false and ends in the refusal below, which for
            // a charge is given even on an empty cell.
            if (clickCharge()) return;
        } else if (skill->seid == SkillKind::StraightPush) {
            if (!occupied) return clickLineMove();
        } else if (opponent && skill->atkid != 0) {
            return refuse(LL("cijinengbunengyongyudifangbudui"));
        } else if (comrade) {
            return refuse(LL("cijinengbunengyongyujifangbudui"));
        }
    }
    cancelOnTouch();
    if (occupied || charging) refuse(LL("buzaishiyongfanweinei"));
}

void BattleScreen::clickLineMove() {
    const DPoint from = cellOf(history->cur_actor);
    // The check takes the distance from the general, not the cell: from (3, 4) to (6, 4) it gets
    // (3, 0).
    if (!history->CheckLineCanMove(cursorX - from.x, cursorY - from.y)) return refuse(LL("buzaishiyongfanweinei"));
    generateDashes(controler.ai);
    // The index must be looked up after the dashes are generated, because it has to fit the list
    // that `AssaultActor` will use.
    const int index = moveIndexOf(cursor());
    if (index == kNoMove) return refuse(LL("buzaishiyongfanweinei"));

    controler.AssaultActor(index);
    controler.getSingleGain(cursorX, cursorY, 1);
    controler.ActorDoAction();
    playSound(kSelectSound);
}

// The general runs through a row of opponents and stops on the first cell behind them.
bool BattleScreen::clickCharge() {
    HistoryActor* charger = history->cur_actor;
    const HistoryActor* first = field::opponentAt(charger, cursor());
    // An untargetable opponent stops the charge, unless fog covers its cell.
    if (!first || (field::isUntargetable(first) && !field::underFog(cursor()))) return false;

    const DPoint from = cellOf(charger);
    DPoint direction = field::direction(from, cursor());
    // A charge follows one axis, so a diagonal (1, -1) becomes (1, 0).
    if (direction.x != 0) direction.y = 0;
    // The search starts at the clicked opponent and passes the others in line: with a charger on
    // (2, 5) and opponents on (3, 5) and (4, 5), it stops at (5, 5).
    DPoint landing = cursor();
    while (field::opponentAt(charger, landing)) landing = field::moved(landing, direction);
    controler.selectedSkill->targetX = landing.x;
    controler.selectedSkill->targetY = landing.y;
    // The map bounds come first, so that the lookups of general and land get only cells on the
    // map.
    if (!field::onMap(landing) || field::generalAt(landing) ||
        History::walkCost(charger->jobId, history->getLandId(landing.x, landing.y)) == kImpassable)
        return false;

    controler.getSingleGain(cursorX, cursorY, 1);
    if (!controler.ai.curGain) return false;
    generateDashes(controler.ai);
    // From here the list holds nothing but the straight run built below.
    BattleActor::clearMoveList();
    const int distance = direction.x != 0 ? std::abs(landing.x - from.x) : std::abs(landing.y - from.y);
    MovePath path;
    // The cost doubles as the step count, and each entry copies the steps so far. A distance of 3
    // gives entries of one, two and three steps, so index `distance - 1` is the whole run.
    for (path.cost = 1; path.cost <= distance; ++path.cost) {
        path.cell = path.steps.emplace_back(field::moved(from, direction, path.cost));
        BattleActor::moveList.push_back(path);
    }
    controler.AssaultActor(distance - 1);
    controler.ActorDoAction();
    playSound(kSelectSound);
    return true;
}

// Each target's reaction waits for the projectile.
void BattleScreen::launchHighSkill() {
    constexpr int kAboveTheMap = 100, kOnePerTarget = 1;
    ActionGain* action = controler.ai.curGain.get();
    if (!action) return;
    const SkillAttr* skill = controler.selectedSkill;
    const int areaType = skill->straightAbility ? skill->straightAbility->area_type
                         : skill->shootAbility  ? skill->shootAbility->area_type
                                                : 0;
    const engine::Vec2 from = Coord2Position(history->cur_actor->x, history->cur_actor->y);

    HighSkill* shot = nullptr;
    for (const ActionSingleGain& outcome : action->gains) {
        HistoryActor* target = outcome.general;
        if (!target) continue;
        // Normally one projectile flies to the first target and the others wait for that same
        // shot. With area type 1 each target gets its own. If creating a shot failed, the next
        // target tries again, and the target without one waits 0.
        if (!shot || areaType == kOnePerTarget) {
            shot = HighSkill::create(skill, from, Coord2Position(target->x, target->y));
            if (shot) engine::Director::getInstance()->getRunningScene()->addChild(shot, kAboveTheMap);
        }
        target->waitTime = shot ? shot->getDurationTime() : 0;
    }
    action->critical = 1;
    action->fastCast = true;
}

// The clicked cell plays no part here: the target is already in `curGain`.
void BattleScreen::confirmComputerTarget() {
    constexpr int kBesiegeSound = 5;
    BattleAI& ai = controler.ai;
    HistoryActor& attacker = *history->cur_actor;
    if (modConst->EDITION_BESIEGE && ai.attackMode == kBesiegeAttack && attacker.side != Side::Own) {
        if (canBesiege(attacker, ai.curGain ? ai.curGain->firstTarget() : nullptr)) {
            sampleRichLabel(LL("weigong"));
            playSound(kBesiegeSound);
        } else {
            // When the siege falls through, mode and mark are cleared together, and the action
            // below still runs, as an attack in mode 0.
            ai.attackMode = 0;
            attacker.turn.besiegeMark = 0;
        }
    }
    controler.ActorDoAction();
}
