/*
 * Steps a frame animation by the engine's fixed tick, and plays full-screen magic animations as a
 * sprite that removes itself at the end. The two parts share no state.
 */
#include "graphics/controls/DFrameAnimation.h"

#include <fmt/format.h>

#include "app/Sounds.h"
#include "core/ChessFile.h"
#include "platform/engine/Director.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/scene/Sprite.h"

namespace {

/// Keeps a rounding error from costing a frame a whole extra tick.
constexpr float kTolerance = 1.0f / 300;

constexpr int kFirstMagic = 100;
constexpr int kMagicFrames = 45;
constexpr float kMagicFrameSeconds = 1.0f / 30;
constexpr int kMagicTag = 666;
const engine::Rect kMagicFrame(0, 0, 320, 180);

}  // namespace

void DFrameAnimation::updateFrame() {
    if (!enabled || isDone()) return;
    frameTime += engine::Director::kTickSeconds;
    if (frameTime < frames[current].duration - kTolerance) return;
    // Time left over is dropped, so a frame lasts a whole number of ticks.
    frameTime = 0;
    // The wrap has to come before the isDone test, which would otherwise switch off a looping
    // animation after its last frame.
    if (++current == frames.size() && loop) current = 0;
    enabled = !isDone();
}

void DFrameAnimation::start() {
    reset();
    enabled = true;
}

// Leaves the animation stopped at its first frame; start calls this first and then enables it, so
// it can also replay.
void DFrameAnimation::reset() {
    current = 0;
    frameTime = 0;
    enabled = false;
}

void playFullScreenAnimationWithType(QVAnimationType type, int number) {
    engine::Director* director = engine::Director::getInstance();
    if (type != QVAnimationType::MagicCall || !director->getRunningScene()) return;
    // Number 103 becomes 3, which picks Mcall3-1.png to Mcall3-45.png and also the sound.
    const int magic = number - kFirstMagic;

    engine::Animation animation{.delayPerFrame = kMagicFrameSeconds};
    for (int n = 1; n <= kMagicFrames; ++n) {
        const std::string file = getRespath(fmt::format("Mcall/Mcall{}-{}.png", magic, n), false, kMagicImageResource);
        animation.addFrame(engine::SpriteFrame::create(file, kMagicFrame));
    }

    const engine::Size window = director->getWinSize();
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setPosition(window.center());
    // Width and height are scaled separately to fill the window, so 960 by 600 gives 3 and 3.33.
    sprite->setScale(window.width / kMagicFrame.size.width, window.height / kMagicFrame.size.height);
    director->getRunningScene()->addChild(sprite, 0, kMagicTag);
    // 45 frames at 30 a second run for 1.5 seconds; then the sprite takes itself off the scene.
    sprite->runAction(engine::act::sequence({engine::act::animate(animation), engine::act::removeSelf()}));
    ChessPlayMallSound(magic);
}
