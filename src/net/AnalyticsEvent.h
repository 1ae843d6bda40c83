#pragma once

#include <json/value.h>

#include <string>

#include "platform/engine/input/EventDispatcher.h"

namespace analytics {

/// Its user data is an `engine::EventCustom` named after the report, whose own user data is a `Json::Value`.
inline constexpr const char* kEventName = "EVENT_THINKING_DATA";

/// Reports to whoever listens for the analytics hub, before it returns.
inline void post(std::string name, Json::Value properties = Json::objectValue) {
    engine::EventCustom report(std::move(name), &properties);
    engine::EventDispatcher::getInstance()->dispatchCustomEvent(kEventName, &report);
}

}  // namespace analytics
