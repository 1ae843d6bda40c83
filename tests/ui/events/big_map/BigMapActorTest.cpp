/*
 * Puts a BigMapActor into the running scene, drives it with playAction and runTo, and steps the
 * runtime to see where it stands and which figure it shows. The figure is a single child, a batch
 * whose picture tells standing from running, and its sprite is mirrored when the actor faces left.
 * The second argument of runTo decides what follows arrival: with true the actor returns to Idle,
 * with false it stays in Run.
 */
#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/render/SpriteFrameCache.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/scene/SpriteBatchNode.h"
#include "support/OnlineWorld.h"
#include "ui/events/big_map/BigMapActor.h"

namespace {

using State = BigMapActor::ActionState;
using Direction = BigMapActor::Direction;

class BigMapAvatar : public support::OnlineWorld {
protected:
    BigMapAvatar() : actor(BigMapActor::create()) {
        // The base class is constructed before this body runs and must have a scene running by
        // then.
        engine::Director::getInstance()->getRunningScene()->addChild(actor);
        actor->setPosition(1000, 100);
    }

    /// Whether the one figure on show stands in a batch of that picture.
    bool shows(const std::string& picture) const {
        // A figure left over beside the new one fails here too, so a change of action has to
        // remove the old batch.
        if (actor->getChildrenCount() != 1) return false;
        const auto* batch = dynamic_cast<const engine::SpriteBatchNode*>(actor->getChildren().front());
        engine::Texture* texture = engine::TextureCache::getInstance()->addImage(picture);
        // Compares texture objects rather than names, so the batch must use the very texture that
        // the cache gives for this path.
        return batch && texture && batch->getTexture() == texture;
    }

    BigMapActor* actor;
};

TEST_F(BigMapAvatar, StandsThenRunsSevenHundredTwentyUnitsASecondAndStandsOnArrival) {
    EXPECT_EQ(actor->getActionState(), State::None);
    EXPECT_EQ(actor->getDirection(), Direction::Right);
    EXPECT_EQ(actor->getChildrenCount(), 0);
    for (const char* frame : {"heping_01", "heping_07", "run_01", "run_06"})
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr) << frame;

    actor->playAction(State::Idle);
    ASSERT_NE(actor->getIdleSprite(), nullptr);
    EXPECT_FALSE(actor->getIdleSprite()->isFlippedX());
    EXPECT_TRUE(shows("player/heping.png"));

    // 720 units to the left.
    actor->runTo({280, 100}, true);
    EXPECT_EQ(actor->getDirection(), Direction::Left);
    ASSERT_NE(actor->getRunSprite(), nullptr);
    EXPECT_TRUE(actor->getRunSprite()->isFlippedX());
    EXPECT_TRUE(shows("player/pao.png"));
    // The run lasts one second, so it must still be going after 55 steps and be over after 65.
    runtime.step(55);
    EXPECT_EQ(actor->getActionState(), State::Run);
    EXPECT_GT(actor->getPosition().x, 280);
    runtime.step(10);
    EXPECT_EQ(actor->getActionState(), State::Idle);
    EXPECT_EQ(actor->getPosition(), engine::Vec2(280, 100));
    EXPECT_TRUE(actor->getIdleSprite()->isFlippedX());
    EXPECT_TRUE(shows("player/heping.png"));
}

TEST_F(BigMapAvatar, TurningWhileRunningMirrorsTheSameFigureAndARunWithoutTheCallbackKeepsRunning) {
    actor->runTo({1300, 100}, false);
    engine::Sprite* running = actor->getRunSprite();
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(running->isFlippedX());
    runtime.step(10);

    // The actor has moved right from 1000 by now, so 900 lies to its left and the direction
    // changes in mid-run.
    actor->runTo({900, 100}, false);
    EXPECT_EQ(actor->getRunSprite(), running);
    EXPECT_TRUE(running->isFlippedX());

    // Straight up counts as facing right.
    const float x = actor->getPosition().x;
    // Only y changes. If the run to 900 went on beside this one, x would have drifted by the check
    // after the 30 steps.
    actor->runTo({x, 160}, false);
    EXPECT_EQ(actor->getDirection(), Direction::Right);
    EXPECT_EQ(actor->getRunSprite(), running);
    EXPECT_FALSE(running->isFlippedX());
    runtime.step(30);
    EXPECT_EQ(actor->getPosition(), engine::Vec2(x, 160));
    EXPECT_EQ(actor->getActionState(), State::Run);
    EXPECT_TRUE(shows("player/pao.png"));
}

}  // namespace
