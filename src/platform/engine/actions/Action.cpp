/*
 * Builds and starts actions; a duration that is not above 0 becomes 0, and an action without a
 * starter plays nothing.
 */
#include "platform/engine/actions/Action.h"

namespace engine {

Action::Action(float duration, Starter starter, std::function<Action()> reverser)
    : duration_(duration > 0 ? duration : 0), starter_(std::move(starter)), reverser_(std::move(reverser)) {}

Action::Playback Action::start(Node& target) const {
    return starter_ ? starter_(target) : [](float) {};
}

}  // namespace engine
