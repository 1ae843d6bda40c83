#include "app/AntiAddictionScene.h"

#include <algorithm>

#include "core/ChessFile.h"
#include "platform/engine/Director.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/scene/Layer.h"
#include "platform/engine/scene/Sprite.h"

namespace act = engine::act;

bool AntiAddictionScene::init() {
    constexpr float kSecondsShown = 3;
    if (!Scene::init()) return false;
    setName("AntiAddictionScene");
    addChild(engine::LayerColor::create(engine::color::kBlack));

    if (auto* notice = engine::Sprite::create(getRespath("notice.png", false, kGlobalResource))) {
        const engine::Size area = engine::Director::getInstance()->getVisibleSize(), picture = notice->getContentSize();
        notice->setPosition(area.center());
        notice->setScale(std::max(area.width / picture.width, area.height / picture.height));
        notice->setOpacity(0);
        notice->runAction(act::sequence({act::fadeIn(1.5f), act::delay(kSecondsShown), act::fadeOut(0.5f)}));
        addChild(notice, 0, "notice");
    }
    scheduleOnce([this](float) { ShowLogoScene(); }, kSecondsShown, "leave");
    return true;
}

void AntiAddictionScene::ShowLogoScene() {
    engine::Director::getInstance()->popScene();
}
