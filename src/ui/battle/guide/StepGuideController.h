#pragma once

#include "platform/engine/base/Ref.h"
#include "ui/common/KeyBackDelegate.h"

namespace engine {
class Node;
}
class StepGuideView;

/// Shows and hides a guide player. While it shows, the back key does nothing.
class StepGuideController : public KeyBackDelegate {
public:
    /// The view keeps its first parent.
    void addParent(engine::Node* parent);
    /// Showing drops the run in hand. Every hiding lets the sign-in screens open by themselves.
    void show(bool visible);
    bool isShow() const;
    bool isSwallowTouches() const;
    bool popView() override { return isShow(); }
    StepGuideView* getView() const { return view; }

protected:
    explicit StepGuideController(StepGuideView* player);
    ~StepGuideController();

private:
    engine::Ref<StepGuideView> view;
};
