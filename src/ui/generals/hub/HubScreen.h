#pragma once

#include <functional>

#include "platform/engine/scene/Node.h"
#include "platform/ui/Ui.h"

/// What the screens that the hub of the generals opens share: a view of the package on a root of its own over the hub,
/// and a close that tells the hub first. None is put on a scene, and the back key leaves them alone.
class HubScreen : public engine::Node {
protected:
    /// The view, on a root that keeps touches from the hub; a framed one has its background and its close button, which
    /// `close` answers.
    ui::Component* openView(const char* name, int zOrder, bool framed = true);
    /// Tells the hub that the screen closed, then takes the view away.
    void closeView();
    /// Binding again under the screen's tag replaces the handler.
    void onClick(ui::Object* widget, std::function<void()> action);
    virtual void close() = 0;

    ui::Component* view = nullptr;

private:
    engine::Ref<ui::Root> root_;
};

namespace hub {

/// Shows one standing frame of a unit's moving strip in `loader`, dimmed for what cannot be chosen.
void showUnitFrame(ui::Object* loader, int image, int form, bool dimmed = false);

}  // namespace hub
