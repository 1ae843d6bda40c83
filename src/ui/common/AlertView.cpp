/*
 * Shows queued messages one after another, each rising and fading out. `setDes` queues, `show`
 * starts the updates, and `update` takes the front message whenever `ready_` is set. The message
 * leaves the queue at the end of its fade, which sets `ready_` again for the next.
 */
#include "ui/common/AlertView.h"

#include "core/ChessFile.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/text/Label.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

namespace act = engine::act;

namespace {

constexpr int kZOrder = 999999;
constexpr float kRise = 100, kFadeSeconds = 0.2f;

const char* backgroundFile(AlertView::BGType type) {
    return type == AlertView::BOX_BG2 ? "ui/global_boxbg2.png" : "ui/global_boxbg1.png";
}

}  // namespace

AlertView* AlertView::getInstance() {
    return singleNode<AlertView>();
}

bool AlertView::init() {
    addChild(background_ = createSharedSprite(backgroundFile(BOX_BG1)));
    background_->setCascadeOpacityEnabled(true);
    label_ = GlobalPrompt::addCaption(background_, "", "Thonbouri");
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    addToRunningScene(this, kZOrder);
    return true;
}

void AlertView::show(const std::string& text, BGType type, float seconds) {
    setDes(text, type, seconds);
    show();
}

void AlertView::setDes(const std::string& text, BGType type, float seconds) {
    if (!text.empty()) queue_.push_back({text, backgroundFile(type), seconds});
}

void AlertView::show() {
    // Puts the view back into a scene when it is not in a running one, as after a scene change.
    if (!isRunning()) addToRunningScene(this, kZOrder);
    background_->setPosition(visibleSize().center());
    setVisible(true);
    scheduleUpdate();
}

void AlertView::update(float /*dt*/) {
    if (!ready_) return;
    // An empty queue ends the updates, so a message added by `setDes` alone waits for the next
    // `show`.
    if (queue_.empty()) return unscheduleUpdate();

    const AlertMessage& message = queue_.front();
    label_->setString(message.text);
    background_->setTexture(ChessFile::getResourcePath(message.background, false, kGlobalResource));
    stopAllActions();
    // Undoes the last message's rise and fade before the new actions start.
    showAction();
    runAction(act::moveBy(message.seconds, {0, kRise}));
    runAction(act::sequence(
        {act::delay(std::max(0.f, message.seconds - kFadeSeconds)), act::fadeOut(kFadeSeconds), act::call([this] {
             removeDes(label_->getString());
             closeAction();
         })}));
    // Without this the next update would start the same message over.
    ready_ = false;
}

void AlertView::removeDes(const std::string& text) {
    // The text is not compared: new messages join at the back, so the front is the one on show.
    if (!text.empty() && !queue_.empty()) queue_.pop_front();
}

std::vector<std::string> AlertView::messages() const {
    std::vector<std::string> texts;
    for (const AlertMessage& message : queue_) texts.push_back(message.text);
    return texts;
}

void AlertView::showAction() {
    setPosition(0, 0);
    setVisible(true);
    setOpacity(255);
}

void AlertView::closeAction() {
    setVisible(false);
    ready_ = true;
}

void AlertView::close() {
    // The queue stays, and a later `show` goes on with it.
    unscheduleUpdate();
    setVisible(false);
}

void AlertView::removeFromeRunningScene() {
    engine::Ref<AlertView>& view = singleNodeSlot<AlertView>();
    if (!view) return;
    // Keeps the view alive past the reset below, in case one of its own calls is still running.
    view->keepUntilFrameEnd();
    view->removeFromParentAndCleanup();
    view.reset();
}
