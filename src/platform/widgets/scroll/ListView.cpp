/*
 * Lines up child widgets along the scroll direction and, for pages, decides where a drag comes to
 * rest. `arrange` sizes and places the children and returns the size of the whole content.
 * `PageView` first gives each page the size of the view, which is what lets `turnTo` work out a
 * page's place from its index alone.
 */
#include "platform/widgets/scroll/ListView.h"

#include <algorithm>
#include <utility>

namespace widgets {

using engine::Size;
using engine::Vec2;

namespace {

constexpr float kTurnSeconds = 0.3f;
/// The share of a page that a drag must cover to turn it.
constexpr float kTurnShare = 0.15f;

}  // namespace

Widget* ListView::pushBackDefaultItem() {
    Widget* item = model_ ? model_->clone() : nullptr;
    addChild(item);
    return item;
}

ListView* ListView::copyListTo(ListView* copy) const {
    copyScrollerTo(*copy);
    // Both lists refer to the same model. The items and the selection are not copied here.
    copy->model_ = model_;
    copy->margin_ = margin_;
    copy->gravity_ = gravity_;
    return copy;
}

Size ListView::arrange() {
    const std::vector<Widget*> items = getWidgets();
    unshrink(items);
    const auto lengthOfItems = [&] {
        float length = 0;
        for (const Widget* item : items) length += along(fullSize(item)) + margin_;
        // Takes off the margin after the last item: three of 50 with margin 10 make 170. An empty
        // list would go below zero, hence the floor.
        return std::max(length - margin_, 0.f);
    };
    const float gaps = margin_ * static_cast<float>(std::max(std::ssize(items) - 1, std::ptrdiff_t{0}));
    const float kept = shrinkToFit(items, lengthOfItems(), gaps);
    const float length = lengthOfItems();
    // Going down, the items keep out of the bar's way while it shows: those that would reach it are narrowed.
    const float gutter = barGutter(length), room = getWidth() - gutter;
    // Start, Center and End become 0, 0.5 and 1, so the order of the enum matters.
    const float share = static_cast<float>(gravity_) / 2;
    float next = 0;
    for (Widget* item : items) {
        // With a room of 90 and a gutter of 15, an item 100 wide loses 10 and one 200 wide loses
        // 15.
        narrow(item, std::clamp(fullSize(item).width - room, 0.f, gutter));
        const Size size = item->getScaledSize();
        const float shift = shrunkShift(item, kept, share);
        item->placeTopLeft(isHorizontal() ? Vec2(next, (getHeight() - size.height) * share + shift)
                                          : Vec2((room - size.width) * share + shift, next));
        next += along(size) + margin_;
    }
    return isHorizontal() ? Size(length, getHeight()) : Size(getWidth(), length);
}

void ListView::scrollToItem(int index, float seconds) {
    float start = 0;
    for (const Widget* item : getWidgets()) {
        if (index-- <= 0) break;
        start += along(item->getScaledSize()) + margin_;
    }
    scrollTo(onAxis(start), seconds);
}

void ListView::onChildClicked(Widget* child) {
    // Set before the event, so that a handler already reads the new index.
    selected_ = getIndex(child);
    Event event{.type = EventType::ClickItem, .target = this, .item = child, .index = selected_, .location = {}};
    emit(event);
}

PageView::PageView() {
    setDirection(Direction::Horizontal);
    setScrollBarEnabled(false);
}

Size PageView::arrange() {
    for (Widget* page : getWidgets()) page->setContentSize(getContentSize());
    // The outer `max` gives 0 for an empty list, where the last index is -1.
    page_ = std::max(std::min(page_, numChildren() - 1), 0);
    return ListView::arrange();
}

void PageView::removeAllPages() {
    removeAllChildren();
    jumpToTop();
}

void PageView::setCurrentPageIndex(int index) {
    if (!getItem(index)) return;
    // Set first, so that `turnTo` sees no change and emits nothing.
    page_ = index;
    scrollTo(turnTo(index));
}

void PageView::scrollToPage(int index) {
    if (getItem(index)) scrollTo(turnTo(index), kTurnSeconds);
}

Vec2 PageView::turnTo(int index) {
    if (std::exchange(page_, index) != index) emit(EventType::Changed, index);
    // Reads `page_` after the event, so a handler that turns to another page has its choice kept.
    // Page 2 of width 300 with margin 10 starts at 620.
    return onAxis(static_cast<float>(page_) * (along(getContentSize()) + getItemsMargin()));
}

std::optional<Vec2> PageView::restingPlace(Vec2 dragged) {
    const float least = along(getContentSize()) * kTurnShare;
    // At a width of 300 a drag of over 45 turns one page, however long it is. Past either end
    // there is no item, and the current page comes back.
    const int next = page_ + (along(dragged) > least) - (along(dragged) < -least);
    return turnTo(getItem(next) ? next : page_);
}

}  // namespace widgets
