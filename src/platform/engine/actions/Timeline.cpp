/*
 * Keeps one owner's actions and timers and moves them on by a time step. Both advance methods walk
 * a copy of their list, so callbacks may add or stop entries meanwhile: a new entry waits for the
 * next step, and a stopped one is recognised by its flag.
 */
#include "platform/engine/actions/Timeline.h"

#include <algorithm>
#include <utility>

#include "platform/engine/scene/Node.h"

namespace engine {
namespace {

/// The entries die only after the list is whole again, as what they captured may come back to it.
template <class Entry, class Matches>
void stopMatching(std::vector<std::shared_ptr<Entry>>& entries, Matches matches) {
    // This copy holds the removed entries until the function returns.
    const auto all = entries;
    for (const auto& entry : all) entry->stopped = matches(*entry);
    std::erase_if(entries, [](const auto& entry) { return entry->stopped; });
}

}  // namespace

void Timeline::addAction(Action action, int tag) {
    actions_.push_back(std::make_shared<RunningAction>(RunningAction{std::move(action), tag}));
}

void Timeline::stopActions(std::optional<int> tag) {
    stopMatching(actions_, [&](const RunningAction& running) { return !tag || running.tag == *tag; });
}

int Timeline::countActions(std::optional<int> tag) const {
    return static_cast<int>(
        std::ranges::count_if(actions_, [&](const auto& running) { return !tag || running->tag == *tag; }));
}

void Timeline::addTimer(std::function<void(float)> callback, float interval, std::string key, Repeat repeat) {
    // This comes before the key is moved from. With a null callback, stopping the old timer is all
    // that happens.
    stopTimers(key);
    if (callback)
        timers_.push_back(std::make_shared<Timer>(Timer{std::move(callback), interval, std::move(key), repeat}));
}

void Timeline::stopTimers(std::optional<std::string_view> key) {
    stopMatching(timers_, [&](const Timer& timer) { return !key || timer.key == *key; });
}

bool Timeline::hasTimer(std::string_view key) const {
    return std::ranges::any_of(timers_, [&](const auto& timer) { return timer->key == key; });
}

void Timeline::advanceActions(Node& target, float dt) {
    for (const auto& running : std::vector(actions_)) {
        if (!target.isActive()) return;
        if (running->stopped) continue;
        if (!running->playback) running->playback = running->action.start(target);
        running->elapsed += dt;
        const float duration = running->action.getDuration();
        // The last call gets exactly the duration, however far the step overshot. The action is
        // off the list before that call, so its callback may count or add actions without meeting
        // it.
        const bool done = running->elapsed + Action::kTimeSlack >= duration;
        if (done) std::erase(actions_, running);
        running->playback(done ? duration : static_cast<float>(running->elapsed));
    }
}

void Timeline::advanceTimers(const Node* owner, float dt) {
    for (const auto& timer : std::vector(timers_)) {
        if (owner && !owner->isActive()) return;
        if (timer->stopped) continue;
        timer->elapsed += dt;
        if (timer->elapsed + Action::kTimeSlack < timer->interval) continue;
        if (timer->repeat == Repeat::Once) std::erase(timers_, timer);
        // The count restarts at 0 and drops the excess: with interval 0.5 and steps of 0.3, the
        // timer fires at the second step with 0.6.
        timer->callback(static_cast<float>(std::exchange(timer->elapsed, 0)));
    }
}

}  // namespace engine
