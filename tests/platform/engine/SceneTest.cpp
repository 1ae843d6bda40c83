/*
 * Runs scenes without looking at pixels and checks how nodes, timers, actions, events and scene
 * changes behave over time. Nearly every test sets something up, advances the runtime by a number
 * of ticks, sixty to the second, and then reads positions, counters or flags; the tick counts are
 * chosen to land on or just beside the moment something ends. Many handlers capture locals by
 * reference, so those must outlive the nodes and timers that use them.
 */
#include "platform/engine/Application.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/actions/Scheduler.h"
#include "platform/engine/effects/Skeleton.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/scene/Layer.h"
#include "support/EngineTest.h"
#include "support/Paths.h"

using namespace engine;

namespace {

using Scenes = support::EngineTest;
using Actions = support::EngineTest;

// Tells through a flag outside itself when it is destroyed. The flag must outlive the node.
struct Mortal : Node {
    explicit Mortal(bool& flag) : dead(flag) {}
    ~Mortal() override { dead = true; }
    bool& dead;
};

TEST(Launch, TheLastSceneShowsFirstAndPoppingTheOnlyOneQuits) {
    struct Game : Application {
        std::string entered;
        bool applicationDidFinishLaunching() override {
            // All three scenes are handed over before a frame has run. Only the one that shows is
            // entered, so the callbacks spell the order of showing, c first, and a scene's
            // one-second timer waits until its own turn.
            for (char name : {'a', 'b', 'c'}) {
                Scene* scene = Scene::create();
                scene->setOnEnterCallback([this, name] { entered += name; });
                scene->scheduleOnce([](float) { Director::getInstance()->popScene(); }, 1, "leave");
                Director::getInstance()->runWithScene(scene);
            }
            return true;
        }
    } game;
    // Declared after the game, so it is destroyed before it; the scenes' callbacks point into the
    // game.
    Runtime runtime;
    ASSERT_TRUE(runtime.start(game));
    EXPECT_EQ(runtime.run(), 0);
    EXPECT_EQ(game.entered, "cba");
    // Three scenes of sixty ticks, and one frame more.
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 181u);
}

TEST_F(Scenes, DesignResolutionMapsTheFrame) {
    director.setFrameSize({1024, 768});
    // The height fixes the scale: 768 / 384 = 2, so the width seen is 1024 / 2 = 512 and not the
    // 640 asked for. Frame pixels count downwards, so the world's y = 0 is at 768.
    director.setDesignResolutionSize(640, 384, ResolutionPolicy::FixedHeight);
    EXPECT_EQ(director.getVisibleSize(), Size(512, 384));
    EXPECT_EQ(director.worldToFrame({10, 0}), Vec2(20, 768));
    // The smaller of 1024 / 512 and 768 / 256 is taken, again 2, which leaves 768 - 512 = 256
    // pixels, shared as 128 above and below. The upper right corner of the picture is then the
    // world's far corner.
    director.setDesignResolutionSize(512, 256, ResolutionPolicy::ShowAll);
    EXPECT_EQ(director.getViewport(), Rect(0, 128, 1024, 512));
    EXPECT_EQ(director.frameToWorld({1024, 128}), Vec2(512, 256));
}

TEST_F(Scenes, ConvertsThroughAnchorScaleAndRotation) {
    Node* parent = add(Node::create(), {50, 50});
    parent->setContentSize({20, 10});
    parent->setAnchorPoint(anchor::kCenter);
    parent->setScale(2);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(20, 5);
    parent->addChild(child);
    // The child lies 10 to the right of the parent's anchor at (10, 5). Doubled and turned
    // clockwise by 90 degrees, that is 20 down from (50, 50).
    EXPECT_LT(child->convertToWorldSpace({}).distance({50, 30}), 1e-4);
    EXPECT_LT(parent->convertToNodeSpace({60, 70}).distance({0, 10}), 1e-4);
    // A scale of zero cannot be undone, so no point can be brought into the node's space; the
    // answer must be no, even at its own position.
    parent->setScale(0);
    EXPECT_FALSE(parent->containsWorldPoint({50, 50}));
}

TEST_F(Scenes, ANodeRemovedInsideItsOwnHandlerLivesToTheEndOfTheFrame) {
    using Trigger = std::function<void(Node*, std::function<void()>)>;
    // Four places from which a handler may remove its own node: an action, a timer that fires
    // every tick, the exit callback, where the removal is already under way, and a touch. The
    // first two would fire again at the next tick if the node were still running. In the last, the
    // touch is claimed, yet its end must not reach the removed node.
    const Trigger triggers[] = {
        [](Node* node, auto handler) { node->runAction(act::repeatForever(act::call(handler))); },
        [](Node* node, auto handler) { node->schedule([=](float) { handler(); }, 0, "key"); },
        [](Node* node, auto handler) {
            node->setOnExitCallback(handler);
            node->removeFromParent();
        },
        [this](Node* node, auto handler) {
            auto* listener = TouchListener::create();
            listener->onTouchBegan = [=](Touch&) { return handler(), true; };
            listener->onTouchEnded = [](Touch&) { ADD_FAILURE(); };
            node->addEventListener(listener);
            tap({5, 5});
        },
    };
    for (const Trigger& trigger : triggers) {
        bool dead = false;
        int calls = 0;
        Node* node = add(create<Mortal>(dead));
        runtime.step();
        trigger(node, [&] {
            // The handler runs on behalf of this node, so the node has to survive the call that
            // takes it out. After the steps below it is gone, and the pointer must not be used.
            node->removeFromParent();
            EXPECT_FALSE(dead);
            ++calls;
        });
        runtime.step(2);
        EXPECT_TRUE(dead);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(Scenes, ANodeOutsideTheRunningSceneWaitsForItsReturn) {
    // The Ref keeps the node alive while it has no parent.
    const Ref<Node> node = add(Node::create());
    int ticks = 0, events = 0;
    node->runAction(act::moveBy(1, {60, 0}));
    node->schedule([&](float) { ++ticks; }, 0, "count");
    node->addEventListener(CustomListener::create("ping", [&](EventCustom*) { ++events; }));
    const auto pass = [&] {
        EventDispatcher::getInstance()->dispatchCustomEvent("ping");
        runtime.step(10);
    };
    // Removal only pauses the timer and the action. Neither this pass nor the one under the pushed
    // scene counts; the last does, with ten ticks, and one of the two single steps around the
    // scene changes adds the eleventh. The move makes one unit a tick, so its position tells the
    // same count.
    node->removeFromParent();
    pass();
    scene->addChild(node);
    director.pushScene(Scene::create());
    runtime.step();
    pass();
    director.popScene();
    runtime.step();
    pass();
    EXPECT_EQ(ticks, 11);
    EXPECT_EQ(events, 1);
    EXPECT_NEAR(node->getPositionX(), 11, 1e-3);

    // With cleanup, the action and the timer are dropped and not just paused.
    node->removeFromParentAndCleanup();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(node->isScheduled("count"));
}

TEST_F(Scenes, ATimerMayScheduleItsOwnKeyAgain) {
    int calls = 0;
    std::function<void(float)> again = [&](float) {
        // The key is still that of the timer now firing, and its end must not sweep away the new
        // one. The calls fall on ticks 30, 60 and 90, so 89 ticks see two, and after the third
        // nothing is scheduled.
        if (++calls < 3) Scheduler::getInstance()->scheduleOnce(again, this, 0.5f, "key");
    };
    Scheduler::getInstance()->scheduleOnce(again, this, 0.5f, "key");
    runtime.step(89);
    EXPECT_EQ(calls, 2);
    runtime.step(100);
    EXPECT_EQ(calls, 3);
}

TEST_F(Actions, CompositesEndOnTimeAndReverse) {
    Node* node = add(Node::create());
    int calls = 0;
    const Action hop = act::spawn(
        {act::ease(Ease::BackOut, act::moveBy(0.2f, {10, 0})), act::rotateBy(0.1f, 30), act::call([&] { ++calls; })});
    // Three hops of 0.2 seconds, each as long as its longest part, then 0.1 and 0.3: exactly one
    // second. The action is therefore still there at tick 59 and gone at 60, with end values that
    // are exact although the easing overshoots on its way.
    const Action trip = act::sequence({act::repeat(hop, 3), act::delay(0.1f), act::fadeOut(0.3f)});
    node->runAction(trip, 7);
    runtime.step(59);
    EXPECT_TRUE(node->hasAction(7));
    runtime.step();
    EXPECT_FALSE(node->hasAction(7));
    EXPECT_EQ(node->getPosition(), Vec2(30, 0));
    EXPECT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(calls, 3);

    // The sequence goes on after the node has left the scene, so the last call still runs and
    // finds everything back at its start. It sets -1, a value that counting up cannot reach.
    node->runAction(act::sequence({trip.reverse(), act::removeSelf(), act::call([&] {
                                       EXPECT_EQ(node->getPosition(), Vec2());
                                       EXPECT_EQ(node->getOpacity(), 255);
                                       calls = -1;
                                   })}));
    runtime.step(60);
    EXPECT_EQ(calls, -1);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(Actions, MovesAddUpAndATagStopsAllOfItsActions) {
    Node* node = add(Node::create());
    // A round lasts 6.6 ticks, so time left over from one must pass into the next. Were each round
    // to start on a fresh tick, x would come to about 57 instead of 60. The scaling shares the tag
    // and stops halfway from 1 to 3.
    node->runAction(act::repeatForever(act::moveBy(0.11f, {6.6f, 0})), 1);
    node->runAction(act::scaleTo(2, 3), 1);
    node->runAction(act::moveBy(2, {0, 120}), 2);
    runtime.step(60);
    node->stopActionByTag(1);
    runtime.step(60);
    EXPECT_LT(node->getPosition().distance({60, 120}), 0.01);
    EXPECT_NEAR(node->getScale(), 2, 1e-4);
}

TEST(Easing, EveryFamilyHasItsShape) {
    struct Case {
        Ease in;
        float inAtHalf, outAtQuarter, inOutAtQuarter;
    };
    const Case cases[] = {
        {Ease::ExpoIn, 0.03125f, 0.8232f, 0.0156f},  {Ease::SineIn, 0.2929f, 0.3827f, 0.1464f},
        {Ease::BounceIn, 0.2344f, 0.4727f, 0.1172f}, {Ease::BackIn, -0.0877f, 0.8174f, -0.0997f},
        {Ease::QuadIn, 0.25f, 0.4375f, 0.125f},      {Ease::QuartIn, 0.0625f, 0.6836f, 0.03125f},
        {Ease::QuintIn, 0.03125f, 0.7627f, 0.0156f}, {Ease::CircleIn, 0.1340f, 0.6614f, 0.0670f},
        {Ease::CubicIn, 0.125f, 0.5781f, 0.0625f},   {Ease::ElasticIn, -0.0156f, 0.9116f, -0.0078f},
    };
    for (const Case& c : cases) {
        // Relies on the order of the enum: the in, out and in-out forms of a family follow one
        // another. For quad, out at a quarter is 1 - 0.75 * 0.75 = 0.4375, and in-out at a quarter
        // is half of in at a half, 0.125. Back does not follow that last rule, so its value stands
        // on its own.
        const int in = static_cast<int>(c.in);
        SCOPED_TRACE(in);
        EXPECT_NEAR(applyEase(c.in, 0.5f), c.inAtHalf, 1e-3);
        EXPECT_NEAR(applyEase(Ease(in + 1), 0.25f), c.outAtQuarter, 1e-3);
        EXPECT_NEAR(applyEase(Ease(in + 2), 0.25f), c.inOutAtQuarter, 1e-3);
        EXPECT_NEAR(applyEase(Ease(in + 2), 0.75f), 1 - c.inOutAtQuarter, 1e-3);
    }
}

TEST_F(Actions, ASkeletonPosesItsBonesAndChainsMovements) {
    const support::TempDir files;
    // The track names a bone that the skeleton lacks, which makes the whole file fail to load.
    EXPECT_EQ(Skeleton::create(files.write("bad.xml", "<skeleton><movement><track bone='x'/></movement></skeleton>")),
              nullptr);
    Skeleton* skeleton = add(Skeleton::create(files.write("logo.xml", R"(<skeleton>
        <bone name="arm" y="5"><bone name="hand" x="10"/></bone>
        <movement name="reach"><track bone="arm"><key time="1" x="40"/></track></movement>
        <movement name="grow"><track bone="arm"><key time="0.5" scale="3"/></track></movement></skeleton>)")));
    std::string completed;
    skeleton->setMovementCallback([&](Skeleton* self, MovementEvent event, const std::string& name) {
        if (event != MovementEvent::Complete) return;
        completed += name;
        // Starts the second movement after the first. After that it asks for number 2, which does
        // not exist, so the chain ends there and each name is recorded once.
        self->play(name == "reach" ? 1 : 2);
    });
    const Node* hand = skeleton->findDescendant("hand");
    ASSERT_TRUE(skeleton->play(0));
    runtime.step(30);
    EXPECT_LT(hand->convertToWorldSpace({}).distance({30, 5}), 0.01);
    runtime.step(200);
    EXPECT_EQ(completed, "reachgrow");
    // The same point as before, reached another way: the arm is back at x = 0 and scaled by 3,
    // which puts the hand at 3 * 10. Had the first movement's x = 40 stayed, it would be at 70.
    EXPECT_EQ(hand->convertToWorldSpace({}), Vec2(30, 5));
}

}  // namespace
