/*
 * Delivers touches, keys, mouse events and custom events to listeners in one order: negative
 * priorities, then the listeners on the running scene's nodes from front to back, then priorities
 * from 0 up. A dispatch walks a list gathered beforehand, so handlers may add or remove listeners
 * as it goes. The beginning of a touch picks its claimants, and they alone hear of its moves and
 * its end. The last tap is remembered too, so that a quick second one does not act on the screen
 * that the first has opened.
 */
#include "platform/engine/input/EventDispatcher.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Director.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"

namespace engine {
namespace {

/// A second tap begins this soon after the first ended, and this near it in the world's units. A screen that opens
/// while a second tap could still come, as one does on the service's reply to the tap, was opened by the tap.
constexpr int64_t kDoubleTapTicks = Clock::kTicksPerSecond / 6;
constexpr float kDoubleTapReach = 24;

// Needs the children sorted by local z order, as the first loop stops at the first negative one.
// Children at -1, 0 and 2 are visited as 2, 0, the node itself, then -1.
void gatherFrontToBack(const Node& node, std::vector<EventListener*>& result) {
    const auto& children = node.getChildren();
    auto child = children.rbegin();
    for (; child != children.rend() && (*child)->getLocalZOrder() >= 0; ++child) gatherFrontToBack(**child, result);
    result.insert(result.end(), node.getEventListeners().begin(), node.getEventListeners().end());
    for (; child != children.rend(); ++child) gatherFrontToBack(**child, result);
}

/// Takes a copy of the handler, which may replace itself.
template <class Handler, class... Args>
void deliver(const EventListener& listener, Handler handler, Args&&... args) {
    // Asked at the moment of the call, since an earlier handler of the same dispatch may have
    // removed or disabled this listener.
    if (handler && listener.isListening()) handler(std::forward<Args>(args)...);
}

}  // namespace

Vec2 Touch::getLocationInView() const {
    return Director::getInstance()->convertToView(location);
}

bool EventListener::isListening() const {
    return registered_ && enabled_ && (!node_ || node_->isActive());
}

EventDispatcher* EventDispatcher::getInstance() {
    return &immortal<EventDispatcher>();
}

void EventDispatcher::addEventListener(EventListener* listener, int priority) {
    if (!listener || listener->registered_) return;
    listener->registered_ = true;
    listener->priority_ = priority;
    // Inserting before the first greater priority keeps the list sorted, which collect needs to
    // split it, and leaves equal priorities in the order they were added.
    const auto place = std::ranges::find_if(listeners_, [&](const auto& other) { return other->priority_ > priority; });
    listeners_.emplace(place, listener);
}

CustomListener* EventDispatcher::addCustomEventListener(std::string name, CustomListener::Handler handler) {
    CustomListener* listener = CustomListener::create(std::move(name), std::move(handler));
    addEventListener(listener);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    if (listener->node_) return listener->node_->removeEventListener(listener);
    listener->registered_ = false;
    // Comes before the erase, which may drop the last reference to a listener whose handler is
    // still running.
    listener->keepUntilFrameEnd();
    std::erase(listeners_, listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    // Walks a gathered copy, because removal changes the lists themselves. Listeners on nodes
    // outside the running scene are not reached.
    for (const auto& listener : collect<CustomListener>()) {
        if (listener->eventName == name) removeEventListener(listener);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // A touch in progress loses its claimants here, and they hear neither an end nor a cancel.
    // Listeners on nodes stay registered.
    claimants_.clear();
    while (!listeners_.empty()) removeEventListener(listeners_.back());
}

void EventDispatcher::reset() {
    removeAllEventListeners();
    touch_ = {};
    lastTap_ = {};
    touching_ = openedWhileTouching_ = ignoringTouch_ = false;
    enabled_ = true;
}

template <class Listener>
std::vector<Ref<Listener>> EventDispatcher::collect() const {
    const auto late = std::ranges::find_if(listeners_, [](const auto& listener) { return listener->priority_ >= 0; });
    std::vector<EventListener*> all(listeners_.begin(), late);
    if (const Scene* scene = Director::getInstance()->getRunningScene()) gatherFrontToBack(*scene, all);
    all.insert(all.end(), late, listeners_.end());

    // The references keep the listeners alive through the dispatch, even if a handler removes
    // them.
    std::vector<Ref<Listener>> result;
    for (EventListener* listener : all) {
        if (auto* match = dynamic_cast<Listener*>(listener)) result.emplace_back(match);
    }
    return result;
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    EventCustom event(name, userData);
    dispatchEvent(event);
}

void EventDispatcher::dispatchEvent(EventCustom& event) {
    if (!enabled_) return;
    for (const auto& listener : collect<CustomListener>()) {
        if (listener->eventName == event.getEventName()) deliver(*listener, listener->onEvent, &event);
        if (event.isStopped()) return;
    }
}

void EventDispatcher::noteScreenOpened() {
    // While the finger is down there is no finished tap to mark yet, so the flag waits for
    // dispatchTouch to move it into the tap.
    if (touching_)
        openedWhileTouching_ = true;
    else if (Clock::ticks() - lastTap_.tick <= kDoubleTapTicks)
        lastTap_.openedScreen = true;
}

bool EventDispatcher::repeatsOpeningTap(Vec2 worldPoint) const {
    return lastTap_.openedScreen && Clock::ticks() - lastTap_.tick <= kDoubleTapTicks &&
           worldPoint.distance(lastTap_.location) <= kDoubleTapReach;
}

void EventDispatcher::beginTouch(Vec2 worldPoint) {
    // A touch that never ended is cancelled first, at its own last location, so its claimants are
    // released before the new one replaces it.
    dispatchTouch(TouchPhase::Cancelled, touch_.location);
    touch_ = {{}, worldPoint, worldPoint, worldPoint};
    ignoringTouch_ = repeatsOpeningTap(worldPoint);
    if (ignoringTouch_) {
        log::debug("a second tap at {} {} repeats the one that opened a screen, and reaches nobody", worldPoint.x,
                   worldPoint.y);
        // The tap after it is the player's own, whatever opens meanwhile.
        lastTap_ = {};
    }
    // Set before the early return, so that screens opening during a touch are noted even while
    // dispatching is disabled.
    touching_ = true;
    openedWhileTouching_ = false;
    if (!enabled_ || ignoringTouch_) return;
    // Handlers get a copy, so stopping the touch here does not stop its later moves.
    Touch touch = touch_;
    for (const auto& listener : collect<TouchListener>()) {
        const auto handler = listener->onTouchBegan;
        if (handler && listener->isListening() && handler(touch)) {
            claimants_.push_back(listener);
            // A claimant that does not swallow lets listeners further back claim the touch as
            // well.
            if (listener->isSwallowTouches()) return;
        }
        if (touch.isStopped()) return;
    }
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Vec2 worldPoint) {
    if (phase == TouchPhase::Began) return beginTouch(worldPoint);
    touch_.previousLocation = std::exchange(touch_.location, worldPoint);
    if (phase != TouchPhase::Moved) touching_ = false;
    // The tap is recorded before the claimants hear of its end, so a screen that their handlers
    // open finds it in noteScreenOpened. An ignored tap is not recorded.
    if (phase == TouchPhase::Ended && !std::exchange(ignoringTouch_, false))
        lastTap_ = {worldPoint, Clock::ticks(), std::exchange(openedWhileTouching_, false)};
    // The claims are taken out before any handler runs, so a touch that begins meanwhile gathers
    // its own.
    const auto claimants = phase == TouchPhase::Moved ? claimants_ : std::exchange(claimants_, {});
    if (!enabled_) return;
    Touch touch = touch_;
    for (const auto& listener : claimants) {
        // Whoever claimed the touch hears of its end; only moves can be held back.
        if (phase == TouchPhase::Moved && !touch.isStopped()) deliver(*listener, listener->onTouchMoved, touch);
        if (phase == TouchPhase::Ended) deliver(*listener, listener->onTouchEnded, touch);
        if (phase == TouchPhase::Cancelled) deliver(*listener, listener->onTouchCancelled, touch);
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    // A key between two taps makes them no double tap, and a screen that opens after it was not opened by the tap.
    lastTap_ = {};
    if (!enabled_) return;
    Event event;
    for (const auto& listener : collect<KeyboardListener>()) {
        deliver(*listener, pressed ? listener->onKeyPressed : listener->onKeyReleased, key, event);
        if (event.isStopped()) return;
    }
}

void EventDispatcher::dispatchMouse(MouseEvent event) {
    if (!enabled_) return;
    // The kind of the event is the index into this table, so its order must follow
    // MouseEvent::Kind.
    constexpr std::array kHandlers{&MouseListener::onMouseDown, &MouseListener::onMouseUp, &MouseListener::onMouseMove,
                                   &MouseListener::onMouseScroll};
    for (const auto& listener : collect<MouseListener>()) {
        deliver(*listener, (*listener).*kHandlers[static_cast<size_t>(event.kind)], event);
        if (event.isStopped()) return;
    }
    // A scroll that no mouse listener stopped is offered to the touch listeners, until one of them
    // returns true from onWheel.
    if (event.kind != MouseEvent::Kind::Scroll) return;
    for (const auto& listener : collect<TouchListener>()) {
        if (listener->onWheel && listener->isListening() && listener->onWheel(event)) return;
    }
}

}  // namespace engine
