#pragma once

#include <optional>

#include "platform/widgets/Widget.h"
#include "platform/widgets/markup/Box.h"

namespace widgets {

class ButtonFace;

/// Turns elements into widgets. Throws `MarkupError`.
class Builder {
public:
    virtual ~Builder() = default;

    /// Makes the tree of `element` in `root`, or in a new node. `room` is what the root's percentages refer to.
    engine::Node* build(const Element& element, engine::Size room, engine::Node* root = nullptr,
                        std::optional<engine::Size> size = {});
    /// Applies the attributes that can also change with a controller's page.
    static void restyle(Widget& widget, const Element& element);

protected:
    virtual engine::Node* make(const Element& element);
    /// The element that this one stands for.
    virtual const Element& resolve(const Element& element) { return element; }
    /// After the common attributes and before the children; the node is in its parent by then.
    virtual void prepare(Widget& /*widget*/, const Element& /*element*/) {}
    /// After the children have been made.
    virtual void finish(Widget& /*widget*/, const Element& /*element*/) {}
    /// True for children that describe their parent and are no nodes.
    virtual bool isNote(const Element& /*element*/) const { return false; }

private:
    Box grow(const Element& element, engine::Node* parent, engine::Node* node, int depth);
    void configure(Widget& widget, const Element& element);
};

/// The caption for an attribute's value: "@key" is looked up.
std::string captionOf(const std::string& value);

}  // namespace widgets
