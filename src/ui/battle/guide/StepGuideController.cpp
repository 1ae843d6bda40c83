/*
 * Puts a guide player on the scene and ties its showing to the back key and the sign-in screens.
 * The player ends its own run through `closeCallback`, which leads back to `show` here, so a
 * finished run and an outside call take the same path. The two singletons differ in the view they
 * create and in what they let be set on it.
 */
#include "ui/battle/guide/StepGuideController.h"

#include "data/ChessData.h"
#include "platform/engine/Director.h"
#include "platform/engine/scene/Scene.h"
#include "state/History.h"
#include "ui/battle/GuideRController.h"
#include "ui/battle/GuideSController.h"
#include "ui/battle/guide/GuideRView.h"
#include "ui/battle/guide/GuideSView.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/ScreenTools.h"

StepGuideController::StepGuideController(StepGuideView* player) : view(player) {
    view->closeCallback = [this](bool visible) { show(visible); };
}

StepGuideController::~StepGuideController() = default;

void StepGuideController::addParent(engine::Node* parent) {
    if (parent && !view->getParent()) parent->addChild(view, GuideVeil::kZOrder);
}

void StepGuideController::show(bool visible) {
    constexpr int kNewerSignInButton = 15, kActivitySignInButton = 16, kButtonShown = 1;
    view->show(visible);
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->setGuideShown(visible);
    // Taken off before it is pushed again, so that showing twice does not stack this controller
    // twice.
    KeyBackController::getInstance()->popViewController(this);
    if (visible) return KeyBackController::getInstance()->pushViewController(this);

    // Reached only when hiding; each screen opens by itself only if its button's entry is 1.
    if (history->array_50[kActivitySignInButton] == kButtonShown) qvData->autoShowActivitySignIn();
    if (history->array_50[kNewerSignInButton] == kButtonShown) qvData->autoShowNewerSignIn();
}

bool StepGuideController::isShow() const {
    return view->isVisible();
}

bool StepGuideController::isSwallowTouches() const {
    return view->listenIsSwallowsTouches();
}

GuideRController::GuideRController() : StepGuideController(engine::create<GuideRView>()) {}

GuideRController* GuideRController::getInstance() {
    return &engine::immortal<GuideRController>();
}

void GuideRController::setScene(int scene) {
    // The cast holds because the constructor passes a `GuideRView` and the view is never replaced.
    static_cast<GuideRView*>(getView())->setScene(scene);
}

GuideSController::GuideSController() : StepGuideController(engine::create<GuideSView>()) {}

GuideSController* GuideSController::getInstance() {
    return &engine::immortal<GuideSController>();
}

void GuideSController::setGuide(int guide) {
    static_cast<GuideSView*>(getView())->setGuide(guide);
}
