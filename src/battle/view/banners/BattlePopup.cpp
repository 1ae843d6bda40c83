#include "battle/view/banners/BattlePopup.h"

#include "battle/BattleControler.h"
#include "platform/engine/actions/Actions.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/MaskGrayLayer.h"

namespace act = engine::act;

void moveOpenPopup(Popup& popup, engine::Node* parent) {
    if (parent && popup.isOpen() && popup.getParent() != parent) parent->addChild(&popup, kBattlePopupOrder);
}

void BattlePopup::openBanner(const std::string& file) {
    openLayout(file, {.zOrder = kBattlePopupOrder, .mask = true, .parent = mainScene()});
    // The mask holds the player's hand while the banner tells of the battle. While the computer plays the player's
    // side there is nothing to hold, and the button that stops it, beneath the mask, stops it at the first tap.
    for (engine::Node* child : getChildren()) {
        if (auto* mask = dynamic_cast<MaskGrayLayer*>(child))
            mask->passTouchesWhile([] { return BattleControler::isTrustee != 0; });
    }
}

void BattlePopup::show(bool visible) {
    if (leaving) return;
    if (visible) {
        if (!isOpen()) {
            initcsbFiles();
            schedule([this](float) { testCountDown(++ticks); }, 1, "countdown");
        }
        KeyBackController::getInstance()->pushViewController(this);
        return enter();
    }

    leaving = true;
    keepUntilFrameEnd();
    forget();
    if (!isOpen()) return;
    KeyBackController::getInstance()->popViewController(this);
    for (engine::Node* child : getChildren()) {
        if (auto* mask = dynamic_cast<MaskGrayLayer*>(child)) mask->setTouchEnabled(false);
    }
    liftOut(view(), [this] { close(); });
}

bool BattlePopup::popView() {
    if (leaving || !isOpen()) return false;
    show(false);
    return true;
}

void BattlePopup::shrink(engine::Node* node, float period) {
    constexpr float kSeconds = 0.7f, kFactor = 0.2f;
    node->runAction(act::ease(engine::Ease::ElasticOut, act::scaleBy(kSeconds, kFactor), period));
}
