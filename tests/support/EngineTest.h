/*
 * Gives each test its own engine, already running a scene, with helpers to add nodes and to touch
 * them. Touches are given in world points and converted to frame points, because the runtime
 * expects those.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/Runtime.h"

namespace support {

/// A headless engine with an empty running scene: a world of 100 by 100 in a frame of 200 by 200.
class EngineTest : public testing::Test {
protected:
    EngineTest() {
        director.setDesignResolutionSize(100, 100, engine::ResolutionPolicy::ShowAll);
        scene = engine::Scene::create();
        director.runWithScene(scene);
        // One step before the test body, so that the scene is already running when nodes are
        // added.
        runtime.step();
    }

    template <class T>
    T* add(T* node, engine::Vec2 position = {}, int zOrder = 0) {
        node->setPosition(position);
        scene->addChild(node, zOrder);
        return node;
    }

    void touch(engine::TouchPhase phase, engine::Vec2 worldPoint) {
        runtime.touch(phase, director.worldToFrame(worldPoint));
    }
    void tap(engine::Vec2 worldPoint) {
        touch(engine::TouchPhase::Began, worldPoint);
        touch(engine::TouchPhase::Ended, worldPoint);
    }

    // Declared before `director`, because members are initialised in this order and the engine has
    // to exist before its instance is fetched.
    engine::Runtime runtime{{.frameWidth = 200, .frameHeight = 200}};
    engine::Director& director = *engine::Director::getInstance();
    engine::Scene* scene = nullptr;
};

}  // namespace support
