#pragma once

#include <cstdint>

#include "platform/engine/base/Ref.h"
#include "platform/engine/scene/Sprite.h"

namespace engine {
class SpriteBatchNode;
class SpriteFrameCache;
}  // namespace engine

/// A walking figure for the big map, drawn from two sheets: standing ("heping") and running ("pao"). It faces left or
/// right and runs to a point at 720 map units a second, standing again on arrival when asked to.
class BigMapActor : public engine::Sprite {
public:
    enum class ActionState : int32_t { Idle = 1, Run = 2, None = 3 };
    /// The sheets' frames face right; facing left mirrors them.
    enum class Direction : int32_t { Left = 1, Right = 2, None = 3 };

    static BigMapActor* create() { return engine::create<BigMapActor>(); }
    ~BigMapActor() override;

    bool init() override;
    void runTo(engine::Vec2 target, bool withCallback);
    void runToCallBack();
    void playAction(ActionState state);
    void stopCurrentAction();
    void idle();
    void run();

    ActionState getActionState() const { return actionState; }
    Direction getDirection() const { return direction; }
    /// Null while the other figure shows.
    engine::Sprite* getIdleSprite() const { return actionState == ActionState::Idle ? idleSprite.get() : nullptr; }
    engine::Sprite* getRunSprite() const { return actionState == ActionState::Run ? runSprite.get() : nullptr; }

private:
    void takeAway(engine::Ref<engine::Sprite>& sprite, engine::Ref<engine::SpriteBatchNode>& batch);

    ActionState actionState = ActionState::None;
    Direction direction = Direction::None;
    engine::Ref<engine::SpriteBatchNode> idleBatch, runBatch;
    engine::SpriteFrameCache* idleFrameCache = nullptr;
    engine::SpriteFrameCache* runFrameCache = nullptr;
    engine::Ref<engine::Sprite> idleSprite, runSprite;
};
