/*
 * Moves controls over time in fixed steps of a sixtieth of a second, one for each manager update,
 * however long the frame took. The manager starts a tween when it is added, steps it, and once it
 * is done removes it and tells the target's owner.
 */
#include "graphics/controls/DTween.h"

#include <algorithm>

#include "app/Screen.h"

namespace {

constexpr float kStep = 1.0f / 60;

}  // namespace

void DTweenAnimation::update() {
    elapsed += kStep;
}

void DTweenAnimation::startWithTarget(QVControl* control) {
    target = control;
    elapsed = 0;
}

float DTweenAnimation::computeCurrentPosition(float distance) const {
    // A duration shorter than one step counts as complete, which also avoids a division by zero.
    return computePosition(distance, duration < kStep ? 1 : elapsed / duration);
}

float DTweenAnimation::computePosition(float distance, float progress) {
    const float t = std::clamp(progress, 0.0f, 1.0f);
    const float squared = t * t;
    const float cubed = squared * t;
    // Zero at the start and the full distance at the end; near t = 0.89 it peaks at about 1.25
    // times the distance.
    return (-9 * cubed * squared + squared * 10 * squared) * distance;
}

void DTweenMoveBy::startWithTarget(QVControl* control) {
    DTweenAnimation::startWithTarget(control);
    start = {static_cast<float>(control->rect.x), static_cast<float>(control->rect.y)};
}

void DTweenMoveBy::update() {
    DTweenAnimation::update();
    // Worked out from the start, so the cut to whole pixels does not add up over the frames.
    target->rect.x = static_cast<int>(start.x + computeCurrentPosition(distance.width));
    target->rect.y = static_cast<int>(start.y + computeCurrentPosition(distance.height));
}

void DTweenManager::addAnimation(std::unique_ptr<DTweenAnimation> tween, QVControl* control) {
    tween->startWithTarget(control);
    animations.push_back(std::move(tween));
}

void DTweenManager::removeAnimations(const QVControl* control) {
    for (auto& tween : animations) {
        if (tween && tween->getTarget() == control) tween.reset();
    }
}

void DTweenManager::update() {
    for (std::size_t i = animations.size(); i-- > 0;) {
        // The copy keeps the tween alive for the report after its slot is emptied.
        const auto tween = animations[i];
        if (!tween) continue;
        tween->update();
        if (!tween->isDone()) continue;
        animations[i].reset();
        if (Screen* owner = tween->getTarget()->owner) owner->onAnimationEvent(tween.get(), DTweenAnimation::kFinished);
    }
    std::erase(animations, nullptr);
}
