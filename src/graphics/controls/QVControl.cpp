/*
 * Links a control to its screen: messages, focus and tweens go straight to the owner, and without
 * one they are dropped, while a press still plays its sound.
 */
#include "graphics/controls/QVControl.h"

#include "app/Screen.h"
#include "app/Sounds.h"
#include "core/TextUtils.h"

void QVControl::move(int dx, int dy) {
    rect.x += dx;
    rect.y += dy;
}

void QVControl::runAnimation(std::unique_ptr<DTweenAnimation> tween) {
    if (!owner) return;
    // Taken now because the move below empties the pointer that the event needs.
    DTweenAnimation* started = tween.get();
    owner->getTweenManager()->addAnimation(std::move(tween), this);
    owner->onAnimationEvent(started, DTweenAnimation::kStarted);
}

bool QVControl::contains(const DRect& area, int x, int y) {
    return isPointerInBound(x, y, area.x, area.y, area.width, area.height);
}

void QVControl::sendMessage(int code) {
    Message message(code, this);
    if (owner) owner->onMessage(&message);
}

void QVControl::announcePress() {
    sendMessage(id);
    if (owner) owner->setActiveControl(this);
    playSound(0);
}
