#pragma once

#include "platform/widgets/Panel.h"
#include "platform/widgets/scroll/Scroller.h"

namespace widgets {

/// A window on a larger area. Its children are direct children, placed from the area's bottom left. Going down, those
/// that would reach the scroll bar make way for it while it shows.
class ScrollView : public Panel, public Scroller {
public:
    ScrollView() : Scroller(static_cast<Widget&>(*this)) {}
    static ScrollView* create() { return engine::create<ScrollView>(); }

    void setInnerContainerSize(engine::Size size) { inner_ = size; }
    /// Never smaller than the view.
    engine::Size getInnerContainerSize();

    Scroller* getScrollPane() override { return this; }
    void visit(engine::Renderer& renderer, const engine::Transform& toWorld) override {
        visitScrolled(renderer, toWorld);
    }

protected:
    Widget* duplicate() const override;
    engine::Size arrange() override;
    float contentLift() const override;
    void onChildRemoved(engine::Node* child) override;

private:
    engine::Size inner_;
};

}  // namespace widgets
