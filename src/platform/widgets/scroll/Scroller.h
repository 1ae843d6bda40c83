#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/widgets/Widget.h"

namespace widgets {

enum class Direction { Vertical, Horizontal, Both };

/// Dragging, gliding, bouncing and the scroll bar of every widget that scrolls. Its owner emits Scroll and ScrollEnd.
/// Offsets count from the content's top left; a time of zero jumps.
class Scroller {
public:
    void setDirection(Direction direction) { settings_.direction = direction; }
    Direction getDirection() const { return settings_.direction; }
    void setBounceEnabled(bool bounces) { settings_.bounces = bounces; }
    void setScrollBarEnabled(bool shown) { settings_.showsBar = shown; }
    /// Whether a finger scrolls it.
    void setTouchEffect(bool enabled) { settings_.draggable = enabled; }
    /// Whether the items of its one line, when together they run longer than it or stand taller across it, are shrunk
    /// alike until all of them stand whole in it, each about the middle that it has at its own size. It then never
    /// scrolls.
    void setFitsItems(bool fits) { settings_.fits = fits; }

    engine::Vec2 getScrollOffset() const { return offset_; }
    engine::Vec2 getMaxScrollOffset();
    void scrollTo(engine::Vec2 offset, float seconds = 0);
    /// 0 is the top or the left, 100 the far end.
    float getScrolledPercent();
    void scrollToPercent(float percent, float seconds = 0);
    void jumpToPercent(float percent) { scrollToPercent(percent); }
    void jumpToTop() { scrollToPercent(0); }
    void jumpToBottom() { scrollToPercent(100); }
    void jumpToLeft() { jumpToTop(); }
    void jumpToRight() { jumpToBottom(); }

    // The finger, as the touched widget passes it on.

    void press(Widget* touched);
    /// True once the finger has moved far enough along this scroller's direction to be a drag.
    bool drag(const engine::Touch& touch);
    void letGo();
    bool canDrag();
    /// A turn of the mouse wheel, in notches with y away from the player, moves the content as a short drag would:
    /// away brings the start nearer, and a list that goes across takes either wheel. One that snaps turns a page.
    /// False when there is nothing to scroll or a finger holds it.
    bool wheel(engine::Vec2 notches);

protected:
    explicit Scroller(Widget& owner);
    virtual ~Scroller() = default;

    /// Puts the children in their places and gives the size that they cover.
    virtual engine::Size arrange() = 0;
    /// How much of the owner's width the bar takes beside content of that length: none unless it goes down the side,
    /// which it does for content longer than the view. Items keep out of it, so that the bar never lies over them.
    float barGutter(float contentLength) const;
    /// The size of an item with the width that it has of its own, before it made way for the bar.
    engine::Size fullSize(const Widget* item) const;
    /// Takes that much off the item's own width, or gives it back for none. What lies inside the item beyond its new
    /// right edge makes way with it: a small thing moves aside, a wide one, such as the row's picture, narrows.
    void narrow(Widget* item, float by);
    /// Gives each item the scale that it had before `shrinkToFit` shrank it, unless code has given it another since.
    void unshrink(const std::vector<Widget*>& items);
    /// When it fits its items, shrinks them alike until their line, of that length with gaps that keep their width,
    /// and the tallest of them across stand within the view; the share of their size that they keep.
    float shrinkToFit(const std::vector<Widget*>& items, float length, float gaps);
    /// How far across a shrunk item moves from where the list would put it, with that share of the spare room before
    /// it, so that its middle stays where it is at its own size.
    float shrunkShift(const Widget* item, float kept, float share) const;
    /// Narrows, for content longer than the view, each item that would reach the bar.
    void keepClearOfTheBar(const std::vector<Widget*>& items, float contentLength);
    /// Where to come to rest after a drag, for those that snap.
    virtual std::optional<engine::Vec2> restingPlace(engine::Vec2 /*dragged*/) { return {}; }
    /// A refused step of the finger does not scroll, but the touch is no longer a tap.
    virtual bool refusesStep(float /*distance*/) const { return false; }
    /// For content whose y counts up from its own bottom.
    virtual float contentLift() const { return 0; }
    /// Does the owner's `visit`.
    void visitScrolled(engine::Renderer& renderer, const engine::Transform& parentToWorld);
    void copyScrollerTo(Scroller& copy) const { copy.settings_ = settings_; }
    /// Moves the view and whatever motion is under way, silently.
    void shiftOffset(engine::Vec2 by);
    /// An item under the finger must stay in the tree, or the drag would end with it.
    bool holdsFinger(const engine::Node* item) const;
    bool isHorizontal() const { return settings_.direction == Direction::Horizontal; }
    float along(engine::Vec2 v) const { return isHorizontal() ? v.x : v.y; }
    float along(engine::Size s) const { return isHorizontal() ? s.width : s.height; }
    engine::Vec2 onAxis(float distance) const { return {isHorizontal() ? distance : 0, isHorizontal() ? 0 : distance}; }

private:
    /// A widget inside an item that made way with it, and its width or its place before and after.
    struct Follower {
        engine::Ref<Widget> widget;
        bool moved = false;
        float before = 0, after = 0;
    };
    struct Narrowed {
        float full = 0, given = 0;
        std::vector<Follower> followers;
    };
    struct Settings {
        Direction direction = Direction::Vertical;
        bool bounces = true, showsBar = true, draggable = true, fits = false;
    };
    /// The scale of an item that `shrinkToFit` shrank, and the one that it gave.
    struct Shrunk {
        float own = 1, given = 1;
    };

    engine::Vec2 masked(engine::Vec2 v) const;
    engine::Vec2 clamped(engine::Vec2 offset);
    void moveTo(engine::Vec2 offset);
    void advance();
    void drawBar(engine::Renderer& renderer, const engine::Transform& toWorld);
    /// Lets the children that reach beyond the right edge of a widget that has lost its right strip make way.
    static void makeWayInside(const Widget& widget, float right, float full, std::vector<Follower>& followers);
    /// Gives each its width or its place back, unless code has given it another since.
    static void restore(const std::vector<Follower>& followers);

    Widget& owner_;
    Settings settings_;
    std::map<const Widget*, Narrowed> narrowed_;
    std::map<const Widget*, Shrunk> shrunk_;
    engine::Vec2 offset_, pressedOffset_, velocity_, target_;
    int ticksToTarget_ = 0;
    const Widget* touched_ = nullptr;  // null while no finger is down
    int stillTicks_ = 0;
    bool dragging_ = false;
};

}  // namespace widgets
