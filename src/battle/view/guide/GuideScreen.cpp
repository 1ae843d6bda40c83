/*
 * Runs the tutorial on top of a live battle. `handleTimer` watches the battle's state and moves
 * `step` on, which places `hole`; the painting darkens what lies around the hole; and the pointer
 * methods return true to keep a touch or false to let it through to the battle. The meaning of
 * `step` depends on `type`, and finishing a talk also raises it. The computer player's own move
 * search supplies the cells to point at.
 */
#include "battle/view/guide/GuideScreen.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/BattleActor.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "battle/view/MapView.h"
#include "battle/view/menus/SelectActionScreen.h"
#include "battle/view/panels/MiniMap.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Button.h"
#include "graphics/controls/Pictures.h"
#include "graphics/controls/RichLabel.h"
#include "net/AnalyticsEvent.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/menu/MenuBarController.h"
#include "script/commands/battle/ScriptHideBattleActor.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr int kSkip = 0, kTalk = 10, kTalkPlace = 4;
constexpr int kLastBattleStep = 15, kLastOneTurnStep = 4, kSaveSlotStep = 2;
constexpr int kFramesPerSide = 120, kFramesPerProgressImage = 5, kBlinkFrames = 20, kBlinkShift = 10;

/// A part of a dialog that stands in the middle of the screen, which the guide lets through its veil.
struct DialogPart {
    int dialogWidth, dialogHeight;
    DRect part;  ///< from the dialog's top left

    // On an 800 by 480 screen the confirm button's dialog starts at (264, 162), so its hole starts
    // at (286, 306).
    DRect onScreen(const DRect& screen) const {
        return {(screen.width - dialogWidth) / 2 + part.x, (screen.height - dialogHeight) / 2 + part.y, part.width,
                part.height};
    }
};
constexpr DialogPart kConfirmButton{271, 155, {22, 144, 96, 32}};
constexpr DialogPart kFirstSaveSlot{607, 347, {30, 87, 541, 34}};

// Null when there is no own general. The step methods for a battle dereference the result, so
// `handleTimer` checks it before calling them.
HistoryActor* firstGeneral() {
    return history->battle_own.empty() ? nullptr : *history->battle_own.begin();
}

DPoint cellOf(const HistoryActor& general) {
    return {general.x, general.y};
}

// The result is in screen pixels and goes stale when the map scrolls.
DRect areaOf(DPoint cell) {
    const DPoint corner = mapview::toScreen(cell);
    return {corner.x, corner.y, kCellSize, kCellSize};
}

DRect saveButtonArea() {
    constexpr int kSide = 51;
    return {0, mapview::screen().height - kSide, kSide, kSide};
}

bool inside(const DRect& area, int x, int y) {
    return QVControl::contains(area, x, y);
}

}  // namespace

GuideScreen::GuideScreen(BattleScreen* battle, Type kind)
    : Screen(ScreenId::Guide),
      battleScreen(battle),
      type(kind),
      arrowFromRight(CreateGlobalImageFile("Guide/arrow1.png")),
      arrowFromLeft(CreateGlobalImageFile("Guide/arrow2.png")),
      arrowDown(CreateGlobalImageFile("Guide/arrow3.png")),
      bubbleImage(CreateGlobalImageFile("Guide/qipao.png")),
      skipImage(CreateGlobalImage("Guide/tiaoguo")),
      saveImage(CreateGlobalImageFile("Guide/dabaocun.png")) {
    // The files are numbered from 1, so index 0 holds progress1.
    for (int number = 1; ImagePtr & image : progressImages)
        image = CreateGlobalImageFile(fmt::format("ui/progress{}.png", number++));
    if (battle && firstGeneral()) history->CenterActor(firstGeneral());
    MenuBarController::getInstance()->setViewVisible(false);
}

void GuideScreen::onRemove() {
    MenuBarController::getInstance()->setViewVisible(false);
}

// Both counters restart because the legend used `frame` as its clock and the battle steps count
// from 0. The minimap is put back too, since the legend changed its draw order.
void GuideScreen::goToBattleGuide() {
    orderMinimap(Side::None);
    frame = step = 0;
    type = Type::Battle;
}

void GuideScreen::goToFreeMoveGuide() {
    frame = step = 0;
    type = Type::FreeMove;
}

// Reached by finishing as well as by skipping, so it must undo whatever a half-played guide has
// left behind, such as the lock on the computer player that holds from step 4 to 9 and again from
// 13.
void GuideScreen::endTeach() {
    if (type == Type::Battle) {
        if (replay.isRecording()) replay.saveScript(std::make_unique<ScriptHideBattleActor>(qvData->guide_actor_id));
        if (BattleActor* guide = BattleControler::getBattleActor(qvData->guide_actor_id))
            guide->setState(ViewState::Sinking);
    }
    lockBattle(false);
    orderMinimap(Side::None);
    if (type == Type::Saving) history->guide_flag = 1;
    leave();
    // Comes after `leave`, because `onRemove` hides the bar, and uses no member, because the
    // screen has been removed by then.
    MenuBarController::getInstance()->setViewVisible(true);
}

// The one-turn guide calls this directly and so skips the clean-up in `endTeach`.
void GuideScreen::leave() {
    chess->setTopScreen(nullptr);
    chess->isTeaching = false;
    removeScreen(this, true);
}

void GuideScreen::lockBattle(bool locked) {
    if (battleScreen) battleScreen->controler.ai.guideLock = locked;
}

void GuideScreen::orderMinimap(Side side) {
    if (battleScreen && battleScreen->miniMap) battleScreen->miniMap->drawOrder = side;
}

DRect GuideScreen::skipPlace() const {
    const DRect screen = mapview::screen();
    return {screen.width - widthOf(skipImage.get()), screen.height - 218, widthOf(skipImage.get()),
            heightOf(skipImage.get())};
}

void GuideScreen::addSkipButton() {
    skipButton = addControl<Button>(skipPlace(), "", kSkip, skipImage.get());
    skipButton->setDrawButtonRect(false);
}

void GuideScreen::handleTimer() {
    if (history->game_scene != 0 || history->getCurActionSide() != Side::Own) return;
    Screen::handleTimer();
    // The layout dialogue box sends no message when it has been read.
    if (talking && !talkLabel && !RichLabelController::getInstance()->isShow()) return endTalk();

    // The battle and one-turn steps use both pointers unchecked, so neither runs without them.
    const bool inBattle = battleScreen && firstGeneral();
    if (type == Type::Battle && inBattle) advanceBattleGuide();
    if (type == Type::OneTurn && inBattle) advanceOneTurn();
    if (type == Type::Saving) advanceSaving();
    if (type == Type::FixedHole && step == 0) {
        const DRect screen = mapview::screen();
        step = 1;
        dimmed = true;
        arrowShown = false;
        hole = kConfirmButton.onScreen(screen);
    }
}

// Has a side effect: success raises `step`. Callers therefore test the step number first and rely
// on `&&` to stop there. As the branches form one else-if chain, a timer tick passes at most one
// of these tests.
bool GuideScreen::reach(BattleState state) {
    if (firstGeneral()->actionPose != 0 || battleScreen->controler.state != state) return false;
    ++step;
    return true;
}

// Runs the search anew on each call and leaves its result in `curGain`, which `bestTarget` and
// `bestIsAttack` read. Without a gain the general's own cell is the answer.
DPoint GuideScreen::bestMove() {
    BattleAI& ai = battleScreen->controler.ai;
    HistoryActor* general = history->cur_actor ? history->cur_actor : firstGeneral();
    ai.GenerateMoveList(general);
    ai.GenerateMostGain();
    return ai.curGain ? ai.curGain->actCell : cellOf(*general);
}

// The move must be worked out first, since that fills in `curGain`. With no gain the target falls
// back to that same cell.
DPoint GuideScreen::bestTarget() {
    const DPoint move = bestMove();
    const auto& gain = battleScreen->controler.ai.curGain;
    return gain ? gain->targetCell : move;
}

// Searches nothing itself: it judges the gain left by the last `bestMove` or `bestTarget`. A gain
// that uses a skill, or has no target, does not count as an attack.
bool GuideScreen::bestIsAttack() const {
    const auto& gain = battleScreen->controler.ai.curGain;
    return gain && gain->firstTarget() && !gain->skill;
}

// Centring comes first, because the hole is measured against the scrolled map.
void GuideScreen::pointAt(DPoint cell) {
    history->CenterPos(cell.x, cell.y);
    hole = areaOf(cell);
    dimmed = arrowShown = true;
}

// Steps 2, 4, 6, 8, 11 and 14 are talks, which `endTalk` leaves; the others wait for the battle.
// For example, step 1 turns into 2 when the move region shows and talk 2 opens, and closing that
// talk gives step 3, which waits for the same state again. Inserting a step means renumbering
// those after it and `kLastBattleStep`.
void GuideScreen::advanceBattleGuide() {
    // Lifts the veil for the talk, while a plain `say` leaves it as it was.
    const auto explain = [this](int talkNumber) {
        dimmed = false;
        say(talkNumber);
    };
    if (step == 0 && reach(BattleState::ChooseUnit)) {
        pointAt(cellOf(*firstGeneral()));
        skipArea = skipPlace();
    } else if (step == 1 && reach(BattleState::MoveRegionShown)) {
        explain(2);
    } else if (step == 3 && reach(BattleState::MoveRegionShown)) {
        lockBattle(true);
        pointAt(bestMove());
        say(3);
    } else if (step == 5 && reach(BattleState::ActionMenu)) {
        say(4);
    } else if (step == 7 && reach(BattleState::ActionMenu)) {
        pointAt(bestTarget());
        say(5);
    } else if (step == 9 && reach(BattleState::ActionMenu)) {
        lockBattle(false);
        const bool attack = bestIsAttack();
        const auto* menu = chess->open<SelectActionScreen>(&battleScreen->controler);
        // For an attack the menu tells where its target is. Otherwise the hole keeps the corner
        // that step 7 gave it.
        const DPoint corner = attack ? DPoint(menu->attackTargetX, menu->attackTargetY) : DPoint(hole.x, hole.y);
        hole = {std::max(corner.x, 0), std::max(corner.y, 0), 58, 58};
        dimmed = arrowShown = true;
    } else if (step == 10 && reach(BattleState::ChooseTarget)) {
        explain(6);
    } else if (step == 12 && reach(BattleState::ChooseTarget)) {
        lockBattle(true);
        pointAt(bestTarget());
    } else if (step == 13 && firstGeneral()->turn.actionFinished) {
        // The end of the general's action is awaited here rather than a battle state, so the step
        // is raised by hand. Closing talk 7 then makes it 15, which ends the guide.
        ++step;
        explain(7);
    }
}

void GuideScreen::advanceOneTurn() {
    if (step == 0 && reach(BattleState::ChooseUnit)) {
        hole = areaOf(cellOf(*firstGeneral()));
    } else if (step == 1 && reach(BattleState::MoveRegionShown)) {
        hole = areaOf(bestMove());
        dimmed = true;
    } else if (step == 2 && history->cur_actor && reach(BattleState::ActionMenu)) {
        const DRect screen = mapview::screen(), general = areaOf(cellOf(*history->cur_actor));
        // Puts the hole on the roomier side: on a screen 800 wide, a general at x 500 gives 410
        // and one at x 300 gives 358.
        const int x = general.x + (general.x > screen.width / 2 ? -90 : 58);
        const int y = general.y + (bestIsAttack() ? -36 : 59);
        // `reach` has just made this step 3. Without an attack there is no target to choose, so it
        // jumps to 4, the step at which a touch in the hole closes the guide.
        if (!bestIsAttack()) ++step;
        // Room for 81 by 181 pixels is kept inside the screen, then the hole is inset by 5. An
        // attack by a general at y 10 gives -26, which is clamped to 0, so the hole's top is 5.
        // The screen must be at least that large for the clamp to be valid.
        hole = {std::clamp(x, 0, screen.width - 81) + 5, std::clamp(y, 0, screen.height - 181) + 5, 70, 30};
        dimmed = true;
    } else if (step == 3 && reach(BattleState::ChooseTarget)) {
        hole = areaOf(bestTarget());
        dimmed = true;
    }
}

void GuideScreen::advanceSaving() {
    const DRect screen = mapview::screen();
    // Set again on each timer tick, as step 2 is entered from `pointerReleased`, which does not
    // move the hole.
    if (step == kSaveSlotStep) hole = kFirstSaveSlot.onScreen(screen);
    if (step != 0) return;
    step = 1;
    dimmed = arrowShown = true;
    // The strip left bright spans the whole bottom edge, but touches are accepted just in the
    // smaller `saveButtonArea`.
    hole = {0, screen.height - 60, screen.width, 60};
    skipArea = skipPlace();
    addSkipButton();
    MenuBarController::getInstance()->viewReloadMenu();
    MenuBarController::getInstance()->viewShowBar();
}

// Talks are numbered from 1. With the layout dialogue box `talkLabel` stays null, and that is how
// the other methods tell the two kinds of dialogue apart.
void GuideScreen::say(int talkNumber) {
    const std::string& text = qvData->guideTalk[talkNumber - 1];
    talking = true;
    if (modConst->IS_USING_RICHLABEL_CCS) {
        RichLabelController::getInstance()->setInfo(text, kTalk, qvData->guide_actor_id, kTalkPlace);
        RichLabelController::getInstance()->addToParent(mainScene(), 0);
    } else {
        talkLabel = appendActiveControl(std::make_unique<RichLabel>(text, kTalk, qvData->guide_actor_id, kTalkPlace));
    }
}

void GuideScreen::endTalk() {
    if (talkLabel)
        removeControl(std::exchange(talkLabel, nullptr));
    else
        RichLabelController::getInstance()->removeFromParent();
    talking = false;
    // Ending the guide removes this screen, so it has to be the last thing done here and callers
    // should touch no member afterwards.
    if (++step == kLastBattleStep && type == Type::Battle) endTeach();
}

void GuideScreen::onMessage(Message* message) {
    if (message->type == kTalk && talking) endTalk();
    if (message->type != kSkip + Button::kReleased) return;
    // Posted first, while the screen that holds the type and step is still in place.
    analytics::post("equip_intensified", {{"guide_id", static_cast<int>(type)}, {"guide_step", step}});
    endTeach();
}

bool GuideScreen::pointerPressed(int x, int y) {
    switch (type) {
        case Type::OneTurn:
        case Type::FixedHole: return !inside(hole, x, y);
        case Type::FreeMove: return false;
        case Type::Battle:
            if (talkLabel) talkLabel->pointerPressed(x, y);
            // During a talk the battle gets no press at all, not even one inside the hole.
            return talking || !inside(hole, x, y) || inside(skipArea, x, y);
        case Type::Saving:
            if (inside(step == kSaveSlotStep ? hole : saveButtonArea(), x, y)) return false;
            if (inside(skipArea, x, y)) skipButton->pointerPressed(x, y);
            return true;
        default: return true;
    }
}

// Mirrors `pointerPressed`, but the guide's own reactions happen here, on release: a touch in the
// hole lifts the veil until a later step sets it again.
bool GuideScreen::pointerReleased(int x, int y) {
    switch (type) {
        case Type::OneTurn:
        case Type::FixedHole:
            if (!inside(hole, x, y)) return true;
            dimmed = false;
            // The release is still passed on, so the last touch both closes the guide and acts on
            // the battle.
            if (step == kLastOneTurnStep) leave();
            return false;
        case Type::FreeMove: return false;
        case Type::Legend:
            // In the legend the hole is the skip button's place, so a touch there skips ahead to
            // the battle guide and does not end the tutorial.
            if (inside(hole, x, y)) goToBattleGuide();
            return true;
        case Type::Battle:
            if (talking) {
                if (talkLabel) talkLabel->pointerReleased(x, y);
            } else if (inside(hole, x, y)) {
                dimmed = false;
                return false;
            } else if (inside(skipArea, x, y)) {
                endTeach();
            }
            return true;
        case Type::Saving:
            if (inside(step == kSaveSlotStep ? hole : saveButtonArea(), x, y)) {
                // The first accepted release, on the save button, makes this step 2. The next, on
                // the save slot, ends the guide. Both are passed on so that they take effect
                // below.
                if (step == kSaveSlotStep)
                    endTeach();
                else
                    ++step;
                return false;
            }
            if (inside(skipArea, x, y)) skipButton->pointerReleased(x, y);
            return true;
        default: return true;
    }
}

void GuideScreen::onPaint(DBufferGraphics* graphics) {
    // Free move returns before the controls are painted as well. With just the veil lifted, the
    // controls, such as a talk, still appear.
    if (history->getCurActionSide() != Side::Own || type == Type::FreeMove) return;
    if (dimmed) {
        graphics->setFont(kFont14);
        if (type == Type::Legend)
            paintLegend(graphics);
        else if (type == Type::Loading)
            paintLoading(graphics);
        else if (const int blink = paintShade(graphics); type == Type::Saving)
            paintSaving(graphics, blink);
        else if (type == Type::OneTurn || arrowShown)
            paintArrow(graphics, blink);
        graphics->resetFont();
    }
    Screen::onPaint(graphics);
}

/// Gives how far the blinking arrow stands off in this frame.
int GuideScreen::paintShade(DBufferGraphics* graphics) {
    const DRect screen = mapview::screen();
    const int right = hole.x + hole.width, bottom = hole.y + hole.height;
    // Four bands that meet without overlapping, so no part is darkened twice. On an 800 by 480
    // screen, a hole at (100, 200) of 48 by 48 leaves bands 200 high above, 232 high below, 100
    // wide to the left and 652 wide to the right.
    graphics->fillTransRect_Black(0, 0, screen.width, hole.y);
    graphics->fillTransRect_Black(0, bottom, screen.width, screen.height - bottom);
    graphics->fillTransRect_Black(0, hole.y, hole.x, hole.height);
    graphics->fillTransRect_Black(right, hole.y, screen.width - right, hole.height);
    // Frames 0 to 9 give 0 and frames 10 to 19 give 10.
    frame = (frame + 1) % kBlinkFrames;
    return frame >= kBlinkFrames / 2 ? kBlinkShift : 0;
}

void GuideScreen::paintArrow(DBufferGraphics* graphics, int blink) const {
    const int y = hole.y - hole.height - blink;
    // A hole reaching past the middle gets its arrow on the left, where there is more room.
    if (hole.x + hole.width > mapview::screen().width / 2)
        graphics->drawImage(arrowFromLeft.get(), hole.x - hole.width - blink, y);
    else
        graphics->drawImage(arrowFromRight.get(), hole.x + hole.width + blink, y);
}

void GuideScreen::paintLegend(DBufferGraphics* graphics) {
    struct Entry {
        Side side;
        const HistoryActor* general;
        const char* textKey;
    };
    const Entry entries[] = {{Side::Own, firstGeneral(), "lvsedaibiaowojun"},
                             {Side::Friend, history->FindBattleActor(qvData->guide_actor_id), "chengsedaibiaoyoujun"},
                             {Side::Enemy, history->FindBattleActor(qvData->oppo_actor_id), "lansedaibiaodijun"}};
    // Frame 250 picks entry 2, the enemy. The index stays in range because reaching frame 360
    // switches to the battle guide, which resets the count.
    const auto& [side, general, textKey] = entries[frame / kFramesPerSide];
    if (frame == 0) {
        addSkipButton();
        hole = skipPlace();
    }
    orderMinimap(side);
    // A side whose general is not found still uses up its 120 frames, with no veil or bubble.
    if (general) {
        // Scrolls once, at the start of a side's turn in the legend.
        if (frame % kFramesPerSide == 0) history->CenterActor(general);
        const DRect screen = mapview::screen(), cell = areaOf(cellOf(*general));
        const DRect map = battleScreen && battleScreen->miniMap ? battleScreen->miniMap->rect : DRect();
        // Leaves two openings, the general's cell and the minimap in the top right corner. Without
        // a minimap the second one is empty.
        graphics->fillTransRectButRect_Black(0, 0, screen.width, screen.height, cell.x, cell.y, cell.width, cell.height,
                                             screen.width - map.width, 0, map.width, map.height);
        const int top = cell.y - heightOf(bubbleImage.get());
        const std::string text = LL(textKey);
        graphics->drawImage(bubbleImage.get(), cell.x + 9, top - 5);
        graphics->setColor_RGB(mapview::kWhite)
            .drawString(text, cell.x + (hole.width - graphics->getStringWidth(text)) / 2,
                        top - graphics->getCurrFontHeight() - 10);
    }
    if (++frame == kFramesPerSide * std::ssize(entries)) goToBattleGuide();
}

void GuideScreen::paintSaving(DBufferGraphics* graphics, int blink) const {
    const int line = graphics->getCurrFontHeight(), arrow = heightOf(arrowDown.get());
    graphics->setColor_RGB(mapview::kWhite);
    if (step == kSaveSlotStep) {
        graphics->drawString(LL("dianjibaocunyouxi"), 400, hole.y - line - 5);
        graphics->drawImage(arrowFromRight.get(), 300 + blink, hole.y - arrow - blink);
    } else {
        const int top = mapview::screen().height - heightOf(saveImage.get()) - line - 5;
        graphics->drawString(LL("jiluyouxijindu"), 0, top);
        graphics->drawImage(arrowDown.get(), hole.x, top - arrow - 5 - blink);
    }
}

void GuideScreen::paintLoading(DBufferGraphics* graphics) {
    const DRect screen = mapview::screen();
    graphics->fillTransRect_Black(0, 0, screen.width, screen.height);
    // A picture lasts 5 frames, so frame 12 shows index 2, and the 8 pictures repeat after 40
    // frames.
    const QVImage* image = progressImages[frame / kFramesPerProgressImage].get();
    graphics->drawImage(image, screen.width / 2 - widthOf(image), screen.height / 2 - heightOf(image));
    frame = (frame + 1) % (kFramesPerProgressImage * std::ssize(progressImages));
}
