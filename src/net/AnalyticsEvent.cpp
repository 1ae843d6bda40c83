/*
 * Hands listeners a pointer to a local Event, valid only until post returns.
 */
#include "net/AnalyticsEvent.h"

#include "platform/engine/input/EventDispatcher.h"

void analytics::post(std::string name, Properties properties) {
    Event event{std::move(name), std::move(properties)};
    engine::EventDispatcher::getInstance()->dispatchCustomEvent(kEventName, &event);
}
