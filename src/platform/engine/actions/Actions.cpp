/*
 * Makes the basic actions, each a value that pairs a duration with a starter. Starting one reads
 * the node's state at that moment and returns a playback that holds the progress, so one action
 * can run on several nodes. Timed changes go through `interval`, which turns seconds into
 * progress; effects that take no time go through `instant`. A playback keeps a bare reference to
 * its node, so the node must outlive it.
 */
#include "platform/engine/actions/Actions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/render/Animation.h"
#include "platform/engine/scene/Sprite.h"

namespace engine::act {
namespace {

using Playback = Action::Playback;

/// An action whose playback is told its progress, 0 to 1, rather than the time.
Action interval(float seconds, Action::Starter starter, std::function<Action()> reverser = {}) {
    // The starter runs once, when the action starts. Progress is not clamped here, so a curve that
    // overshoots reaches `apply` as a value below 0 or above 1.
    const auto start = [seconds, starter = std::move(starter)](Node& node) -> Playback {
        return [seconds, apply = starter(node)](float now) { apply(seconds > 0 ? now / seconds : 1); };
    };
    return {seconds, start, std::move(reverser)};
}

// The `done` flag belongs to one playback: further calls of it do nothing, while a new start, as
// in each round of a repeat, runs the effect again.
Action instant(std::function<void(Node&)> effect, std::function<Action()> reverser = {}) {
    const auto start = [effect = std::move(effect)](Node& node) -> Playback {
        return [effect, &node, done = false](float) mutable {
            if (!std::exchange(done, true)) effect(node);
        };
    };
    return {0, start, std::move(reverser)};
}

/// Follows a path, and lets whatever else moves the node meanwhile shift that path.
Playback travel(Node& node, std::function<Vec2(float)> path) {
    return [&node, path = std::move(path), shift = Vec2(), last = node.getPosition()](float t) mutable {
        // Whatever moved the node since the last call goes into `shift`. Left at x 10 and found at
        // 15, the node gets a shift of 5; if the path now says 20, it goes to 25.
        shift += node.getPosition() - last;
        node.setPosition(path(t) + shift);
        // Taken after the own move, which would otherwise count as a foreign shift on the next
        // call.
        last = node.getPosition();
    };
}

Playback travelTo(Node& node, Vec2 to) {
    return travel(node, [from = node.getPosition(), to](float t) {
        return Vec2(std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t));
    });
}

// Writes the scale outright, unlike `travel`: of two scalings running at once, the one called
// later in the tick wins.
Playback rescale(Node& node, Vec2 to) {
    return [&node, from = Vec2(node.getScaleX(), node.getScaleY()), to](float t) {
        node.setScale(std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t));
    };
}

Playback turn(Node& node, float degrees) {
    return [&node, from = node.getRotation(), degrees](float t) { node.setRotation(from + degrees * t); };
}

int mixChannel(int from, int to, float t) {
    // The clamp matters when progress overshoots: from 0 to 200 at 1.5 gives 300, which is held at
    // 255.
    return std::clamp(static_cast<int>(std::lround(from + (to - from) * t)), 0, 255);
}

Action fade(float seconds, int opacity, std::function<Action()> reverser) {
    const auto start = [opacity](Node& node) -> Playback {
        return [&node, from = node.getOpacity(), opacity](float t) { node.setOpacity(mixChannel(from, opacity, t)); };
    };
    return interval(seconds, start, std::move(reverser));
}

}  // namespace

Action moveTo(float seconds, Vec2 position) {
    return interval(seconds, [=](Node& node) { return travelTo(node, position); });
}

// The goal is worked out at the start, so each round of a repeat goes on from where the node then
// stands.
Action moveBy(float seconds, Vec2 offset) {
    return interval(
        seconds, [=](Node& node) { return travelTo(node, node.getPosition() + offset); },
        [=] { return moveBy(seconds, -offset); });
}

Action jumpBy(float seconds, Vec2 offset, float height, int jumps) {
    const auto start = [=](Node& node) {
        return travel(node, [=, from = node.getPosition()](float t) {
            // `phase` runs from 0 to 1 within each hop, and 4 * phase * (1 - phase) peaks at 1
            // halfway. With 2 jumps, progress 0.25 gives phase 0.5 and the full height; progress 1
            // gives phase 0, so the node lands exactly on the offset.
            const float phase = std::fmod(t * static_cast<float>(jumps), 1.0f);
            return from + offset * t + Vec2(0, height * 4 * phase * (1 - phase));
        });
    };
    return interval(seconds, start, [=] { return jumpBy(seconds, -offset, height, jumps); });
}

Action scaleTo(float seconds, float scale) {
    return scaleTo(seconds, scale, scale);
}

Action scaleTo(float seconds, float x, float y) {
    return interval(seconds, [=](Node& node) { return rescale(node, {x, y}); });
}

Action scaleBy(float seconds, float factor) {
    // The reverse divides by the factor: 1.5 scaled by 2 becomes 3, and by 0.5 is 1.5 again. A
    // factor of 0 has no inverse, so its reverse stays at 0.
    return interval(
        seconds, [=](Node& node) { return rescale(node, Vec2(node.getScaleX(), node.getScaleY()) * factor); },
        [=] { return scaleBy(seconds, factor != 0 ? 1 / factor : 0); });
}

Action rotateTo(float seconds, float degrees) {
    // `std::remainder` brings the turn into -180 to 180. From 350 to 10 the difference of -340
    // becomes 20, and the node ends at 370, the same direction as 10.
    return interval(seconds,
                    [=](Node& node) { return turn(node, std::remainder(degrees - node.getRotation(), 360.0f)); });
}

Action rotateBy(float seconds, float degrees) {
    return interval(
        seconds, [=](Node& node) { return turn(node, degrees); }, [=] { return rotateBy(seconds, -degrees); });
}

Action fadeTo(float seconds, int opacity) {
    return fade(seconds, opacity, {});
}

// Starts from the opacity that the node has, not from 0, so a node that is already opaque shows no
// change.
Action fadeIn(float seconds) {
    return fade(seconds, 255, [=] { return fadeOut(seconds); });
}

Action fadeOut(float seconds) {
    return fade(seconds, 0, [=] { return fadeIn(seconds); });
}

Action tintTo(float seconds, Color3B rgb) {
    return interval(seconds, [=](Node& node) -> Playback {
        return [&node, from = node.getColor(), rgb](float t) {
            node.setColor({mixChannel(from.r, rgb.r, t), mixChannel(from.g, rgb.g, t), mixChannel(from.b, rgb.b, t)});
        };
    });
}

Action blink(float seconds, int times) {
    return interval(seconds, [=](Node& node) -> Playback {
        return [&node, before = node.isVisible(), times](float t) {
            // Each cycle hides the node for its first half and shows it for the second. The end
            // restores the visibility found at the start, so a hidden node ends hidden.
            node.setVisible(t >= 1 ? before : std::fmod(t * static_cast<float>(times), 1.0f) > 0.5f);
        };
    });
}

Action delay(float seconds) {
    return {seconds, nullptr};
}

// Leaves the node alone; it only lends its clock to `apply`. The reverse swaps the two ends.
Action tween(float seconds, float from, float to, std::function<void(float)> apply) {
    return interval(
        seconds, [=](Node&) -> Playback { return [=](float t) { apply(std::lerp(from, to, t)); }; },
        [=] { return tween(seconds, to, from, apply); });
}

Action animate(const Animation& animation) {
    // Without frames there is no valid index to clamp to below.
    if (animation.frames.empty()) return {};
    // One copy shared by all playbacks and the reverse, so the caller's animation may go away.
    const auto shared = std::make_shared<const Animation>(animation);
    const int count = static_cast<int>(animation.frames.size());
    const auto start = [shared, count](Node& node) -> Playback {
        auto* sprite = dynamic_cast<Sprite*>(&node);
        // A node that is no sprite shows nothing, but the action still takes its time.
        if (!sprite) return [](float) {};
        const Ref<SpriteFrame> original = shared->restoreOriginalFrame ? sprite->getSpriteFrame() : nullptr;
        return [=, shown = -1](float t) mutable {
            if (t >= 1 && original) return sprite->setSpriteFrame(original);
            // With 4 frames, progress 0.5 gives index 2; progress 1 would give 4 and is held at 3.
            const int index = std::clamp(static_cast<int>(t * static_cast<float>(count)), 0, count - 1);
            if (std::exchange(shown, index) != index) sprite->setSpriteFrame(shared->frames[index]);
        };
    };
    const Action once = interval(animation.delayPerFrame * static_cast<float>(count), start, [shared] {
        Animation backwards = *shared;
        std::ranges::reverse(backwards.frames);
        // The repeat around `once` reverses each round by itself. Keeping 3 loops here would play
        // 9.
        backwards.loops = 1;
        return animate(backwards);
    });
    // Below 0 loops for ever; 0 and 1 both play once.
    if (animation.loops < 0) return repeatForever(once);
    return animation.loops > 1 ? repeat(once, animation.loops) : once;
}

Action call(std::function<void()> function) {
    // Calling an empty function would throw, so it becomes an action that does nothing.
    return function ? instant([function = std::move(function)](Node&) { function(); }) : Action();
}

Action callWithNode(std::function<void(Node*)> function) {
    return function ? instant([function = std::move(function)](Node& node) { function(&node); }) : Action();
}

Action place(Vec2 position) {
    return instant([=](Node& node) { node.setPosition(position); });
}

Action show() {
    // `hide` is handed over, not called: as each names the other, calling it here would never
    // return.
    return instant([](Node& node) { node.setVisible(true); }, hide);
}

Action hide() {
    return instant([](Node& node) { node.setVisible(false); }, show);
}

// Its reverse is itself, so a reversed sequence that ended with it removes the node first.
Action removeSelf() {
    return instant([](Node& node) { node.removeFromParent(); });
}

}  // namespace engine::act
