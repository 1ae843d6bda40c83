#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/actions/Action.h"

namespace engine {

/// The running actions and timers of one owner. Their callbacks may add and stop any of them.
class Timeline {
public:
    enum class Repeat { Once, Forever };

    void addAction(Action action, int tag);
    /// Without a tag or a key these mean all.
    void stopActions(std::optional<int> tag = {});
    int countActions(std::optional<int> tag = {}) const;
    void stopTimers(std::optional<std::string_view> key = {});

    void addTimer(std::function<void(float)> callback, float interval, std::string key, Repeat repeat);
    bool hasTimer(std::string_view key) const;
    bool isIdle() const { return actions_.empty() && timers_.empty(); }

    void advanceActions(Node& target, float dt);
    /// Stops short when `owner`, if there is one, leaves the scene on the way.
    void advanceTimers(const Node* owner, float dt);

private:
    struct RunningAction {
        Action action;
        int tag = 0;
        Action::Playback playback;
        double elapsed = 0;
        bool stopped = false;
    };
    struct Timer {
        std::function<void(float)> callback;
        float interval = 0;
        std::string key;
        Repeat repeat = Repeat::Once;
        double elapsed = 0;
        bool stopped = false;
    };

    std::vector<std::shared_ptr<RunningAction>> actions_;
    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace engine
