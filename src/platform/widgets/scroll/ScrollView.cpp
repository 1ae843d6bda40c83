/*
 * Gives a panel an inner area of set size for Scroller to move about, and undoes Scroller's
 * changes to a child that leaves.
 */
#include "platform/widgets/scroll/ScrollView.h"

#include <algorithm>

namespace widgets {

engine::Size ScrollView::getInnerContainerSize() {
    const engine::Size content = arrange();
    return {std::max(content.width, getWidth()), std::max(content.height, getHeight())};
}

engine::Size ScrollView::arrange() {
    keepClearOfTheBar(getWidgets(), inner_.height);
    return inner_;
}

void ScrollView::onChildRemoved(engine::Node* child) {
    Panel::onChildRemoved(child);
    if (auto* item = dynamic_cast<Widget*>(child)) {
        narrow(item, 0);
        unshrink({item});
    }
}

float ScrollView::contentLift() const {
    // An area 500 high in a view of 200 gives -300, which brings its top level with the view's at
    // offset 0.
    return std::min(getHeight() - inner_.height, 0.f);
}

Widget* ScrollView::duplicate() const {
    ScrollView* copy = create();
    copyScrollerTo(*copy);
    copy->inner_ = inner_;
    return copy;
}

}  // namespace widgets
