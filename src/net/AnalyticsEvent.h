#pragma once

#include <string>

#include "platform/host/AnalyticsSink.h"

namespace analytics {

using host::Properties;

/// The custom event that carries every analytics event to `KQDa`. Its user data is an `Event`.
inline constexpr const char* kEventName = "EVENT_THINKING_DATA";

struct Event {
    std::string name;
    Properties properties;
};

/// Whether the launch or the game hall has started the analytics service.
inline bool analyticsStarted = false;

/// Reports what the player did: post("plot_save", {{"plot_id", scene}, {"save_position", slot}}).
void post(std::string name, Properties properties = {});

}  // namespace analytics
