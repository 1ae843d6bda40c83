/*
 * Runs the tutorial overlay as a small state machine over guideType and guideStep. The type has to
 * be set before show(true), which prepares the round-end and saving guides at once; the colour
 * legend and the first battle advance in update. endTeach leads from the legend into the first
 * battle and ends the round-end and saving guides through finish. targetRect holds the area last
 * cut out of the veil.
 */
#include "ui/battle/GuideController.h"

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/BattleScreen.h"
#include "battle/view/MapView.h"
#include "battle/view/panels/MiniMap.h"
#include "data/ChessData.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/text/Label.h"
#include "screens/classic/menu/MenuBarController.h"
#include "screens/classic/menu/widget/MenuBarView.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/account/cloud/StoreLoadController.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/KeyBackController.h"

namespace act = engine::act;

namespace {

engine::Rect sceneAreaOf(const engine::Node& node) {
    // Transforms the node's own box, from its origin to its content size, so the scale and
    // position of its parents are included.
    return node.getNodeToWorldTransform().apply(engine::Rect({}, node.getContentSize()));
}

/// The button that says yes to ending the round, in whichever dialog asks.
engine::Rect yesButtonArea() {
    // Goes from the last child backwards, so of several open dialogs with such a button the last
    // in the child order is taken.
    const std::vector<engine::Node*>& layers = mainScene()->getChildren();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        const auto* dialog = dynamic_cast<CommonPopScreen*>(*layer);
        if (const engine::Node* yes = dialog ? dialog->findDescendant("btn_queDing") : nullptr)
            return sceneAreaOf(*yes);
    }
    // This rectangle carries the button's centre as its origin, so half the size is taken off:
    // centre (200, 100) with size 80 by 40 gives the corner (160, 80).
    const engine::Rect centred = ComformScreenController::getInstance()->getYesButtonRect();
    return {centred.origin - centred.size.center(), centred.size};
}

}  // namespace

GuideController::GuideController() : guideView(engine::create<GuideView>(this, this)) {}

GuideController* GuideController::getInstance() {
    return &engine::immortal<GuideController>();
}

void GuideController::addParent(engine::Node* parent) {
    // While the view hangs on a parent, a further call is ignored, even with another parent.
    if (parent && !guideView->getParent()) parent->addChild(guideView, GuideVeil::kZOrder);
}

void GuideController::show(bool visible) {
    guideView->show(visible);
    // Taken off the back-key stack first in either case, so that a repeated show(true) does not
    // push a second entry.
    KeyBackController::getInstance()->popViewController(this);
    if (!visible) return;
    // Has to come before beginTeach, which sets guideStep for the saving guide; resetting it
    // afterwards would lose the menu bar step.
    frameCount = guideStep = 0;
    needPaint = true;
    beginTeach();
    KeyBackController::getInstance()->pushViewController(this);
}

void GuideController::setGuidType(int type) {
    guideType = static_cast<GuideView::GuideType>(type);
    guideStep = 0;
}

void GuideController::getParameter(GuideView::GuideType& type, int& step) {
    type = guideType;
    step = guideStep;
}

void GuideController::setNeedPaint(bool needed) {
    // With false, update no longer calls the legend and frameCount stands still. The overlay is
    // cleared either way.
    needPaint = needed;
    guideView->clearObjects();
}

void GuideController::beginTeach() {
    // These two guides point at something that is already there or is put up now. The other types
    // are built step by step in update.
    if (guideType == GuideView::kRoundEnd) updateRoundOverUI();
    if (guideType == GuideView::kSaving) updateMenuBarUI();
}

void GuideController::update(float) {
    // The pointer is just looked up in the screen list, not followed, as the battle may be gone.
    // It is cleared at once so that lockBattle and orderMinimap skip it from then on.
    if (battleScreen && !Chess::getInstance()->getScreenList().contains(battleScreen)) {
        battleScreen = nullptr;
        return show(false);
    }
    // Stands before the checks on the acting side, so the save button is followed whoever's turn
    // it is.
    if (guideType == GuideView::kSaving) return followSaveTarget();
    if (history->getPrevActionSide() != Side::Own || guideType == GuideView::kIdle) return;
    if (needPaint && guideType == GuideView::kUnitColors) updateLegend();
    // updateLegend may just have ended the legend and switched the type, in which case the first
    // battle can start within this same call.
    if (history->game_scene != 0 || history->getCurActionSide() != Side::Own) return;
    if (guideType == GuideView::kFirstBattle && battleScreen) updateSteps();
}

void GuideController::endTeach() {
    switch (guideType) {
        case GuideView::kUnitColors:
            orderMinimap(Side::None);
            frameCount = 0;
            // The legend does not finish the guide: the overlay stays up, and the new type starts
            // at step 0.
            setGuidType(GuideView::kFirstBattle);
            break;
        // Returns past the clearing below, so endSteps is in charge of the overlay.
        case GuideView::kFirstBattle: return endSteps();
        case GuideView::kRoundEnd: finish(); break;
        case GuideView::kSaving:
            history->guide_flag = 1;
            finish();
            // After finish, which makes the menu bar visible again; this takes the bar's view off
            // the scene.
            releaseMenuBar();
            break;
        case GuideView::kIdle: break;
    }
    guideView->clearObjects();
}

void GuideController::finish() {
    // Undoes what a guide may have changed in the battle. Without a battle screen the lock and the
    // minimap are skipped, while the teaching flag and the menu bar are still put back.
    lockBattle(false);
    orderMinimap(Side::None);
    Chess::getInstance()->isTeaching = false;
    show(false);
    MenuBarController::getInstance()->setViewVisible(true);
}

void GuideController::orderMinimap(Side top) {
    if (battleScreen && battleScreen->miniMap) battleScreen->miniMap->drawOrder = top;
}

void GuideController::lockBattle(bool locked) {
    if (battleScreen) battleScreen->controler.ai.guideLock = locked;
}

engine::Rect GuideController::areaOfCell(DPoint cell) {
    const DPoint corner = mapview::toScreen(cell);
    return GuideVeil::sceneAreaOf({corner.x, corner.y, kCellSize, kCellSize});
}

void GuideController::addCaption(std::string_view key, engine::Vec2 position) {
    auto* label = engine::Label::createWithSystemFont(LL(key), "", 15, {100, 50}, engine::TextHAlignment::Center);
    label->enableOutline(engine::color::kBlack);
    label->setAnchorPoint(engine::anchor::kCenter);
    label->setPosition(position);
    guideView->addObject(label);
}

void GuideController::addArrow(const std::string& picture, engine::Vec2 position, engine::Vec2 swing) {
    constexpr float kSeconds = 0.5f;
    engine::Sprite* arrow = createSharedSprite(picture);
    arrow->setName(picture);
    arrow->setAnchorPoint(engine::anchor::kBottomLeft);
    arrow->setPosition(position);
    arrow->runAction(act::moveBy(kSeconds, swing));
    // The loop moves by -swing and then by swing, which adds up to nothing, so the arrow does not
    // drift however long it runs. With a swing of (0, 10) it goes down 10 and up 10.
    arrow->runAction(act::repeatForever(act::sequence({act::moveBy(kSeconds, -swing), act::moveBy(kSeconds, swing)})));
    guideView->addObject(arrow);
}

void GuideController::placeSkipAtEdge() {
    guideView->setCloseButton({visibleSize().width - 40, visibleSize().height / 2});
}

void GuideController::updateLegend() {
    constexpr int kFramesPerSide = 120;
    // With 120 frames a side, the own general comes at count 1, the friend at 121, the enemy at
    // 241, and the legend ends at 360. Counts in between leave the picture alone, and updates
    // outside the own side's turn are not counted.
    switch (++frameCount) {
        case 1: placeSkipAtEdge(); return explainColor(history->battle_own.get(0), Side::Own, "lvsedaibiaowojun");
        case kFramesPerSide + 1:
            return explainColor(history->FindBattleActor(qvData->guide_actor_id), Side::Friend, "chengsedaibiaoyoujun");
        case 2 * kFramesPerSide + 1:
            return explainColor(history->FindBattleActor(qvData->oppo_actor_id), Side::Enemy, "lansedaibiaodijun");
        case 3 * kFramesPerSide: return endTeach();
        default: break;
    }
}

void GuideController::explainColor(HistoryActor* general, Side side, std::string_view key) {
    // The last picture stays when there is nobody to show.
    if (!general) return;
    // The map is centred before the cell is measured, so that the hole and the bubble fit the
    // place where the general then stands.
    history->CenterActor(general);
    orderMinimap(side);
    targetRect = areaOfCell({general->x, general->y});
    guideView->clearObjects();

    const engine::Vec2 corner(targetRect.minX(), targetRect.maxY());
    engine::Sprite* bubble = createSharedSprite("Guide/qipao.png");
    bubble->setAnchorPoint(engine::anchor::kBottomLeft);
    // Measured from the top left corner of the cell: for a corner at (100, 200) the bubble starts
    // at (109, 205) and the caption is centred on (130, 240).
    bubble->setPosition(corner + engine::Vec2(9, 5));
    guideView->addObject(bubble);
    addCaption(key, corner + engine::Vec2(30, 40));
    guideView->cutHole(targetRect);
}

void GuideController::updateRoundOverUI() {
    // Measured once and not followed, so the dialog has to be in place before show(true).
    targetRect = yesButtonArea();
    // Twice the screen's width puts the skip button out of reach: on a screen 960 wide it stands
    // at 1920.
    guideView->setCloseButton({visibleSize().width * 2, visibleSize().height / 2});
    guideView->clearObjects();
    guideView->cutHole(targetRect);
}

void GuideController::updateMenuBarUI() {
    guideStep = GuideView::kMenuBarStep;
    // Emptied so that followSaveTarget takes the first area it finds as a change and draws the
    // hole.
    targetRect = {};
    // Higher than usual, clear of the arrow over the save button.
    guideView->setCloseButton({visibleSize().width - 40, visibleSize().height * 0.75f});
    guideView->clearObjects();

    // This bar is on the scene only for the guide.
    MenuBarController* bar = MenuBarController::getInstance();
    bar->addParent(mainScene());
    bar->viewReloadMenu();
    bar->setViewVisible(true);
    bar->setViewWaitCommand(true);
    bar->viewShowBar();
    bar->setViewMenuBarGuide(true, [this] { updateStoreLoadUI(); });
}

void GuideController::updateStoreLoadUI() {
    guideView->clearObjects();
    // From here on followSaveTarget aims at the first save slot instead of the button.
    guideStep = GuideView::kSaveSlotStep;
    // Last, as it replaces the callback that is running.
    releaseMenuBar();
}

void GuideController::releaseMenuBar() {
    MenuBarController* bar = MenuBarController::getInstance();
    bar->getView()->removeFromParent();
    bar->setViewMenuBarGuide(false, [] {});
}

void GuideController::followSaveTarget() {
    const bool onBar = guideStep == GuideView::kMenuBarStep;
    const engine::Node* button = MenuBarController::getInstance()->getView()->getButtonByName("baocun");
    StoreLoadController* slots = StoreLoadController::getInstance();
    // Waits without drawing until the current target exists: the button in the menu bar step, the
    // open slot dialog after it. The line below relies on this when it follows the button pointer.
    if (onBar ? !button : !slots->isShown()) return;
    const engine::Rect area = onBar ? sceneAreaOf(*button) : slots->getFirstCellRect();
    // Redraws only when the target has moved. While the bar slides in, the hole goes along with
    // it; once it rests, the arrow is left to swing instead of being made anew at each update.
    if (area == targetRect) return;

    targetRect = area;
    guideView->clearObjects();
    guideView->cutHole(area);
    if (onBar) {
        addCaption("jiluyouxijindu", {area.minX() - 55, area.center().y - 5});
        addArrow("Guide/arrow3.png", {area.minX(), area.maxY()}, {0, 10});
        return;
    }
    const engine::Vec2 top(area.center().x, area.maxY());
    addCaption("dianjibaocunyouxi", top + engine::Vec2(100, 20));
    addArrow("Guide/arrow1.png", top, {-10, -10});
}
