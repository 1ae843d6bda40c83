/*
 * Opens the equipment screen after a request to the service, and takes it down again. show(true)
 * only sends the request, so addParent must have run by the time the reply reaches onMallInfo. The
 * screen's close callback, popView and show(false) all end in close, which gives the menu its
 * touches back.
 */
#include "screens/classic/equipment/ArmorController_yv.h"

#include "net/FormPost.h"
#include "platform/engine/base/Immortal.h"
#include "screens/classic/equipment/ArmorScreen_yv.h"
#include "screens/classic/equipment/EquipmentRequests.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/menu/MenuBarView_yv.h"
#include "state/History.h"
#include "ui/common/KeyBackController.h"

ArmorController_yv* ArmorController_yv::getInstance() {
    return &engine::immortal<ArmorController_yv>();
}

ArmorController_yv::ArmorController_yv() : screen_(ArmorScreen_yv::create()) {
    screen_->closeCallback = [this](bool visible) { show(visible); };
}

ArmorController_yv::~ArmorController_yv() = default;

void ArmorController_yv::addParent(engine::Node* parent) {
    if (parent && !screen_->getParent()) parent->addChild(screen_, kZOrder);
}

void ArmorController_yv::show(bool visible) {
    if (visible)
        requestMallInfo([this](const FormReply& reply) { onMallInfo(reply); });
    else
        close();
}

void ArmorController_yv::onMallInfo(const FormReply& reply) {
    // The screen may have been closed while the request was under way. A late reply must not open
    // it again.
    if (!screen_->getParent()) return;
    if (!reply.transferred) online::sayRefused(reply);
    // With a refused request or an empty army there is nothing to show, but close still has to run
    // to enable the menu's buttons.
    if (!reply.transferred || history->army.empty()) return close();
    screen_->show(true);
    KeyBackController::getInstance()->pushViewController(this);
}

void ArmorController_yv::close() {
    if (history->inStory()) MenuBarController_yv::getInstance()->setMenuBarTouchEnable(true);
    for (widgets::Button* button : {MenuBarView_yv::btn_duanzao, MenuBarView_yv::btn_shangcheng})
        if (button) button->setTouchEnabled(true);
    KeyBackController::getInstance()->popViewController(this);
    screen_->show(false);
    // Only the parent lets go here. The reference in screen_ remains, so addParent can attach the
    // same screen next time.
    screen_->removeFromParent();
}

void ArmorController_yv::toTrainPage() {
    screen_->toTrainPage();
}

bool ArmorController_yv::popView() {
    if (!screen_->isVisible()) return false;
    close();
    return true;
}
