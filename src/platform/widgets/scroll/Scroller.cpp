/*
 * Turns finger, wheel and scripted moves into one offset that shifts the owner's children. A
 * finger goes through press, drag and letGo, which leaves a speed or a target behind; wheel and
 * scrollTo set a target. Motion runs on painting: visitScrolled calls advance, which takes one
 * step, then paints the children and the bar over them. Bounds come from arrange, which may itself
 * shift the offset, so a copy taken before that call can be stale. The remaining methods make
 * items fit, and keep in narrowed_ and shrunk_ what is needed to give their sizes back.
 */
#include "platform/widgets/scroll/Scroller.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Director.h"

namespace widgets {

using namespace engine;

namespace {

constexpr float kDragThreshold = 6;
// Speeds are in units a tick. From the top speed of 40, a glide covers about 570 units before it
// drops below the resting speed.
constexpr float kFriction = 0.93f;
constexpr float kRestingSpeed = 0.2f;
constexpr float kTopSpeed = 40;
constexpr float kOverdragShare = 0.35f;
constexpr float kSettleSeconds = 0.25f;
/// A finger that has rested this long flings nothing.
constexpr int kStillTicks = 4;
constexpr float kBarWidth = 3, kShortestBar = 14;
/// The bar's distance from the owner's edge, and the room that it keeps clear between itself and the items.
constexpr float kBarInset = 1, kBarClearance = 2;
/// What a line that shrinks its items to fit keeps to spare, so that the sum of their sizes never carries the last a
/// hair over the edge.
constexpr float kFitSlack = 0.5f;
/// Content that goes on for less than this much beyond the view shows no bar.
constexpr float kLeastScroll = 1;
constexpr Color4B kBarColor{176, 127, 52, 200};
constexpr float kFull = 100;
/// About one row of a list for each notch of the wheel, which glides there.
constexpr float kUnitsPerNotch = 40;
constexpr float kWheelSeconds = 0.12f;

}  // namespace

// The owner's Widget part must be built before this runs, so a class that is both, as ScrollView
// is, names its widget base first.
Scroller::Scroller(Widget& owner) : owner_(owner) {
    owner.setClipsToBounds(true);
    owner.setTouchEnabled(true);
}

Vec2 Scroller::masked(Vec2 v) const {
    return {settings_.direction == Direction::Vertical ? 0 : v.x, isHorizontal() ? 0 : v.y};
}

Vec2 Scroller::getMaxScrollOffset() {
    const Size content = arrange();
    return masked(
        {std::max(content.width - owner_.getWidth(), 0.f), std::max(content.height - owner_.getHeight(), 0.f)});
}

Vec2 Scroller::clamped(Vec2 offset) {
    // Arranging may shift a looping list; the wanted place shifts with it.
    const Vec2 before = offset_, most = getMaxScrollOffset();
    offset += offset_ - before;
    return {std::clamp(offset.x, 0.f, most.x), std::clamp(offset.y, 0.f, most.y)};
}

void Scroller::moveTo(Vec2 offset) {
    // The child offset is set even when nothing moved, because contentLift can change with the
    // content's size.
    const bool moved = std::exchange(offset_, offset) != offset;
    owner_.setChildOffset({-offset_.x, offset_.y + contentLift()});
    if (moved) owner_.emit(EventType::Scroll);
}

void Scroller::shiftOffset(Vec2 by) {
    for (Vec2* place : {&offset_, &pressedOffset_, &target_}) *place += by;
    // The offset already holds its new value here, so moveTo sees no change and emits no Scroll.
    moveTo(offset_);
}

void Scroller::scrollTo(Vec2 offset, float seconds) {
    velocity_ = {};
    target_ = clamped(offset);
    ticksToTarget_ = static_cast<int>(seconds * Director::kTicksPerSecond);
    if (ticksToTarget_ > 0) return;
    moveTo(target_);
    // The call to clamped arranged for the old offset; a list that holds only what is in view has
    // to fill the new place.
    arrange();
}

float Scroller::getScrolledPercent() {
    const float most = along(getMaxScrollOffset());
    return most > 0 ? std::clamp(along(offset_) / most, 0.f, 1.f) * kFull : 0;
}

void Scroller::scrollToPercent(float percent, float seconds) {
    scrollTo(getMaxScrollOffset() * (percent > 0 ? std::min(percent / kFull, 1.f) : 0), seconds);
}

bool Scroller::canDrag() {
    return settings_.draggable && getMaxScrollOffset() != Vec2();
}

bool Scroller::wheel(Vec2 notches) {
    if (touched_ || !canDrag()) return false;
    // Offsets grow downwards, so one notch away over a vertical list gives -40.
    const Vec2 turned = isHorizontal() ? Vec2(notches.x - notches.y, 0) : Vec2(notches.x, -notches.y);
    const Vec2 by = masked(turned * kUnitsPerNotch);
    if (by == Vec2()) return false;
    // Quick notches add up, from where the last one is going.
    const Vec2 from = ticksToTarget_ > 0 ? target_ : offset_;
    const float page = along(owner_.getContentSize()) * (along(by) < 0 ? -1.f : 1.f);
    if (const auto place = restingPlace(onAxis(page))) return scrollTo(*place, kSettleSeconds), true;
    scrollTo(from + by, kWheelSeconds);
    return true;
}

bool Scroller::holdsFinger(const Node* item) const {
    const Node* node = touched_;
    while (node && node != item) node = node->getParent();
    return node != nullptr;
}

void Scroller::press(Widget* touched) {
    touched_ = touched;
    dragging_ = false;
    // A drag adds the finger's whole travel to this place, not each step to the current offset, so
    // the damping of an overdrag does not pile up.
    pressedOffset_ = offset_;
    velocity_ = {};
    ticksToTarget_ = 0;
}

bool Scroller::drag(const Touch& touch) {
    if (!touched_) return false;
    const auto travel = [&](Vec2 from) {
        const Vec2 moved = owner_.convertToNodeSpace(touch.location) - owner_.convertToNodeSpace(from);
        // A finger going right uncovers what lies to the left, so x is negated; y agrees as it is,
        // since offsets count down and the node's y counts up.
        return masked({-moved.x, moved.y});
    };
    if (refusesStep(touch.getDelta().length())) {
        // The whole travel will still include the refused step at the next call, so the step is
        // taken off the starting place to cancel it.
        pressedOffset_ -= travel(touch.previousLocation);
        return dragging_ = true;
    }
    const Vec2 total = touch.location - touch.startLocation;
    const float wanted = masked(total).length();
    // In a vertical list, a finger that went 8 up and 5 across starts a drag; 8 up and 9 across
    // does not. Once begun, the drag holds whichever way the finger turns.
    dragging_ = dragging_ || (wanted > kDragThreshold && wanted >= (total - masked(total)).length());
    if (!dragging_) return false;

    const Vec2 inside = clamped(pressedOffset_ + travel(touch.startLocation));
    // Summed afresh, since clamped may have shifted pressedOffset_ along with the list, and inside
    // already includes that shift.
    const Vec2 beyond = pressedOffset_ + travel(touch.startLocation) - inside;
    velocity_ = travel(touch.previousLocation);
    if (velocity_.length() > kTopSpeed) velocity_ = velocity_ * (kTopSpeed / velocity_.length());
    stillTicks_ = 0;
    // With bouncing on, a pull 100 past the end shows as 35.
    moveTo(inside + beyond * (settings_.bounces ? kOverdragShare : 0));
    return true;
}

void Scroller::letGo() {
    if (!std::exchange(touched_, nullptr)) return;
    const bool dragged = std::exchange(dragging_, false);
    if (!owner_.isRunning()) return;
    // Snapping comes first, then the way back from an overdrag, and a free glide only when neither
    // applies. These two returns leave ScrollEnd to advance, as a glide does.
    if (const auto place = restingPlace(offset_ - pressedOffset_)) return scrollTo(*place, kSettleSeconds);
    if (const Vec2 inside = clamped(offset_); inside != offset_) return scrollTo(inside, kSettleSeconds);
    if (stillTicks_ > kStillTicks) velocity_ = {};
    if (dragged && velocity_ == Vec2()) owner_.emit(EventType::ScrollEnd);
}

void Scroller::advance() {
    if (touched_) {
        // Stops counting at kStillTicks + 1, which is enough for the test in letGo; each dragged
        // step sets it back to 0.
        stillTicks_ = std::min(stillTicks_, kStillTicks) + 1;
        arrange();
        return;
    }
    const bool moving = ticksToTarget_ > 0 || velocity_ != Vec2();
    if (ticksToTarget_ > 0) {
        // Twice the even share of what is left, so that it slows down as it arrives.
        const float share = 2.f / static_cast<float>(ticksToTarget_-- + 1);
        // With 12 units and 3 ticks left, the shares are 2/4, 2/3 and 1, so the steps are 6, 4 and
        // 2. The last one takes the target itself, so rounding leaves no remainder.
        moveTo(ticksToTarget_ > 0 ? offset_ + (target_ - offset_) * share : target_);
    } else {
        // This runs at rest too, and so brings the offset back inside when the content has become
        // shorter.
        const Vec2 next = clamped(offset_ + velocity_);
        velocity_ = next == offset_ || velocity_.length() < kRestingSpeed ? Vec2() : velocity_ * kFriction;
        moveTo(next);
    }
    if (!moving) return;
    // Arranged again for the new offset, so that what has just come into view is there for this
    // very paint.
    arrange();
    if (ticksToTarget_ <= 0 && velocity_ == Vec2()) owner_.emit(EventType::ScrollEnd);
}

void Scroller::visitScrolled(Renderer& renderer, const Transform& parentToWorld) {
    if (!owner_.isVisible()) return;
    advance();
    // The qualified call is needed: a virtual one would come back here through the owner's own
    // visit and never end.
    owner_.Widget::visit(renderer, parentToWorld);
    if (settings_.showsBar) drawBar(renderer, parentToWorld * owner_.getNodeToParentTransform());
}

float Scroller::barGutter(float contentLength) const {
    const bool shows = settings_.showsBar && settings_.direction == Direction::Vertical &&
                       contentLength - owner_.getHeight() >= kLeastScroll;
    return shows ? kBarInset + kBarWidth + kBarClearance : 0;
}

Size Scroller::fullSize(const Widget* item) const {
    Size size = item->getScaledSize();
    const auto known = narrowed_.find(item);
    if (known != narrowed_.end() && item->getWidth() == known->second.given)
        size.width = known->second.full * item->getScaleX();
    return size;
}

void Scroller::narrow(Widget* item, float by) {
    const float scale = item->getScaleX();
    const auto known = narrowed_.find(item);
    // Code that sized the item since has given it a new width of its own.
    const bool ours = known != narrowed_.end() && item->getWidth() == known->second.given;
    const float full = ours ? known->second.full : item->getWidth();
    // The amount is in the parent's units, so taking 6 off an item 100 wide leaves 94 at scale 1
    // and 97 at scale 2.
    const float given = by > 0 && scale > 0 ? std::max(full - by / scale, 0.f) : full;
    // Reckoning from the full width lets every arrange call this without the cuts adding up, and
    // an unchanged cut touches nothing.
    if (ours && given == known->second.given) return;
    if (known != narrowed_.end()) {
        // The old cut is undone completely before a new one is made, or the followers would record
        // their already changed places as their own.
        restore(known->second.followers);
        if (ours) item->setWidth(full);
        narrowed_.erase(known);
    }
    if (given >= full) return;
    Narrowed record{.full = full, .given = given, .followers = {}};
    item->setWidth(given);
    makeWayInside(*item, given, full, record.followers);
    narrowed_[item] = std::move(record);
}

void Scroller::unshrink(const std::vector<Widget*>& items) {
    for (Widget* item : items) {
        if (const auto shrunk = shrunk_.extract(item); shrunk && item->getScaleX() == shrunk.mapped().given)
            item->setScale(shrunk.mapped().own);
    }
}

float Scroller::shrinkToFit(const std::vector<Widget*>& items, float length, float gaps) {
    if (!settings_.fits || items.empty()) return 1;
    const auto across = [this](Size size) { return isHorizontal() ? size.height : size.width; };
    float tallest = 0;
    for (const Widget* item : items) tallest = std::max(tallest, across(fullSize(item)));
    const float view = along(owner_.getContentSize()), room = across(owner_.getContentSize());
    float kept = 1;
    // Five items of 50 with 40 of gaps run to 290. In a view of 200 they keep 159.5 / 250 = 0.638,
    // and the line then measures 199.5.
    if (length > view && length > gaps && view > gaps + kFitSlack) kept = (view - gaps - kFitSlack) / (length - gaps);
    if (tallest > room && room > 0) kept = std::min(kept, room / tallest);
    if (kept >= 1) return 1;
    for (Widget* item : items) {
        // Items must come in at their own scale, after unshrink; otherwise the shrunk scale would
        // be recorded as their own.
        const float own = item->getScaleX();
        item->setScale(own * kept);
        shrunk_[item] = {.own = own, .given = item->getScaleX()};
    }
    return kept;
}

float Scroller::shrunkShift(const Widget* item, float kept, float share) const {
    if (kept >= 1) return 0;
    const float shrunk = isHorizontal() ? fullSize(item).height : fullSize(item).width;
    const float room = isHorizontal() ? owner_.getHeight() : owner_.getWidth();
    // An item of 80 shrunk to 40 moves 20 when its share is 0, nothing at 0.5 and -20 at 1. One
    // that was larger than the room is centred in the room.
    return (std::min(shrunk / kept, room) - shrunk) / 2 * (1 - 2 * share);
}

void Scroller::keepClearOfTheBar(const std::vector<Widget*>& items, float contentLength) {
    const float gutter = barGutter(contentLength), room = owner_.getWidth() - gutter;
    for (Widget* item : items) {
        const float left = item->getBoundingBox().minX();
        // In a view 200 wide with a gutter of 6, an item from 0 to 200 loses 6, and one ending at
        // 190 gets its full width back. A gutter of 0 restores them all.
        narrow(item, std::clamp(left + fullSize(item).width - room, 0.f, gutter));
    }
}

void Scroller::makeWayInside(const Widget& widget, float right, float full, std::vector<Follower>& followers) {
    for (Widget* child : widget.getWidgets()) {
        const engine::Rect box = child->getBoundingBox();
        const float over = box.maxX() - right;
        if (over <= 0) continue;
        // What is less than half as wide as the widget stands at its edge, as a button or a mark does, and keeps its
        // size; what spans more of it is drawn across it and gives up the strip. A list inside lines its own items up
        // in what it keeps.
        const float scale = std::abs(child->getScaleX());
        // In a widget cut from 100 to 94, a child 30 wide that ends at 98 moves 4 to the left,
        // while one 90 wide loses 4 of its width.
        if (box.size.width * 2 <= full || scale <= 0) {
            const float before = child->getPositionX();
            child->setPositionX(before - over);
            followers.push_back({.widget = child, .moved = true, .before = before, .after = child->getPositionX()});
            continue;
        }
        const float before = child->getWidth();
        child->setWidth(std::max(before - over / scale, 0.f));
        followers.push_back({.widget = child, .moved = false, .before = before, .after = child->getWidth()});
        if (!child->getScrollPane()) makeWayInside(*child, child->getWidth(), before, followers);
    }
}

void Scroller::restore(const std::vector<Follower>& followers) {
    // Goes backwards because a child is recorded before what lies inside it, so the innermost
    // changes are undone first.
    for (auto follower = followers.rbegin(); follower != followers.rend(); ++follower) {
        Widget& widget = *follower->widget;
        if (follower->moved && widget.getPositionX() == follower->after) widget.setPositionX(follower->before);
        if (!follower->moved && widget.getWidth() == follower->after) widget.setWidth(follower->before);
    }
}

void Scroller::drawBar(Renderer& renderer, const Transform& toWorld) {
    const float most = along(getMaxScrollOffset()), view = along(owner_.getContentSize());
    if (most < kLeastScroll) return;
    // A view of 200 with 600 more to scroll gets a bar of 200 * 200 / 800 = 50. An overdrag leaves
    // it at the end of its track, as the place is clamped.
    const float length = std::max(view * view / (view + most), kShortestBar);
    const float start = (view - length) * std::clamp(along(offset_) / most, 0.f, 1.f);
    Paint paint = Paint::of(owner_);
    paint.tint = paint.tint * kBarColor;
    renderer.drawQuad(paint, toWorld,
                      isHorizontal()
                          ? Rect(start, kBarInset, length, kBarWidth)
                          : Rect(owner_.getWidth() - kBarWidth - kBarInset, view - start - length, kBarWidth, length));
}

}  // namespace widgets
