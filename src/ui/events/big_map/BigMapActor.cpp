/*
 * Moves the figure over the map and swaps its looks. The actor itself carries the movement, while
 * a child sprite inside a batch carries the looping frames, so the two can be stopped separately.
 * runTo sets the direction, switches to the running figure and then moves; on arrival an optional
 * call switches back to standing. actionState tells which figure is on the actor, and
 * stopCurrentAction relies on it to remove the right one.
 */
#include "ui/events/big_map/BigMapActor.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/actions/Actions.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/SpriteFrameCache.h"
#include "platform/engine/scene/SpriteBatchNode.h"

namespace {

constexpr int kBatchRoom = 29;
/// Map units a frame, at 60 frames a second.
constexpr float kRunStep = 12, kFramesPerSecond = 60;

/// One of the two sheets: its frames are named from 1.
struct Figure {
    const char* sheet;
    const char* picture;
    const char* frameName;
    int frames;
    float secondsPerFrame;

    // For the standing sheet, frame(3) gives "heping_03".
    std::string frame(int number) const { return fmt::format(fmt::runtime(frameName), number); }
};

constexpr Figure kStanding{"player/heping.plist", "player/heping.png", "heping_{:02}", 7, 0.2f};
constexpr Figure kRunning{"player/pao.plist", "player/pao.png", "run_{:02}", 6, 0.08f};

/// The figure of the first frame, in a batch of its sheet's picture on the avatar, animated for ever.
void showFigure(engine::Node& avatar, const Figure& figure, bool mirrored, const engine::SpriteFrameCache* frames,
                engine::Ref<engine::Sprite>& sprite, engine::Ref<engine::SpriteBatchNode>& batch) {
    engine::Sprite* first = engine::Sprite::createWithSpriteFrameName(figure.frame(1));
    // If the first frame cannot be made, an empty sprite stands in, so that the calls below have
    // something to work on.
    sprite = first ? first : engine::Sprite::create();
    sprite->setFlippedX(mirrored);

    engine::SpriteBatchNode* made = engine::SpriteBatchNode::create(figure.picture, kBatchRoom);
    batch = made ? made : engine::create<engine::SpriteBatchNode>();
    batch->addChild(sprite.get());
    avatar.addChild(batch.get());

    engine::Animation animation;
    for (int number = 1; number <= figure.frames; ++number)
        if (frames) animation.addFrame(frames->getSpriteFrameByName(figure.frame(number)));
    animation.delayPerFrame = figure.secondsPerFrame;
    // With no frames there is nothing to repeat, and the sprite keeps the picture it was made
    // with.
    if (!animation.frames.empty()) sprite->runAction(engine::act::repeatForever(engine::act::animate(animation)));
}

}  // namespace

BigMapActor::~BigMapActor() = default;

bool BigMapActor::init() {
    if (!Sprite::init()) return false;
    direction = Direction::Right;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Both sheets are loaded here because showFigure later finds their frames by name alone.
    cache->addSpriteFramesWithFile(kStanding.sheet);
    cache->addSpriteFramesWithFile(kRunning.sheet);
    idleFrameCache = runFrameCache = cache;
    return true;
}

void BigMapActor::runTo(engine::Vec2 target, bool withCallback) {
    // Drops an earlier move together with its pending arrival call, which would otherwise set the
    // figure standing in the middle of the new run. The frame animation runs on the child sprite
    // and is not affected.
    stopAllActions();
    const engine::Vec2 from = getPosition();
    // Set before playAction, which reads it to mirror the figure. A target straight above or below
    // counts as right.
    direction = target.x >= from.x ? Direction::Right : Direction::Left;
    playAction(ActionState::Run);
    // A distance of 360 units gives 360 / 12 / 60 = 0.5 seconds, so the speed is the same for near
    // and far targets.
    const float seconds = std::hypot(target.x - from.x, target.y - from.y) / kRunStep / kFramesPerSecond;
    namespace act = engine::act;
    std::vector<engine::Action> steps{act::moveTo(seconds, target)};
    // Without this step the running figure stays on after arrival, until another state is played.
    if (withCallback) steps.push_back(act::call([this] { runToCallBack(); }));
    runAction(act::sequence(std::move(steps)));
}

void BigMapActor::runToCallBack() {
    playAction(ActionState::Idle);
}

void BigMapActor::playAction(ActionState state) {
    // A change of state rebuilds the figure with the current direction, so no separate flip is
    // needed. None matches neither branch and changes nothing.
    if (state != actionState) {
        if (state == ActionState::Idle) idle();
        if (state == ActionState::Run) run();
        return;
    }
    // Already running: only the way the figure faces changes, and its animation goes on.
    if (state != ActionState::Run || !runSprite) return;
    if (direction == Direction::Left) runSprite->setFlippedX(true);
    if (direction == Direction::Right) runSprite->setFlippedX(false);
}

void BigMapActor::stopCurrentAction() {
    // Before the first figure the state is None and nothing is removed.
    if (actionState == ActionState::Idle) takeAway(idleSprite, idleBatch);
    if (actionState == ActionState::Run) takeAway(runSprite, runBatch);
}

void BigMapActor::takeAway(engine::Ref<engine::Sprite>& sprite, engine::Ref<engine::SpriteBatchNode>& batch) {
    // The references are not cleared here and hold the old sprite until that figure is built
    // again. This is why the getters go by actionState and not by the pointer.
    if (sprite) {
        sprite->stopAllActions();
        if (batch) batch->removeChild(sprite.get());
    }
    if (batch) removeChild(batch.get());
}

void BigMapActor::idle() {
    stopCurrentAction();
    showFigure(*this, kStanding, direction == Direction::Left, idleFrameCache, idleSprite, idleBatch);
    // Changed only after stopCurrentAction, which needs the old state to find the figure to
    // remove.
    actionState = ActionState::Idle;
}

void BigMapActor::run() {
    // Called directly while already running, this builds the figure anew and starts its frames
    // over; playAction avoids that.
    stopCurrentAction();
    showFigure(*this, kRunning, direction == Direction::Left, runFrameCache, runSprite, runBatch);
    actionState = ActionState::Run;
}
