/*
 * Drives time for running nodes and for owners that are no nodes. A tick takes the busy nodes in
 * the order in which they entered and runs their actions, then their updates, then their timers;
 * the other owners' timers come last. An owner gets its Timeline with its first timer and loses it
 * at the end of a tick that finds it idle.
 */
#include "platform/engine/actions/Scheduler.h"

#include <utility>

#include "platform/engine/actions/Timeline.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/scene/Node.h"

namespace engine {

Scheduler* Scheduler::getInstance() {
    return &immortal<Scheduler>();
}

Timeline* Scheduler::find(const void* owner) const {
    for (const Owner& entry : owners_) {
        if (entry.address == owner) return entry.timeline.get();
    }
    return nullptr;
}

Timeline& Scheduler::timelineOf(const void* owner) {
    if (Timeline* timeline = find(owner)) return *timeline;
    owners_.push_back({owner, std::make_shared<Timeline>()});
    return *owners_.back().timeline;
}

void Scheduler::schedule(std::function<void(float)> callback, const void* owner, float interval, std::string key) {
    timelineOf(owner).addTimer(std::move(callback), interval, std::move(key), Timeline::Repeat::Forever);
}

void Scheduler::scheduleOnce(std::function<void(float)> callback, const void* owner, float delay, std::string key) {
    timelineOf(owner).addTimer(std::move(callback), delay, std::move(key), Timeline::Repeat::Once);
}

void Scheduler::unschedule(std::string_view key, const void* owner) {
    if (Timeline* timeline = find(owner)) timeline->stopTimers(key);
}

void Scheduler::unscheduleAllForTarget(const void* owner) {
    if (Timeline* timeline = find(owner)) timeline->stopTimers();
}

bool Scheduler::isScheduled(std::string_view key, const void* owner) const {
    const Timeline* timeline = find(owner);
    return timeline && timeline->hasTimer(key);
}

void Scheduler::unscheduleAll() {
    // The list is emptied first, so a callback's captures that schedule something as they die add
    // to a fresh list.
    for (const Owner& entry : std::exchange(owners_, {})) entry.timeline->stopTimers();
}

void Scheduler::nodeEntered(Node* node) {
    // Numbers only rise, so a node that leaves and enters again goes to the end of the order.
    entryOf_[node] = ++entries_;
    runningNodes_[entries_] = node;
}

void Scheduler::nodeExited(Node* node) {
    if (auto entry = entryOf_.extract(node)) runningNodes_.erase(entry.mapped());
}

void Scheduler::tick(float dt) {
    dt *= timeScale_;
    // Callbacks may change runningNodes_, so the tick walks this list instead.
    std::vector<Ref<Node>> busy;
    for (const auto& [entry, node] : runningNodes_) {
        if (node->wantsUpdate_ || (node->timeline_ && !node->timeline_->isIdle())) busy.emplace_back(node);
    }
    for (Node* node : busy) {
        if (node->timeline_) node->timeline_->advanceActions(*node, dt);
    }
    for (Node* node : busy) {
        if (node->wantsUpdate_ && node->isActive()) node->update(dt);
    }
    for (Node* node : busy) {
        if (node->timeline_) node->timeline_->advanceTimers(node, dt);
    }
    // The copy shares ownership of the timelines and stays put when a callback schedules for a new
    // owner.
    for (const Owner& entry : std::vector(owners_)) entry.timeline->advanceTimers(nullptr, dt);
    std::erase_if(owners_, [](const Owner& entry) { return entry.timeline->isIdle(); });
}

}  // namespace engine
