#include "platform/ui/List.h"

#include <algorithm>
#include <utility>

#include "platform/ui/Button.h"

namespace ui {

using engine::Size;
using engine::Vec2;

namespace {

constexpr float kScrollSeconds = 0.3f;
/// A looping list stays within the second of these laps.
constexpr int kLaps = 4;

}  // namespace

List::List() : Scroller(static_cast<Object&>(*this)) {}

Object* List::getFromPool(const std::string& address) {
    Object* item = nullptr;
    if (const auto spare = pool_.extract(address)) {
        item = spare.mapped();
        item->keepUntilFrameEnd();
        item->setVisible(true);
    } else if (factory_) {
        item = factory_(address);
    }
    if (item && !address.empty()) addresses_[item] = address;
    return item;
}

void List::returnToPool(Object* item) {
    if (!item) return;
    if (auto* button = dynamic_cast<Button*>(item)) button->setSelected(false);
    const auto address = addresses_.extract(item);
    pool_.emplace(address ? address.mapped() : "", item);
}

void List::removeChildToPool(Object* item) {
    if (!item || item->getParent() != this) return;
    returnToPool(item);
    removeChild(item);
}

void List::removeChildrenToPool() {
    for (Object* item : getWidgets()) removeChildToPool(item);
    count_ = 0;
}

void List::onChildAdded(Node* child) {
    if (auto* item = dynamic_cast<Object*>(child)) item->setTouchEnabled(true);
}

void List::onChildRemoved(Node* child) {
    if (auto* item = dynamic_cast<Object*>(child)) {
        narrow(item, 0);
        unshrink({item});
    }
    std::erase_if(slots_, [&](const auto& slot) { return slot.second == child; });
    std::erase_if(selectedItems_, [&](const auto& item) { return item == child; });
    addresses_.erase(dynamic_cast<Object*>(child));
}

void List::makeVirtual(bool loops) {
    loops_ = loops;
    if (loops) setScrollBarEnabled(false);
    if (std::exchange(virtual_, true)) return;
    removeChildrenToPool();
    Object* sample = getFromPool();
    if (sample) itemSize_ = sample->getScaledSize();
    returnToPool(sample);
}

void List::render(int index, Object* item) {
    if (virtual_) {
        if (auto* button = dynamic_cast<Button*>(item); button && mode_ != Selection::None)
            button->setSelected(std::ranges::count(selectedIndices_, index) > 0);
    }
    if (const ItemRenderer renderer = renderer_) renderer(index, item);
}

void List::setNumItems(int count) {
    count = std::max(count, 0);
    if (virtual_) {
        count_ = count;
        stale_ = true;
        std::erase_if(selectedIndices_, [&](int index) { return index >= count; });
        const Vec2 most = getMaxScrollOffset();
        if (along(getScrollOffset()) > along(most)) scrollTo(most);
        return;
    }
    while (numChildren() > count) removeChildToPool(getChildAt(numChildren() - 1));
    for (int have = numChildren(); have < count; ++have) addChild(getFromPool());
    int index = 0;
    for (Object* item : getWidgets()) render(index++, item);
    arrange();
}

Object* List::getItem(int index) const {
    if (!virtual_) return getChildAt(index);
    for (const auto& [slot, item] : slots_) {
        if (count_ > 0 && slot % count_ == index) return item;
    }
    return nullptr;
}

int List::indexOf(const Object* item) const {
    if (!virtual_) return getChildIndex(item);
    for (const auto& [slot, shown] : slots_) {
        if (count_ > 0 && shown == item) return slot % count_;
    }
    return -1;
}

void List::mark(int index, bool selected) {
    if (index < 0 || index >= getNumItems()) return;
    if (virtual_) {
        std::erase(selectedIndices_, index);
        if (selected) selectedIndices_.push_back(index);
    }
    for (Object* item : virtual_ ? getWidgets() : std::vector{getItem(index)}) {
        if (indexOf(item) != index) continue;
        if (auto* button = dynamic_cast<Button*>(item)) {
            button->setSelected(selected);
        } else if (!virtual_) {
            std::erase(selectedItems_, item);
            if (selected) selectedItems_.emplace_back(item);
        }
    }
}

std::vector<int> List::getSelection() const {
    if (virtual_) return selectedIndices_;
    std::vector<int> selection;
    int index = 0;
    for (Object* item : getWidgets()) {
        const auto* button = dynamic_cast<Button*>(item);
        if (button ? button->isSelected() : std::count(selectedItems_.begin(), selectedItems_.end(), item) > 0)
            selection.push_back(index);
        ++index;
    }
    return selection;
}

int List::getSelectedIndex() const {
    const auto selection = getSelection();
    return selection.empty() ? -1 : selection.front();
}

void List::clearSelection() {
    for (const int index : getSelection()) mark(index, false);
}

void List::addSelection(int index, bool scrollToIt) {
    if (mode_ == Selection::None || index < 0 || index >= getNumItems()) return;
    if (mode_ == Selection::Single) clearSelection();
    mark(index, true);
    if (scrollToIt) scrollToView(index);
    if (controller_) controller_->setSelectedIndex(index);
}

void List::setSelectedIndex(int index) {
    clearSelection();
    addSelection(index);
}

void List::setSelectionController(Controller* controller) {
    controller_ = controller;
    controller->bind([self = engine::Ref(this)](int page) {
        self->clearSelection();
        self->mark(page, true);
    });
}

void List::onChildClicked(Object* child) {
    const int index = indexOf(child);
    if (index < 0) return;
    if (mode_ == Selection::Multiple && std::ranges::count(getSelection(), index) > 0)
        removeSelection(index);
    else
        addSelection(index);
    Event event{.type = EventType::ClickItem, .target = this, .item = child, .index = index, .location = {}};
    emit(event);
}

Vec2 List::point(float alongList, float acrossList) const {
    return isHorizontal() ? Vec2(alongList, acrossList) : Vec2(acrossList, alongList);
}

int List::lanesFor(Size item, float room) const {
    if (arrangement_.lanes > 0) return arrangement_.lanes;
    const float pitch = across(item) + acrossGap();
    return pitch > 0 ? std::max(static_cast<int>((room + acrossGap()) / pitch), 1) : 1;
}

float List::squeezeFor(float item, int lanes, float room) const {
    const float wanted = item * static_cast<float>(lanes) + acrossGap() * static_cast<float>(lanes - 1);
    return std::clamp(wanted - room, 0.f, std::max(across(getContentSize()) - room, 0.f)) / static_cast<float>(lanes);
}

float List::linePitch() const {
    return std::max(along(itemSize_) + along(arrangement_.gap), 1.f);
}

List::Lines List::lineUp(const std::vector<Object*>& items, float room) const {
    const Size first = fullSize(items.front());
    const int lanes = lanesFor(first, room);
    Lines lines{.corners = {}, .end = 0, .squeeze = squeezeFor(across(first), lanes, room)};
    float start = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Size size = fullSize(items[i]);
        const float pitch = across(size) - lines.squeeze + acrossGap();
        const float spare = room + acrossGap() - pitch * static_cast<float>(lanes);
        const auto lane = static_cast<int>(i % static_cast<size_t>(lanes));
        if (i > 0 && lane == 0) start = lines.end + along(arrangement_.gap);
        lines.end = std::max(lines.end, start + along(size));
        lines.corners.push_back(point(start, spare * arrangement_.align + pitch * static_cast<float>(lane)));
    }
    return lines;
}

float List::fitItems(const std::vector<Object*>& items, float room) {
    const std::vector<widgets::Widget*> widgets(items.begin(), items.end());
    unshrink(widgets);
    const auto lanes = static_cast<size_t>(lanesFor(fullSize(items.front()), room));
    const float gaps = along(arrangement_.gap) * static_cast<float>((items.size() + lanes - 1) / lanes - 1);
    return shrinkToFit(widgets, lineUp(items, room).end, gaps);
}

Size List::arrangeReal() {
    auto items = getWidgets();
    std::erase_if(items, [](const Object* item) { return !item->isVisible(); });
    if (items.empty()) return {};
    const float room = across(getContentSize());
    const float kept = fitItems(items, room);
    Lines lines = lineUp(items, room);
    if (const float gutter = barGutter(lines.end); gutter > 0) lines = lineUp(items, room - gutter);
    const float lead = isHorizontal() ? std::max(getWidth() - lines.end, 0.f) * arrangement_.align : 0;
    for (size_t i = 0; i < items.size(); ++i) {
        narrow(items[i], lines.squeeze);
        items[i]->placeTopLeft(lines.corners[i] + onAxis(lead) +
                               point(0, shrunkShift(items[i], kept, arrangement_.align)));
    }
    const Vec2 extent = point(lines.end, room);
    return {extent.x, extent.y};
}

List::Across List::virtualAcross() const {
    const float room = across(getContentSize());
    const int lanes = lanesFor(itemSize_, room);
    const float length = static_cast<float>((count_ + lanes - 1) / lanes) * linePitch() - along(arrangement_.gap);
    const float gutter = barGutter(length);
    return gutter > 0 ? Across{.lanes = lanesFor(itemSize_, room - gutter), .room = room - gutter}
                      : Across{.lanes = lanes, .room = room};
}

Size List::arrangeVirtual() {
    const auto [lanes, room] = virtualAcross();
    const float pitch = linePitch(), view = along(getContentSize());
    const bool looping = loops_ && count_ > 0;
    // A lap holds every item equally often and is at least as long as the view.
    const int lapLines = looping ? count_ * (static_cast<int>(view / (pitch * static_cast<float>(count_))) + 1) : 0;
    const int slotCount = looping ? lapLines * lanes * kLaps : count_;
    const Vec2 extent = point(static_cast<float>((slotCount + lanes - 1) / lanes) * pitch - along(arrangement_.gap),
                              across(getContentSize()));
    if (std::exchange(arranging_, true)) return {extent.x, extent.y};

    if (looping) {
        const float lap = static_cast<float>(lapLines) * pitch;
        const int laps = 1 - static_cast<int>(std::floor(along(getScrollOffset()) / lap));
        shiftOffset(onAxis(static_cast<float>(laps) * lap));
        for (const auto& [slot, item] : std::exchange(slots_, {})) slots_[slot + laps * lapLines * lanes] = item;
    }
    const float from = along(getScrollOffset());
    const int first = std::max(static_cast<int>(from / pitch), 0) * lanes;
    const int end = std::min(static_cast<int>(std::ceil((from + view) / pitch)) * lanes, slotCount);
    for (const auto& [slot, item] : std::map(slots_)) {
        const bool exists = slot >= 0 && slot < slotCount;
        if ((slot < first || slot >= end) && !(exists && holdsFinger(item))) removeChildToPool(item);
    }

    const bool stale = std::exchange(stale_, false);
    const float squeeze = squeezeFor(across(itemSize_), lanes, room);
    const float lanePitch = across(itemSize_) - squeeze + acrossGap();
    const float margin = (room + acrossGap() - lanePitch * static_cast<float>(lanes)) * arrangement_.align;
    for (int slot = first; slot < end && count_ > 0; ++slot) {
        const bool fresh = !slots_.contains(slot);
        Object* item = fresh ? getFromPool() : slots_[slot].get();
        if (!item) break;
        if (fresh) addChildAt(item, static_cast<int>(std::distance(slots_.begin(), slots_.lower_bound(slot))));
        slots_[slot] = item;
        if (fresh || stale) render(slot % count_, item);
    }
    for (const auto& [slot, item] : slots_) {
        narrow(item, squeeze);
        item->placeTopLeft(
            point(static_cast<float>(slot / lanes) * pitch, margin + static_cast<float>(slot % lanes) * lanePitch));
    }
    arranging_ = false;
    return {extent.x, extent.y};
}

void List::scrollToView(int index, bool animated, bool first) {
    if (index < 0 || index >= getNumItems()) return;
    arrange();
    const float now = along(getScrollOffset());
    float start = 0, length = along(itemSize_);
    if (virtual_) {
        const int lanes = virtualAcross().lanes;
        if (loops_) {
            const float middle = (now + along(getContentSize()) / 2) / linePitch() * static_cast<float>(lanes);
            index += count_ *
                     static_cast<int>(std::lround((middle - static_cast<float>(index)) / static_cast<float>(count_)));
        }
        start = static_cast<float>(index / lanes) * linePitch();
    } else {
        const engine::Rect box = getItem(index)->getBoundingBox();
        start = now + (isHorizontal() ? box.minX() : getHeight() - box.maxY());
        length = along(box.size);
    }
    const float least = start + length - along(getContentSize());
    scrollTo(onAxis(first || start < now ? start : std::max(now, least)), animated ? kScrollSeconds : 0);
}

int List::getFirstChildInView() {
    arrange();
    for (const Object* item : getWidgets()) {
        const engine::Rect shown = item->getBoundingBox().intersection({{}, getContentSize()});
        if (item->isVisible() && !shown.size.isEmpty()) return indexOf(item);
    }
    return -1;
}

}  // namespace ui
