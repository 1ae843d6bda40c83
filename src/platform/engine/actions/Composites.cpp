/*
 * Builds actions out of other actions: back to back, side by side, repeated, or with their time
 * bent by a curve. `sequence`, `repeat` and `repeatForever` play through `chain`, which starts a
 * step only when its turn comes, while `spawn` starts its parts together. The easings go through
 * `reshape`, which changes the time that the inner playback is told. Reversing a composite
 * reverses its parts and wraps them again.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/engine/actions/Actions.h"

namespace engine::act {
namespace {

using Playback = Action::Playback;
using ActionList = std::shared_ptr<const std::vector<Action>>;

/// Plays the actions that `next` gives back to back, until it gives null. A long step finishes all that it passes.
Playback chain(Node& node, float duration, std::function<const Action*(size_t index)> next) {
    return [&node, duration, next = std::move(next), index = size_t{0}, begin = 0.0,
            current = Playback()](float now) mutable {
        while (const Action* action = next(index)) {
            if (!current) current = action->start(node);
            const double end = begin + action->getDuration();
            // At the full duration every step left is finished, even if the summed ends lie a
            // rounding error later. For steps of 0.3 and 0.2 seconds, a call at 0.4 finishes the
            // first with 0.3, then starts the second and gives it 0.1.
            if (now < duration && now + Action::kTimeSlack < end) {
                return current(static_cast<float>(std::max(0.0, now - begin)));
            }
            // Emptying `current` makes the next pass start its step afresh, from the state that
            // this last call leaves the node in.
            std::exchange(current, nullptr)(action->getDuration());
            begin = end;
            ++index;
        }
    };
}

std::vector<Action> reversedEach(const std::vector<Action>& actions) {
    std::vector<Action> result;
    for (const Action& action : actions) result.push_back(action.reverse());
    return result;
}

Action reshape(Action action, std::function<float(float)> curve) {
    const float duration = action.getDuration();
    // Neither duration allows a progress: dividing by 0 or by infinity gives no useful fraction.
    if (duration == 0 || duration == Action::kForever) return action;
    const auto start = [=](Node& node) -> Playback {
        return [=, inner = action.start(node)](float now) {
            // The end is exact whatever the curve gives. Before it, a squared curve over 2 seconds
            // turns second 1 into progress 0.25, so the inner action is told 0.5.
            inner(now >= duration ? duration : curve(std::max(0.0f, now / duration)) * duration);
        };
    };
    // The curve is mirrored so that the way back retraces the way there. Squared, a quarter of the
    // way back lies at 1 - 0.5625, just where the forward run was at three quarters.
    return {duration, start, [=] { return reshape(action.reverse(), [=](float t) { return 1 - curve(1 - t); }); }};
}

}  // namespace

Action sequence(std::vector<Action> steps) {
    float duration = 0;
    for (const Action& step : steps) duration += step.getDuration();
    const ActionList list = std::make_shared<const std::vector<Action>>(std::move(steps));
    const auto start = [=](Node& node) {
        return chain(node, duration, [=](size_t index) { return index < list->size() ? &(*list)[index] : nullptr; });
    };
    return {duration, start, [=] {
                // Both the steps and their order are turned round: A then B becomes B's reverse,
                // then A's.
                std::vector<Action> back = reversedEach(*list);
                std::ranges::reverse(back);
                return sequence(std::move(back));
            }};
}

Action spawn(std::vector<Action> parts) {
    float duration = 0;
    for (const Action& part : parts) duration = std::max(duration, part.getDuration());
    const ActionList list = std::make_shared<const std::vector<Action>>(std::move(parts));
    const auto start = [=](Node& node) -> Playback {
        std::vector<Playback> playing;
        // All parts start before any plays, so each reads the node as it was.
        for (const Action& part : *list) playing.push_back(part.start(node));
        return [=](float now) mutable {
            for (size_t i = 0; i < playing.size(); ++i) {
                if (!playing[i]) continue;
                // The longest parts follow an easing past their end and back; the others finish for good.
                const float length = (*list)[i].getDuration();
                // A shorter part gets its exact length once and is then dropped, so it no longer
                // overwrites what others do to the node.
                if (length < duration && now + Action::kTimeSlack >= length) {
                    std::exchange(playing[i], nullptr)(length);
                } else {
                    playing[i](now);
                }
            }
        };
    };
    return {duration, start, [=] { return spawn(reversedEach(*list)); }};
}

Action repeat(Action action, int times) {
    if (times <= 0) return {};
    const float duration = action.getDuration() * static_cast<float>(times);
    // Each round starts the action anew: a move by 10 repeated 3 times moves by 30.
    const auto start = [=](Node& node) {
        return chain(node, duration,
                     [=](size_t index) { return index < static_cast<size_t>(times) ? &action : nullptr; });
    };
    return {duration, start, [=] { return repeat(action.reverse(), times); }};
}

Action repeatForever(Action action) {
    const auto start = [=](Node& node) -> Playback {
        // What takes no time runs once a tick.
        if (action.getDuration() <= Action::kTimeSlack) {
            // In `chain` such an action would loop within one call, as its end never passes `now`.
            // It is started afresh each time because an instant effect fires once per playback.
            return [action, &node](float) { action.start(node)(action.getDuration()); };
        }
        return chain(node, Action::kForever, [=](size_t) { return &action; });
    };
    return {Action::kForever, start, [=] { return repeatForever(action.reverse()); }};
}

Action ease(Ease curve, Action action, float elasticPeriod) {
    return reshape(std::move(action), [=](float t) { return applyEase(curve, t, elasticPeriod); });
}

Action easeIn(Action action, float rate) {
    return reshape(std::move(action), [=](float t) { return std::pow(t, rate); });
}

Action easeOut(Action action, float rate) {
    // Rate 2 takes the square root, so progress 0.25 becomes 0.5. A rate of 0 or less leaves the
    // progress linear.
    return easeIn(std::move(action), rate > 0 ? 1 / rate : 1);
}

}  // namespace engine::act
