/*
 * Shows the logo in the middle of the visible area and chains its movements: each completed one
 * starts the next through the callback.
 */
#include "app/SkeletalAnimationLayer.h"

#include "core/ChessFile.h"
#include "data/FunctionConst.h"
#include "platform/engine/Director.h"

using engine::MovementEvent;
using engine::Skeleton;

bool SkeletalAnimationLayer::init() {
    if (!Layer::init()) return false;
    Skeleton* logo = Skeleton::create(getRespath("logo.xml", false, kAnimationResource));
    // A missing logo is no failure; the layer is then simply empty.
    if (!logo) return true;

    logo->play(0);
    if (funConst->OpenSkeletalAnimation > 1) {
        logo->setMovementCallback(
            [this](Skeleton* skeleton, MovementEvent event, const std::string&) { movementCallback(skeleton, event); });
    }
    logo->setPosition(engine::Director::getInstance()->getVisibleSize().center());
    addChild(logo, 0, kSkeletonTag);
    return true;
}

void SkeletalAnimationLayer::movementCallback(Skeleton* skeleton, MovementEvent event) {
    if (event != MovementEvent::Complete) return;
    // With a setting of 3, the ends of movements 0 and 1 start 1 and 2; the end of 2 makes the
    // count 3, which resets it to 0 and starts nothing.
    if (++count < funConst->OpenSkeletalAnimation)
        skeleton->play(count);
    else
        count = 0;
}
