/*
 * Drops in the banner at the end of a battle and lets a one-second tick take it away again. The
 * first tick lifts it out and opens the bonus panel, the second closes it. Hiding and closing are
 * separate steps, because the tick belongs to the banner and has to outlive the hiding.
 */
#include "ui/battle/BattleEndController.h"

#include "battle/view/banners/BattleBonusController.h"
#include "platform/engine/actions/Actions.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/MaskGrayLayer.h"

void BattleEndController::initcsbFiles() {
    openLayout("ty_ZhanDouJieShu.csb", {.zOrder = kBattlePopupOrder, .mask = true, .parent = mainScene()});
    schedule([this](float) { testCountDown(); }, 1, "countdown");
}

void BattleEndController::show(bool visible) {
    if (visible) {
        // A banner that is still on its way out starts afresh.
        cleanup();
        tickCount = 0;
        initcsbFiles();
        return dropIn(view());
    }
    if (!isOpen()) return;
    KeyBackController::getInstance()->popViewController(this);
    // Touches pass the mask at once, not after the lift has ended. The banner then turns invisible
    // but stays open for its second tick.
    setMaskEnabled(false);
    liftOut(view(), [this] { setVisible(false); });
}

void BattleEndController::addParent(engine::Node* parent) {
    moveOpenPopup(*this, parent);
}

bool BattleEndController::popView() {
    if (!isOpen() || !isVisible()) return false;
    show(false);
    return true;
}

void BattleEndController::setMaskEnabled(bool enabled) {
    for (engine::Node* child : getChildren())
        if (auto* mask = dynamic_cast<MaskGrayLayer*>(child)) mask->setTouchEnabled(enabled);
}

void BattleEndController::testCountDown() {
    constexpr float kShrinkSeconds = 0.7f, kShrinkFactor = 0.2f, kShrinkPeriod = 0.3f;
    part("Panel_1")->runAction(engine::act::ease(engine::Ease::ElasticOut,
                                                 engine::act::scaleBy(kShrinkSeconds, kShrinkFactor), kShrinkPeriod));
    // At the first tick the count is 1 and the hand-over below runs; at the second it is 2 and the
    // banner closes.
    if (++tickCount > 1) return close();
    show(false);
    BattleBonusController::getInstance()->show(true);
    BattleBonusController::getInstance()->addParent(mainScene());
}
