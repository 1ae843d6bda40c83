#pragma once

#include <vector>

#include "platform/engine/actions/Action.h"
#include "platform/engine/actions/Easing.h"
#include "platform/engine/base/Color.h"
#include "platform/engine/base/Geometry.h"

namespace engine {
struct Animation;
}

/// node->runAction(act::sequence({act::moveBy(0.3f, {0, 40}), act::fadeOut(0.2f), act::removeSelf()}));
namespace engine::act {

/// Moves that run at the same time add up.
Action moveTo(float seconds, Vec2 position);
Action moveBy(float seconds, Vec2 offset);
Action jumpBy(float seconds, Vec2 offset, float height, int jumps);
Action scaleTo(float seconds, float scale);
Action scaleTo(float seconds, float x, float y);
Action scaleBy(float seconds, float factor);
/// Takes the shorter way round.
Action rotateTo(float seconds, float degrees);
Action rotateBy(float seconds, float degrees);
Action fadeTo(float seconds, int opacity);
Action fadeIn(float seconds);
Action fadeOut(float seconds);
Action tintTo(float seconds, Color3B rgb);
Action blink(float seconds, int times);
Action delay(float seconds);
/// Hands `apply` the values from `from` to `to`.
Action tween(float seconds, float from, float to, std::function<void(float)> apply);
/// For sprites.
Action animate(const Animation& animation);

Action call(std::function<void()> function);
Action callWithNode(std::function<void(Node*)> function);
Action place(Vec2 position);
Action show();
Action hide();
Action removeSelf();

Action sequence(std::vector<Action> steps);
/// All at once; lasts as long as the longest.
Action spawn(std::vector<Action> parts);
Action repeat(Action action, int times);
Action repeatForever(Action action);
Action ease(Ease curve, Action action, float elasticPeriod = kElasticPeriod);
/// Power curves: progress is t to the `rate`, or to its inverse.
Action easeIn(Action action, float rate);
Action easeOut(Action action, float rate);

}  // namespace engine::act
