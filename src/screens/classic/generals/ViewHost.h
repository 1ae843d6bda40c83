#pragma once

#include "platform/engine/base/Ref.h"
#include "ui/common/KeyBackDelegate.h"

namespace engine {
class Node;
}
namespace widgets {
class Widget;
}

/// What the controllers of the general views share: a layout over a grey mask, kept while it is off the scene, and its
/// place on the back key.
class ViewHost : public KeyBackDelegate {
public:
    /// Does nothing while the view is on a scene.
    void addParent(engine::Node* parent);
    virtual void show(bool visible);
    bool isViewVisible() const;
    bool popView() override;

protected:
    /// Without a view the host ignores every call.
    ViewHost(engine::Node* view, widgets::Widget* layout, int zOrder, bool darkMask);
    virtual ~ViewHost();

private:
    engine::Ref<engine::Node> view_;
    engine::Node* mask_;
    widgets::Widget* layout_;
    int zOrder_;
};
