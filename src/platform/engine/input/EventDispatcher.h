#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/input/EventListener.h"

namespace engine {

/// Offers events to its own listeners of negative priority, then to those of the running scene's nodes from the
/// front to the back, then to the rest of its own. Listeners may be added and removed inside a handler.
class EventDispatcher {
public:
    static EventDispatcher* getInstance();

    /// A listener without a node hears events in every scene until it is removed. Lower priorities come first.
    void addEventListener(EventListener* listener, int priority = 1);
    CustomListener* addCustomEventListener(std::string name, CustomListener::Handler handler);
    /// Also takes a listener from its node. Null is ignored.
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();
    /// As it was before the first event: no listener, enabled, and no touch under way or remembered, so that the
    /// first tap of an engine started again is nobody's second.
    void reset();

    /// Disabled, it delivers nothing at all, custom events included.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
    void dispatchEvent(EventCustom& event);
    void dispatchTouch(TouchPhase phase, Vec2 worldPoint);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchMouse(MouseEvent event);

    /// A screen opened. The tap that opened it, on its press, on its release or on a reply that came before a second
    /// tap could, is not also a tap on it: the second tap of a double tap there, beginning soon after the first ended
    /// and near it, reaches nobody, unless a key came between.
    void noteScreenOpened();

private:
    template <class Listener>
    std::vector<Ref<Listener>> collect() const;
    void beginTouch(Vec2 worldPoint);
    bool repeatsOpeningTap(Vec2 worldPoint) const;

    std::vector<Ref<EventListener>> listeners_;
    std::vector<Ref<TouchListener>> claimants_;
    Touch touch_;
    struct EndedTap {
        Vec2 location;
        int64_t tick = INT64_MIN / 2;
        bool openedScreen = false;
    };
    EndedTap lastTap_;
    bool touching_ = false, openedWhileTouching_ = false, ignoringTouch_ = false;
    bool enabled_ = true;
};

}  // namespace engine
