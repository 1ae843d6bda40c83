/*
 * Runs timed tracks on an owner node as tagged actions, which is how a running transition or tween
 * is found again and stopped. play turns the tracks into parallel sequences, each of a delay, a
 * hook and a tween.
 */
#include "platform/ui/Transition.h"

#include "platform/engine/actions/Actions.h"

namespace ui {
namespace {

namespace act = engine::act;

constexpr int kTweenTag = 0x7e10;

engine::Action repeated(engine::Action action, int times) {
    return times < 0 ? act::repeatForever(std::move(action)) : act::repeat(std::move(action), times);
}

engine::Action callIfSet(std::function<void()> callback) {
    return act::call([callback = std::move(callback)] {
        if (callback) callback();
    });
}

}  // namespace

void Transition::play(Callback onComplete, int times) {
    owner_.stopActionByTag(actionTag_);
    // The empty delay gives spawn a part even when there are no tracks, so onComplete still runs.
    std::vector<engine::Action> parts{act::delay(0)};
    for (const Track& track : tracks_) {
        std::vector steps{act::delay(track.start), act::call([this, label = track.label] {
                              const auto found = hooks_.find(label);
                              // The hook is looked up when its time comes, so it may be set after
                              // play. It is called through a copy, as it may replace itself in
                              // hooks_ while running.
                              if (found != hooks_.end() && found->second) Callback(found->second)();
                          })};
        if (track.apply)
            steps.push_back(act::ease(track.ease, act::tween(track.seconds, track.from, track.to, track.apply)));
        // Sets the first value at once, before the action's first step.
        if (track.apply && track.start == 0) track.apply(track.from);
        parts.push_back(act::sequence(std::move(steps)));
    }
    owner_.runAction(act::sequence({repeated(act::spawn(std::move(parts)), times), callIfSet(std::move(onComplete))}),
                     actionTag_);
}

// Jumps to the end values without calling onComplete.
void Transition::stop() {
    if (!isPlaying()) return;
    owner_.stopActionByTag(actionTag_);
    for (const Track& track : tracks_) {
        if (track.apply) track.apply(track.to);
    }
}

void tween(engine::Node* owner, float from, float to, float seconds, std::function<void(float)> apply,
           TweenOptions options) {
    // The delay comes once, before the first run; repeats of 2 makes 3 runs.
    const engine::Action run = act::ease(options.ease, act::tween(seconds, from, to, std::move(apply)));
    owner->runAction(act::sequence({act::delay(options.delay),
                                    repeated(run, options.repeats < 0 ? Transition::kForever : options.repeats + 1),
                                    callIfSet(std::move(options.onComplete))}),
                     kTweenTag);
}

void killTweens(engine::Node* owner) {
    owner->stopActionByTag(kTweenTag);
}

}  // namespace ui
