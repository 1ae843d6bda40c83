// The pointer, short of a click, and the keys.

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "battle/ai/Field.h"
#include "battle/view/MapView.h"
#include "battle/view/menus/SelectActionScreen.h"
#include "battle/view/panels/ActorInfo.h"
#include "battle/view/panels/AttackGainInfo.h"
#include "battle/view/panels/MiniMap.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/controls/Button.h"
#include "graphics/controls/PromptScreen.h"
#include "net/StatConfig.h"
#include "platform/engine/Director.h"
#include "platform/engine/system/Log.h"
#include "screens/classic/generals/ActorInfoController.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "screens/classic/generals/ActorInfoWithStuntScreen.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController.h"
#include "screens/classic/menu/MenuBarController_xv_yv.h"
#include "ui/account/cloud/StoreLoadController.h"
#include "ui/battle/GuideController.h"
#include "ui/battle/GuideSController.h"
#include "ui/common/CommonPopScreen.h"

using namespace mapview;

namespace {

void openSlots(StoreLoadController::StoreLoadType type) {
    StoreLoadController* slots = StoreLoadController::getInstance();
    slots->setType(type);
    slots->show(true);
}

/// Stops a pixel short of the last full view.
int scrolled(int offset, int cells, int viewSize) {
    // On a map 960 wide with a view of 480 the offset runs from 0 to 479. The lower bound is
    // applied last, so a map smaller than the view stays at 0.
    return std::max(std::min(offset, cells * kCellSize - viewSize - 1), 0);
}

void showInScene(auto* panel) {
    panel->addParent(engine::Director::getInstance()->getRunningScene());
    panel->show(true);
}

}  // namespace

bool BattleScreen::isReplaying() {
    return replay.mode == BattleReplay::Mode::Playing;
}

bool BattleScreen::isChoosing() const {
    return controler.state == BattleState::ChooseUnit || controler.state == BattleState::MoveRegionShown ||
           controler.state == BattleState::ChooseTarget;
}

bool BattleScreen::pointerPressed(int x, int y) {
    clear(landInfo);
    // On a touch screen the press moves the cursor first, as a hover would, and may bring up the panel of what lies
    // under the finger. That panel is the press's answer: the same press is not also a press on it, which would close
    // it at once.
    const QVControl* const shownBefore = infoPopup;
    if (history->drag_on_press) pointerDragged(x, y);
    const QVControl* const opened = infoPopup != shownBefore ? infoPopup : nullptr;
    // The press goes to the visible controls in order until one accepts it, leaving out the panel
    // this press has just opened.
    const auto offer = [&] {
        const auto& all = getControls();
        for (int i = 0; i < all.size(); ++i) {
            QVControl* control = all.elementAt(i);
            if (control != opened && control->visible && control->pointerPressed(x, y)) return true;
        }
        return false;
    };
    // While a talk label stands, the press belongs to the controls alone and does not start a
    // drag.
    if (!modConst->IS_USING_RICHLABEL_CCS && talkLabel) return offer();
    // `auto_run` is tested again because the pressed control may itself have switched it on.
    if (!BattleControler::auto_run && offer() && !BattleControler::auto_run) return true;
    lastPointerX = x;
    lastPointerY = y;
    return true;
}

bool BattleScreen::pointerPressDragged(int x, int y) {
    if (!isChoosing() && !isReplaying()) return false;
    // The exchange gives the previous position and stores the new one: a finger going from 100 to
    // 130 changes the offset by -30, so the map follows the finger.
    history->view_x =
        scrolled(history->view_x + std::exchange(lastPointerX, x) - x, history->map_width, screen().width);
    history->view_y =
        scrolled(history->view_y + std::exchange(lastPointerY, y) - y, history->map_height, screen().height);
    return true;
}

bool BattleScreen::pointerScrolled(float dx, float dy, int x, int y) {
    if (Screen::pointerScrolled(dx, dy, x, y)) return true;
    if (!isChoosing() && !isReplaying()) return false;
    // The cast cuts fractions off towards zero: a delta of -2.7 moves the view by 2, and one of
    // 0.9 not at all.
    history->view_x = scrolled(history->view_x - static_cast<int>(dx), history->map_width, screen().width);
    history->view_y = scrolled(history->view_y - static_cast<int>(dy), history->map_height, screen().height);
    return true;
}

bool BattleScreen::pointerDragged(int x, int y) {
    if ((isTalking() || Screen::pointerDragged(x, y)) && !isReplaying()) return true;
    trackEdgeBand(x, y);

    const DPoint cell = cellAt(x, y);
    // Movement within one cell ends here, so the panel is not rebuilt for each pixel. Outside the
    // choosing states the cursor stays where it was.
    if (cell == cursor() || !isChoosing()) return true;
    cursorX = cell.x;
    cursorY = cell.y;
    clear(infoPopup);
    hoverActor = field::generalAt(cell);
    // This may clear `hoverActor`, so the test for null has to follow it; otherwise a panel would
    // reveal a concealed enemy.
    isEnemyVisible();
    if (!hoverActor) return true;

    const bool aiming = controler.state == BattleState::ChooseTarget;
    if (aiming && BattleControler::auto_run) return true;
    const ActionSingleGain* outcome = aiming ? controler.getSingleGain(cell.x, cell.y, 0) : nullptr;
    if (outcome && outcome->general) {
        // The gain panel keeps clear of the mini map as well, but only while that is visible and
        // not slid away.
        const bool mapShows = miniMap && miniMap->visible && miniMap->slideState != MiniMap::Slide::Hidden;
        fill<AttackGainInfo>(infoPopup, outcome, kGainInfo)
            ->standClearOf(history->cur_actor, mapShows ? &miniMap->rect : nullptr);
        infoAge = 0;
    } else {
        showActorInfo(cell);
    }
    return true;
}

void BattleScreen::showActorInfo(DPoint cell) {
    fill<ActorInfo>(infoPopup, hoverActor, history->getLandAttr(cell.x, cell.y), kActorInfo)->standClearOf(litCells());
    infoAge = 0;
}

void BattleScreen::trackEdgeBand(int x, int y) {
    constexpr int kBand = 5;
    const ChessViewTool* view = ChessViewTool::getInstance();
    DSizeF size = view->getScreenSize();
    // Outside full screen the visible size is brought into screen units, and the smaller value
    // wins: 1000 visible at scale 2 counts as 500. The scale is checked first to avoid dividing by
    // zero.
    if (const DSizeF scale = view->getFullScreenScale();
        history->setting(Setting::FullScreen) != 1 && scale.width > 0 && scale.height > 0) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        size = {std::min(size.width, visible.width / scale.width),
                std::min(size.height, visible.height / scale.height)};
    }
    // With a width of 800, x counts as the edge from 0 to 4 and from 796 up.
    const bool atEdge =
        x < kBand || y < kBand || x > static_cast<int>(size.width) - kBand || y > static_cast<int>(size.height) - kBand;
    const bool inBand = atEdge && MenuBarController::getInstance()->viewIsVisible();
    // `edgeBand` remembers the last answer, so the land panel is cleared on entering the band and
    // not on each move within it.
    if (inBand && !edgeBand) clear(landInfo);
    edgeBand = inBand;
}

// Despite its name, this returns true when the general under the cursor was concealed and has been
// dropped from `hoverActor`. The fog is set first, so the test uses its present state. The callers
// here want the dropping and ignore the result.
bool BattleScreen::isEnemyVisible() {
    setFog();
    if (history->getCurActionSide() != Side::Own || !hoverActor || !concealed(*hoverActor)) return false;
    hoverActor = nullptr;
    return true;
}

bool BattleScreen::RpointerPressed(int x, int y) {
    engine::log::debug("===========RpointerPressed============");
    BattleControler::ClearGain();
    if ((Screen::RpointerPressed(x, y) || history->getCurActionSide() != Side::Own) && !isReplaying()) return true;
    // The general is taken from the cursor, not from x and y, because `cornerPress` sends a corner
    // of the screen.
    hoverActor = field::generalAt(cursor());

    if (isReplaying()) {
        if (HistoryActor* general = field::generalAt(clampToMap(cellAt(x, y)))) {
            openDetails(general);
            playSound(kSelectSound);
        }
        return false;
    }

    if (controler.state == BattleState::MoveRegionShown) {
        // The region is cancelled while `cur_actor` is still the general it belongs to. Afterwards
        // the general under the cursor takes its place, or null on empty ground.
        controler.CancelMoveRegion();
        playSound(kCancelSound);
        isEnemyVisible();
        history->cur_actor = hoverActor;
        if (hoverActor) openDetails(hoverActor);
        offerMenuButton();
    } else if (controler.state == BattleState::ChooseTarget) {
        // A finger held on a general asks for its details, as it does before the choice; the targets wait for them.
        HistoryActor* held = missedTap ? nullptr : field::generalAt(clampToMap(cellAt(x, y)));
        // A concealed general under the finger opens nothing, and the press cancels the choice as
        // it would on empty ground.
        if (held && !concealed(*held)) {
            openDetails(held);
            playSound(kSelectSound);
        } else {
            cancelTargetChoice();
        }
    } else if (controler.state == BattleState::ChooseUnit) {
        constexpr int kAlwaysAsk = 2;
        isEnemyVisible();
        history->cur_actor = hoverActor;
        if (hoverActor && modConst->IS_SUPPORT_STUNT_INFO == 1 && GuideController::getInstance()->isShow()) return true;
        // On empty ground the player is asked whether to end the phase. The mode 2 lies above the
        // limit of 1 in `nextRound`, so the question comes even where the script ends phases at
        // once.
        hoverActor ? openDetails(hoverActor) : nextRound(kAlwaysAsk);
        playSound(kSelectSound);
        putMenuAway();
    }
    return true;
}

void BattleScreen::cancelTargetChoice() {
    BattleAI& ai = controler.ai;
    // With exactly one bonus attack, backing out lets the action run on without a menu. Otherwise
    // the action menu opens again, and a count above one is reset to 0.
    if (ai.bonusAttacks == 1) {
        controler.state = BattleState::RunAction;
    } else {
        chess->open<SelectActionScreen>(&controler);
        controler.state = BattleState::ActionMenu;
        if (ai.bonusAttacks > 1) ai.bonusAttacks = 0;
    }
    // Both ways out drop the gains, the skill and the good, so that the next choice does not start
    // with the old ones.
    ai.ClearGainList();
    controler.selectedSkill = nullptr;
    controler.selectedGood = nullptr;
    playSound(kCancelSound);
    putMenuAway();
}

void BattleScreen::openDetails(HistoryActor* general) {
    // The small panel of the general under the finger would stand beside or behind the details, which tell more.
    clear(infoPopup);
    if (modConst->IS_SUPPORT_STUNT_INFO == 1 && history->inBattle()) {
        chess->open<ActorInfoWithStuntScreen>(general);
        return;
    }
    // The yv panel is held back whenever the guide shows; the classic one only when the guide
    // shows during a replay. The general is stored beforehand in either case, since the panels get
    // no argument.
    const bool guided = GuideSController::getInstance()->isShow();
    if (modConst->useYvScreens && !isReplaying()) {
        current_actor_yv = general;
        CHANGEACTOR_YV = 0;
        if (!guided) showInScene(ActorInfoController_yv::getInstance());
    } else {
        current_actor = general;
        CHANGEACTOR = 0;
        if (!guided || !isReplaying()) showInScene(ActorInfoController::getInstance());
    }
}

void BattleScreen::stepBack() {
    // The walk is taken back by the action ring, which hears the key while it shows.
    const bool ownChoice = history->getCurActionSide() == Side::Own && !isReplaying();
    if (ownChoice && controler.state == BattleState::ChooseTarget) return cancelTargetChoice();
    if (ownChoice && controler.state == BattleState::MoveRegionShown) {
        controler.CancelMoveRegion();
        playSound(kCancelSound);
        return offerMenuButton();
    }
    // Reached when there is no choice of the player's to take back, which includes replays and the
    // other sides' phases.
    chess->getStatConfig()->startExit();
}

void BattleScreen::cornerPress() {
    // `missedTap` keeps the right press from treating a general drawn in that corner as one held
    // by the finger. The earlier value is put back, not plain false, so a nested call does not end
    // the outer one's mark.
    const bool earlier = std::exchange(missedTap, true);
    RpointerPressed(0, screen().height - 1);
    missedTap = earlier;
}

void BattleScreen::offerMenuButton() {
    MenuBarController_xv_yv* bar = MenuBarController_xv_yv::getInstance();
    // The button opens the bar, so it is offered only while the bar is closed.
    if (bar->viewIsVisible()) return;
    if (hideButton) hideButton->visible = true;
    bar->setViewVisible(false);
}

void BattleScreen::putMenuAway() {
    // In trustee mode both the button and the bar stay as they are.
    if (qvData->trusteeMode) return;
    if (hideButton) hideButton->visible = false;
    MenuBarController_xv_yv::getInstance()->setViewVisible(false);
}

bool BattleScreen::onKeyPressed(int key) {
    switch (key) {
        case kKeyBack: stepBack(); break;
        case kKeySpace: history->setSetting(Setting::HpBars, !history->setting(Setting::HpBars)); break;
        case kKeyL: openSlots(StoreLoadController::LOAD); break;
        case kKeyM:
            if (miniMap) miniMap->changeState();
            break;
        case kKeyS:
            // Saving can be refused at this moment; loading with L has no such check.
            if (!menu::refusesSaving()) openSlots(StoreLoadController::SAVE);
            break;
        default: Screen::onKeyPressed(key); break;
    }
    return true;
}

void BattleScreen::nextRound(int mode) {
    // While the guide holds its lock, neither the question nor the immediate end of the phase gets
    // through.
    if (controler.ai.guideLock) return;
    // The phase ends with the bar put away, as the bar's other buttons put it away as they act: left open over the
    // other sides' phases, it took the first Back of the player's next phase.
    if (history->peekVar(Var::EndPhaseAtOnce) != 0 && mode <= 1 && !GuideController::getInstance()->isShow()) {
        putMenuAway();
        return controler.RoundStartFriend();
    }

    // The answer arrives after this method has returned. The callback uses `this`, hence the guard
    // tied to the screen's lifetime.
    const auto onAnswer = lifetime.guard([this](CommonPopScreen::EventType answer) {
        if (answer != CommonPopScreen::EVENT_CONFIRM) return;
        putMenuAway();
        controler.RoundStartFriend();
        controler.GenerateRoundEffect(Side::Friend);
    });
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("shifoujiesubenhuihe"),
                                                           CommonPopScreen::TYPE_CONFIRM_CANCEL, onAnswer);
    if (history->game_scene == 0 && history->GetCurRound() == history->battle_flag_a) openGuide(kEndPhaseGuide);
}

void BattleScreen::nextActor() {
    history->cur_actor = history->getNextActiveOwn();
    // With no general left to act, `cur_actor` stays null and a prompt offers to end the phase
    // instead.
    if (!history->cur_actor) {
        chess->open<PromptScreen>(LL("meiyoukezhixingbudui"), this, kAskEndPhase);
        return;
    }
    pointAt(history->cur_actor);
    controler.ShowMoveRegion();
}

void BattleScreen::pointAt(const HistoryActor* general) {
    // The view is centred first, because the screen position of a cell depends on the scroll
    // offset. The simulated drag then sets the cursor and the hover panel as a real pointer would.
    history->CenterActor(general);
    const DPoint at = toScreen(field::cellOf(general));
    pointerDragged(at.x, at.y);
}

void BattleScreen::autopointClicked(int x, int y) {
    // `bslock` lets this click through in phases that are not the player's. It must be lowered
    // again, or the player's own clicks would get through then too.
    bslock = 1;
    pointerClicked(x, y);
    bslock = 0;
}
