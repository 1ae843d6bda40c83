// Touches, clicks and handlers.
#include <algorithm>
#include <utility>

#include "platform/engine/Director.h"
#include "platform/engine/input/EventListener.h"
#include "platform/engine/system/Clock.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/scroll/Scroller.h"

namespace widgets {

using engine::Touch;

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) return;
    if (!enabled) {
        dropTouch();
        removeEventListener(listener_);
        return listener_.reset();
    }
    listener_ = engine::TouchListener::create();
    listener_->onTouchBegan = [this](Touch& touch) { return beginTouch(touch); };
    listener_->onTouchMoved = [this](Touch& touch) { moveTouch(touch); };
    listener_->onTouchEnded = [this](Touch& touch) { endTouch(touch, true); };
    listener_->onTouchCancelled = [this](Touch& touch) { endTouch(touch, false); };
    listener_->onWheel = [this](const engine::MouseEvent& wheel) { return turnWheel(wheel); };
    addEventListener(listener_);
}

bool Widget::isTouchEnabled() const {
    return listener_ != nullptr;
}

bool Widget::isGuideShown() const {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->isGuideShown();
}

std::vector<engine::Ref<Widget>> Widget::lineage() {
    std::vector<engine::Ref<Widget>> line;
    for (Node* node = this; node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) line.emplace_back(widget);
    }
    return line;
}

bool Widget::reaches(engine::Vec2 worldPoint) const {
    const bool within =
        look_.coversScreen
            ? engine::Rect({}, engine::Director::getInstance()->getVisibleSize()).containsPoint(worldPoint)
            : containsWorldPoint(worldPoint);
    if (!isSolid() || !isVisibleInTree() || !within || isClippedAt(worldPoint)) return false;
    for (const Widget* widget = this; widget; widget = widget->parentWidget()) {
        if (!widget->input_.touchable) return false;
    }
    return true;
}

bool Widget::beginTouch(const Touch& touch) {
    if (!reaches(touch.location)) return false;
    listener_->setSwallowTouches(input_.swallows);
    touch_ = touch;
    pressedAtMillis_ = engine::Clock::steadyMillis();
    pressed_ = highlighted_ = true;
    dragged_ = false;

    // Of the scrollers that go the same way, only the innermost follows the finger.
    std::vector<Direction> taken;
    for (const auto& widget : lineage()) {
        Scroller* scroller = keepsDrag() ? nullptr : widget->getScrollPane();
        if (!scroller || !scroller->canDrag() || std::ranges::count(taken, scroller->getDirection())) continue;
        taken.push_back(scroller->getDirection());
        scroller->press(this);
    }
    report(TouchPhase::Began);
    return true;
}

bool Widget::turnWheel(const engine::MouseEvent& wheel) {
    if (!reaches(wheel.location)) return false;
    // While a guide shows, only its taps count.
    if (heedsGuide()) return true;
    for (const auto& widget : lineage()) {
        if (Scroller* scroller = widget->getScrollPane(); scroller && scroller->wheel(wheel.scroll)) return true;
        if (const auto handler = widget->input_.onWheel; handler && handler(wheel.scroll)) return true;
    }
    // What nothing here scrolls stays from the widgets behind, as a finger would.
    return input_.swallows;
}

void Widget::moveTouch(const Touch& touch) {
    if (!pressed_ || heedsGuide()) return;
    touch_ = touch;
    for (const auto& widget : lineage()) {
        Scroller* scroller = widget->getScrollPane();
        if (!scroller || !scroller->drag(touch)) continue;
        dragged_ = true;
        break;
    }
    highlighted_ = !dragged_ && containsWorldPoint(touch.location);
    report(TouchPhase::Moved);
}

void Widget::endTouch(const Touch& touch, bool lifted) {
    if (!pressed_) return;
    const engine::Ref<Widget> self = this;
    touch_ = touch;
    // A finger lifted where it pressed taps what it pressed, though that moved from under it meanwhile, as the buttons
    // of a panel dropping in do: a shown button acts.
    const bool stayed = touch.location.distance(touch.startLocation) <= kGuideSlack;
    bool tapped = lifted && !dragged_ && (reaches(touch.location) || (stayed && reaches(getTouchableCenter())));
    if (heedsGuide()) {
        tapped = tapped && touch.location.distance(touch.startLocation) <= kGuideSlack &&
                 engine::Clock::steadyMillis() - pressedAtMillis_ < kGuideTapMillis;
    }
    dropTouch();
    report(tapped ? TouchPhase::Ended : TouchPhase::Cancelled);
    if (tapped) click();
}

void Widget::dropTouch() {
    if (!std::exchange(pressed_, false)) return;
    highlighted_ = false;
    for (const auto& widget : lineage()) {
        if (Scroller* scroller = widget->getScrollPane()) scroller->letGo();
    }
}

void Widget::onExit() {
    dropTouch();
    Node::onExit();
}

void Widget::report(TouchPhase phase) {
    onFinger(phase, touch_);
    if (const TouchCallback callback = input_.onTouch) callback(this, phase);
    bubble(phase == TouchPhase::Began   ? EventType::TouchBegin
           : phase == TouchPhase::Moved ? EventType::TouchMove
                                        : EventType::TouchEnd);
}

void Widget::bubble(EventType type) {
    Event event{.type = type, .target = this, .location = touch_.location};
    for (const auto& widget : lineage()) {
        widget->emit(event);
        if (event.stopped || !packaged_) return;
    }
}

void Widget::click() {
    // Taken first, since a handler may dismantle the tree.
    const auto line = lineage();
    onClicked();
    if (const ClickCallback callback = input_.onClick) callback(this);
    Event event{.target = this, .location = touch_.location};
    for (size_t i = 0; i < line.size() && !event.stopped; ++i) {
        if (i > 0 && line[i - 1]->getParent() == line[i]) line[i]->onChildClicked(line[i - 1]);
        if (i == 0 || packaged_) line[i]->emit(event);
    }
}

void Widget::addListener(EventType type, Handler handler, Tag tag) {
    if (tag != Tag()) removeListener(type, tag);
    input_.listeners.push_back({type, tag, std::move(handler)});
    if (type <= EventType::TouchEnd && isSolid()) setTouchEnabled(true);
}

void Widget::removeListener(EventType type, Tag tag) {
    std::erase_if(input_.listeners, [&](const Listener& entry) { return entry.type == type && entry.tag == tag; });
}

void Widget::removeListeners(Tag tag) {
    std::erase_if(input_.listeners, [&](const Listener& entry) { return entry.tag == tag; });
}

void Widget::emit(Event& event) {
    event.sender = this;
    for (const Listener& listener : std::vector(input_.listeners)) {
        if (listener.type == event.type && listener.handler) listener.handler(event);
    }
}

void Widget::emit(EventType type, int index) {
    Event event{.type = type, .target = this, .index = index, .location = touch_.location};
    emit(event);
}

}  // namespace widgets
