// Rows, columns, grids and edges. Everything here counts y downwards; only `settle` turns it into a node's position.
#include "platform/widgets/markup/Box.h"

#include <algorithm>
#include <optional>

#include "platform/widgets/Text.h"
#include "platform/widgets/scroll/ListView.h"

namespace widgets {
namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

enum class Flow { Stack, Row, Column, Grid };
enum Align { Start, Center, End, Spread };

/// One direction of the plane, with the attributes that speak of it.
struct Axis {
    const char *near, *far, *length, *nudge;
    float Size::*size;
    float Vec2::*point;
};
constexpr Axis kAcross{"x", "right", "w", "dx", &Size::width, &Vec2::x};
constexpr Axis kDown{"y", "bottom", "h", "dy", &Size::height, &Vec2::y};
constexpr Axis kAxes[] = {kAcross, kDown};

/// Where a box goes, and what decided it.
struct Spot {
    Rect rect;
    Vec2 held;  ///< the share of each side that stays put when a text grows
    bool widthGiven = false, heightGiven = false;
};

Flow flowOf(const Element& element) {
    const int byTag = element.tag == "row" ? 1 : element.tag == "column" ? 2 : element.tag == "grid" ? 3 : 0;
    return static_cast<Flow>(element.choice("flow", {"stack", "row", "column", "grid"}, byTag));
}

Vec2 gapOf(const Element& element) {
    const auto gap = element.numbers("gap");
    return gap.empty() ? Vec2() : Vec2(gap.front(), gap.back());
}

Rect padded(const Element& element, const Rect& rect) {
    const auto pad = element.numbers("pad");
    if (pad.empty()) return rect;
    const float top = pad[0], right = pad[pad.size() > 1], bottom = pad[pad.size() > 2 ? 2 : 0];
    const float left = pad.size() > 3 ? pad[3] : right;
    return {rect.minX() + left, rect.minY() + top, rect.size.width - left - right, rect.size.height - top - bottom};
}

bool linesUpItems(const Box& box) {
    return box.element->tag == "list" || box.element->tag == "pages";
}

std::vector<const Box*> inLine(const Box& box) {
    std::vector<const Box*> line;
    for (const Box& child : box.children) {
        if (flowOf(*box.element) != Flow::Stack && !child.element->flag("float")) line.push_back(&child);
    }
    return line;
}

std::optional<float> statedLength(const Element& element, const Axis& axis, Size room) {
    const float whole = room.*axis.size;
    // The room's length at the scale that fits the other side's stated length to the room: a screen designed 900
    // wide, once fitted to the width of any screen, fills its height too.
    if (element.text(axis.length) == "screen") {
        const Axis& other = axis.size == &Size::width ? kDown : kAcross;
        const float across = room.*other.size;
        const auto stated = element.text(other.length) == "screen" ? std::nullopt : statedLength(element, other, room);
        return stated && across > 0 ? whole * *stated / across : whole;
    }
    if (element.has(axis.length)) return element.number(axis.length, 0, whole);
    if (element.has(axis.near) && element.has(axis.far))
        return whole - element.number(axis.near, 0, whole) - element.number(axis.far, 0, whole);
    return {};
}

/// Sets a wrapping text's width, so that its height is known.
void wrapText(Text& text, const Element& element, float width) {
    if (element.text("wrap", "false") == "false") return;
    text.setWrapWidth(element.text("wrap") == "true" ? width : element.number("wrap", 0, width));
}

Size measure(const Box& box, Size room);

Size cellOf(const std::vector<const Box*>& line, Size room) {
    Size cell;
    for (const Box* child : line) {
        const Size size = measure(*child, room);
        cell = {std::max(cell.width, size.width), std::max(cell.height, size.height)};
    }
    return cell;
}

size_t columnsOf(const Element& element) {
    return static_cast<size_t>(std::max(element.number("columns", 1), 1.f));
}

/// What the children need.
Size contentOf(const Box& box, Size room) {
    const Flow flow = flowOf(*box.element);
    const Vec2 gap = gapOf(*box.element);
    const auto line = inLine(box);
    Size total;
    if (flow == Flow::Stack) {
        for (const Box& child : box.children) {
            const Size size = measure(child, room);
            for (const Axis& axis : kAxes) {
                const float reach = child.element->number(axis.near, 0, room.*axis.size) + size.*axis.size;
                total.*axis.size = std::max(total.*axis.size, reach);
            }
        }
    } else if (flow == Flow::Grid && !line.empty()) {
        const Size cell = cellOf(line, room);
        const size_t columns = columnsOf(*box.element), rows = (line.size() + columns - 1) / columns;
        total = {static_cast<float>(columns) * (cell.width + gap.x) - gap.x,
                 static_cast<float>(rows) * (cell.height + gap.y) - gap.y};
    } else {
        const Axis &main = flow == Flow::Row ? kAcross : kDown, &cross = flow == Flow::Row ? kDown : kAcross;
        for (const Box* child : line) {
            const Size size = measure(*child, room);
            total.*main.size += size.*main.size + (child == line.front() ? 0 : gap.*main.point);
            total.*cross.size = std::max(total.*cross.size, size.*cross.size);
        }
    }
    return total;
}

Size measure(const Box& box, Size room) {
    const Element& element = *box.element;
    const auto width = statedLength(element, kAcross, room), height = statedLength(element, kDown, room);
    const Size most(width.value_or(room.width), height.value_or(room.height));
    if (width && height) return most;

    Size natural = box.node ? box.node->getContentSize() : Size();
    if (auto* text = dynamic_cast<Text*>(box.node)) {
        wrapText(*text, element, most.width);
        natural = text->getContentSize();
        natural.height = std::max(natural.height, engine::TextLayout::of("", text->getStyle()).lineHeight);
    } else if (element.tag == "group" && flowOf(element) == Flow::Stack) {
        natural = room;
    } else if (natural.isEmpty() || flowOf(element) != Flow::Stack || element.has("pad")) {
        const Size inner = padded(element, {{}, most}).size, content = contentOf(box, inner);
        natural = {content.width + most.width - inner.width, content.height + most.height - inner.height};
    }
    return {width.value_or(natural.width), height.value_or(natural.height)};
}

Vec2 anchorOf(const Element& element) {
    const std::string name = element.text("anchor");
    if (name.find_first_of("0123456789") != name.npos) {
        const auto shares = element.numbers("anchor");
        return {shares.front(), shares.back()};
    }
    const int index = element.choice(
        "anchor", {"bottom-left", "bottom", "bottom-right", "left", "center", "right", "top-left", "top", "top-right"});
    return Vec2(index % 3, index / 3) / 2;
}

/// Gives a text the box that its element asks for. False when it goes on following its letters.
bool boxText(Text& text, const Element& element, const Spot& spot) {
    const bool wraps = element.text("wrap", "false") != "false";
    if (spot.heightGiven ? spot.rect.size.width > 0 : spot.widthGiven && !wraps) return true;
    if (spot.widthGiven) wrapText(text, element, spot.rect.size.width);
    if (!wraps) text.setTextHorizontalAlignment(static_cast<engine::TextHAlignment>(spot.held.x * 2));
    text.setAnchorPoint({spot.held.x, wraps ? 1 - spot.held.y : 0.5f});
    text.setIgnoreAnchorPointForPosition(false);
    return false;
}

void settle(const Box& box, const Spot& spot, float parentHeight) {
    engine::Node& node = *box.node;
    const Element& element = *box.element;
    const Rect& rect = spot.rect;
    auto* text = dynamic_cast<Text*>(&node);
    const bool followsPicture = element.tag == "image" && !spot.widthGiven && !spot.heightGiven;
    if (text ? boxText(*text, element, spot) : !followsPicture) node.setContentSize(rect.size);
    if (element.has("anchor")) {
        node.setAnchorPoint(anchorOf(element));
        node.setIgnoreAnchorPointForPosition(false);
    }

    const Vec2 anchor = node.getAnchorPoint();
    const Vec2 point = node.isIgnoreAnchorPointForPosition()
                           ? rect.origin
                           : rect.origin + Vec2(anchor.x * rect.size.width, (1 - anchor.y) * rect.size.height);
    const auto* widget = dynamic_cast<Widget*>(&node);
    node.setPosition(point.x, widget && widget->isPackaged() ? point.y : parentHeight - point.y);
}

Spot spotOf(const Box& box, Size room) {
    return {{{}, measure(box, room)},
            {},
            statedLength(*box.element, kAcross, room).has_value(),
            statedLength(*box.element, kDown, room).has_value()};
}

void give(Spot& spot, const Axis& axis, float length) {
    spot.rect.size.*axis.size = length;
    (axis.size == &Size::width ? spot.widthGiven : spot.heightGiven) = true;
}

void align(Spot& spot, const Axis& axis, const Rect& area, float share) {
    spot.held.*axis.point = share;
    spot.rect.origin.*axis.point = area.origin.*axis.point + (area.size.*axis.size - spot.rect.size.*axis.size) * share;
}

void place(const Box& box, Spot spot, float parentHeight);

void placeByEdges(const Box& box, const Rect& area, float parentHeight) {
    const Element& element = *box.element;
    Spot spot = spotOf(box, area.size);
    element.choice("center", {"false", "true", "x", "y"});
    for (const Axis& axis : kAxes) {
        const float whole = area.size.*axis.size;
        const bool near = element.has(axis.near), far = !near && element.has(axis.far);
        const bool centered = element.text("center") == "true" || element.text("center") == axis.near;
        align(spot, axis, area, far ? 1 : !near && centered ? 0.5f : 0);
        spot.rect.origin.*axis.point += far ? -element.number(axis.far, 0, whole) : element.number(axis.near, 0, whole);
    }
    place(box, spot, parentHeight);
}

void placeLine(const Box& box, const Rect& area, float parentHeight) {
    const Element& element = *box.element;
    const bool isRow = flowOf(element) == Flow::Row;
    const Axis &main = isRow ? kAcross : kDown, &cross = isRow ? kDown : kAcross;
    const int alignment = element.choice("align", {"start", "center", "end", "stretch"}, Center);
    const int justify = element.choice("justify", {"start", "center", "end", "between"}, Start);
    const auto line = inLine(box);
    float gap = gapOf(element).*main.point, spare = area.size.*main.size + gap, growth = 0;
    std::vector<Spot> spots;
    for (const Box* child : line) {
        Spot& spot = spots.emplace_back(spotOf(*child, area.size));
        const float grow = child->element->number("grow");
        if (grow > 0) give(spot, main, 0);
        growth += grow;
        spare -= spot.rect.size.*main.size + gap;
    }

    float next = area.origin.*main.point;
    if (growth == 0 && justify != Spread) next += spare * static_cast<float>(justify) / 2;
    if (growth == 0 && justify == Spread && line.size() > 1) gap += spare / static_cast<float>(line.size() - 1);
    for (size_t i = 0; i < line.size(); ++i) {
        Spot& spot = spots[i];
        if (const float grow = line[i]->element->number("grow"); grow > 0) {
            give(spot, main, std::max(spare, 0.f) * grow / growth);
            if (isRow) spot.rect.size.height = measure(*line[i], {spot.rect.size.width, area.size.height}).height;
        }
        if (alignment == Spread) give(spot, cross, area.size.*cross.size);
        align(spot, cross, area, alignment == Spread ? 0 : static_cast<float>(alignment) / 2);
        spot.rect.origin.*main.point = next;
        next += spot.rect.size.*main.size + gap;
        place(*line[i], spot, parentHeight);
    }
}

void placeGrid(const Box& box, const Rect& area, float parentHeight) {
    const auto line = inLine(box);
    const size_t columns = columnsOf(*box.element);
    const Vec2 gap = gapOf(*box.element);
    const float width = (area.size.width + gap.x) / static_cast<float>(columns) - gap.x;
    const Size cell(width, cellOf(line, {width, area.size.height}).height);
    const int alignment = box.element->choice("align", {"start", "center", "end", "stretch"}, Center);
    for (size_t i = 0; i < line.size(); ++i) {
        const Vec2 index(i % columns, i / columns);
        const Rect room(area.origin + Vec2(index.x * (cell.width + gap.x), index.y * (cell.height + gap.y)), cell);
        Spot spot = spotOf(*line[i], cell);
        if (alignment == Spread) give(spot, kAcross, width);
        align(spot, kAcross, room, static_cast<float>(alignment) / 2);
        align(spot, kDown, room, 0.5f);
        place(*line[i], spot, parentHeight);
    }
}

void place(const Box& box, Spot spot, float parentHeight) {
    const Element& element = *box.element;
    spot.rect.origin += Vec2(element.number("dx"), element.number("dy"));
    Rect area = spot.rect;
    if (box.node) {
        settle(box, spot, parentHeight);
        area.origin = {};
        if (auto* view = dynamic_cast<ScrollView*>(box.node); view && !linesUpItems(box)) {
            const auto inner = element.numbers("inner");
            const Size padding = padded(element, {}).size, content = contentOf(box, padded(element, area).size);
            view->setInnerContainerSize(inner.empty()
                                            ? Size(content.width - padding.width, content.height - padding.height)
                                            : Size(inner.front(), inner.back()));
            area.size = view->getInnerContainerSize();
            view->jumpToTop();
        }
        parentHeight = area.size.height;
    }

    const Rect whole = area;
    area = padded(element, whole);
    const Flow flow = flowOf(element);
    if (flow == Flow::Row || flow == Flow::Column) placeLine(box, area, parentHeight);
    if (flow == Flow::Grid) placeGrid(box, area, parentHeight);
    for (const Box& child : box.children) {
        if (flow == Flow::Stack || child.element->flag("float"))
            placeByEdges(child, child.element->flag("flush") ? whole : area, parentHeight);
    }
    if (auto* widget = dynamic_cast<Widget*>(box.node); widget && linesUpItems(box))
        widget->getScrollPane()->jumpToTop();
}

}  // namespace

void arrangeBoxes(const Box& root, Size room, const Size* size) {
    Spot spot = size ? Spot{{{}, *size}, {}, true, true} : spotOf(root, room);
    place(root, spot, spot.rect.size.height);
    root.node->setPosition({});
}

}  // namespace widgets
