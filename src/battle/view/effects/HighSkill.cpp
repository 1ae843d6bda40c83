/*
 * Plays a high skill as one sprite: an optional flight, then the impact at the target. `create`
 * hands over to `launch`, which starts the flight and queues a sequence that waits for
 * `flightTime`, calls `arrive`, plays the effect frames and removes the sprite. The skill is held
 * by reference and must outlive the sprite.
 */
#include "battle/view/effects/HighSkill.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "app/Sounds.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/render/Animation.h"
#include "state/GameModes.h"

using namespace engine;

namespace {

constexpr int kFlightTag = 1;
enum Rotation { kTowardsTarget, kClockwise, kAnticlockwise };

/// Frames count from 1. Those of a merged strip are squares, one below the other.
SpriteFrame* frameOf(const FrameAbility& group, int index) {
    // For a merged strip the name is used as the whole file name. In a strip 64 wide, frame 3
    // starts at y 128.
    if (group.frame_merge != 1) return SpriteFrame::create(fmt::format("{}{}.png", group.frame_prename, index));
    SpriteFrame* strip = SpriteFrame::create(group.frame_prename);
    if (!strip) return nullptr;
    const float side = strip->getRect().size.width;
    return SpriteFrame::createWithTexture(strip->getTexture(),
                                          Rect(0, side * static_cast<float>(index - 1), side, side));
}

void playIfAny(int sound) {
    if (sound != 0) playSound(sound);
}

}  // namespace

HighSkill* HighSkill::create(const SkillAttr* skill, Vec2 from, Vec2 to) {
    auto* sprite = engine::create<HighSkill>(*skill);
    return sprite && sprite->launch(from, to) ? sprite : nullptr;
}

// A straight skill has one group of frames, returned for both types. Null means the skill has
// neither ability, whichever type is asked for.
const FrameAbility* HighSkill::getFrameAbi(FrameType type) const {
    if (skill.straightAbility) return &skill.straightAbility->effectFrame;
    if (!skill.shootAbility) return nullptr;
    return type == FrameType::Move ? &skill.shootAbility->moveFrame : &skill.shootAbility->effectFrame;
}

// Failure here stops `launch` before any action runs. Success also proves that `getFrameAbi` is
// not null for either type, which `arrive` and `buildAnimate` rely on.
bool HighSkill::initSprite() {
    const FrameAbility* group = getFrameAbi(FrameType::Move);
    SpriteFrame* first = group ? frameOf(*group, group->frame_merge == 1 ? group->frame_index_start : 1) : nullptr;
    if (first) setSpriteFrame(first);
    return first != nullptr;
}

bool HighSkill::launch(Vec2 from, Vec2 to) {
    if (!initSprite()) return false;
    setPosition(from);
    // This must come before the sequence is built, because it sets the `flightTime` that the delay
    // reads. Without a projectile the delay stays 0 and the impact follows at once.
    if (skill.shootAbility) fly(from, to);
    runAction(act::sequence({act::delay(flightTime), act::call([this, to] { arrive(to); }),
                             buildAnimate(skill.skill_high, FrameType::Effect), act::removeSelf()}));
    return true;
}

void HighSkill::fly(Vec2 from, Vec2 to) {
    const ShootSkillAbility& shot = *skill.shootAbility;
    playIfAny(shot.moveFrame.sound_id);
    const Action move = buildMoveAction(from, to);
    flightTime = move.getDuration();
    // The actions of the flight carry this tag so that `arrive` can stop them. The sequence in
    // `launch` runs without it, as it has to go on to the impact.
    runAction(move, kFlightTag);

    // The angle has two uses: degrees per second for a spinning projectile, or an offset added to
    // the direction of the target.
    const auto angle = static_cast<float>(shot.rotate_angle);
    if (shot.rotate == kClockwise || shot.rotate == kAnticlockwise) {
        runAction(act::repeatForever(act::rotateBy(1, shot.rotate == kClockwise ? angle : -angle)), kFlightTag);
    } else if (shot.rotate == kTowardsTarget) {
        // A target straight to the right gives 90 + 180 + `angle`. Flights to the right are also
        // mirrored, along an axis that depends on whether the offset is a multiple of 180.
        setRotation(std::atan2(to.x - from.x, to.y - from.y) * 180 / std::numbers::pi_v<float> + 180 + angle);
        if (to.x > from.x) shot.rotate_angle % 180 == 0 ? setFlippedX(true) : setFlippedY(true);
    }

    setScale(shot.scale_start);
    // Scaling takes as long as the move, so the final size is reached at the target.
    if (shot.scale_end != shot.scale_start) runAction(act::scaleTo(flightTime, shot.scale_end), kFlightTag);
    if (shot.moveFrame.frame_index_start < shot.moveFrame.frame_index_end)
        runAction(buildAnimate(skill.skill_high, FrameType::Move), kFlightTag);
}

// Clears the rotation and scale left by the flight, so that the impact is drawn upright and at
// full size.
void HighSkill::arrive(Vec2 to) {
    playIfAny(getFrameAbi(FrameType::Effect)->sound_id);
    stopActionByTag(kFlightTag);
    setPosition(to);
    setRotation(0);
    setScale(1);
}

// Speed is in cells per second: six cells at speed 12 take 0.5 seconds. A speed of 0 or less gives
// a move without duration, and a `move_type` outside the eases gives a plain one.
Action HighSkill::buildMoveAction(Vec2 from, Vec2 to) const {
    const ShootSkillAbility& shot = *skill.shootAbility;
    const float cells = std::hypot(to.x - from.x, to.y - from.y) / kCellSize;
    const Action move = act::moveTo(shot.move_speed > 0 ? cells / shot.move_speed : 0, to);
    return shot.move_type > 0 && shot.move_type < kEaseCount ? act::ease(static_cast<Ease>(shot.move_type), move)
                                                             : move;
}

// Animations are cached by key and type, so skills with the same `skill_high` share the one built
// first.
Action HighSkill::buildAnimate(int key, FrameType type) const {
    AnimationCache* cache = AnimationCache::getInstance();
    const std::string name = fmt::format("high-skill/{}/{}", key, static_cast<int>(type));
    if (!cache->getAnimation(name)) {
        const FrameAbility& group = *getFrameAbi(type);
        Animation animation;
        for (int i = group.frame_index_start; i <= group.frame_index_end; ++i) animation.addFrame(frameOf(group, i));
        animation.delayPerFrame = 1.0f / static_cast<float>(std::max(group.frame_fps, 1));
        // The effect must end, or the sequence in `launch` would never reach the removal of the
        // sprite.
        animation.loops = type == FrameType::Move ? Animation::kForever : 1;
        cache->addAnimation(std::move(animation), name);
    }
    return act::animate(*cache->getAnimation(name));
}
