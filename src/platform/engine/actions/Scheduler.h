#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
class Timeline;

/// Advances actions, updates and timers. Nodes have their own `schedule`; this one serves owners that are no
/// nodes, whose timers run in every scene until they are unscheduled.
class Scheduler {
public:
    static Scheduler* getInstance();

    /// Interval 0 is every tick. A key that the owner already uses is replaced.
    void schedule(std::function<void(float)> callback, const void* owner, float interval, std::string key);
    void scheduleOnce(std::function<void(float)> callback, const void* owner, float delay, std::string key);
    void unschedule(std::string_view key, const void* owner);
    void unscheduleAllForTarget(const void* owner);
    bool isScheduled(std::string_view key, const void* owner) const;
    void unscheduleAll();

    /// Above 1 everything runs faster.
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // For the engine itself

    void tick(float dt);
    void nodeEntered(Node* node);
    void nodeExited(Node* node);

private:
    struct Owner {
        const void* address;
        std::shared_ptr<Timeline> timeline;
    };

    Timeline* find(const void* owner) const;
    Timeline& timelineOf(const void* owner);

    std::vector<Owner> owners_;
    std::map<Node*, uint64_t> entryOf_;
    std::map<uint64_t, Node*> runningNodes_;  // in the order in which they entered
    uint64_t entries_ = 0;
    float timeScale_ = 1;
};

}  // namespace engine
