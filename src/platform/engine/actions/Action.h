#pragma once

#include <functional>
#include <limits>

namespace engine {

class Node;

/// A change of a node over time. An action is a value that holds no progress: keep it, copy it, and run it on any
/// number of nodes at once. Actions.h makes them.
class Action {
public:
    static constexpr float kForever = std::numeric_limits<float>::infinity();
    /// Absorbs rounding, so that a whole number of ticks never takes one tick more.
    static constexpr float kTimeSlack = 1e-4f;

    /// Brings the node to its state at that many seconds after the start. The last call gets the duration.
    using Playback = std::function<void(float seconds)>;
    using Starter = std::function<Playback(Node&)>;

    /// Does nothing and takes no time.
    Action() = default;
    Action(float duration, Starter starter, std::function<Action()> reverser = {});

    float getDuration() const { return duration_; }
    Playback start(Node& target) const;
    /// The way back. An action that goes to a fixed value has none and gives itself.
    Action reverse() const { return reverser_ ? reverser_() : *this; }

private:
    float duration_ = 0;
    Starter starter_;
    std::function<Action()> reverser_;
};

}  // namespace engine
