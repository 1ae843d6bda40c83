#pragma once

#include "ui/common/Popup.h"

/// A full-screen popup made of one component of a package. The back key passes it by.
class FGUIBase : public Popup {
public:
    /// A new popup on every call.
    static FGUIBase* getInstance() { return engine::create<FGUIBase>(); }

    ui::Component* initWithFui(const std::string& packageName, const std::string& componentName) {
        return openComponent(packageName, componentName, {.backKey = false});
    }
    /// The button may be null.
    void setCloseClick(ui::Object* button) {
        bindClick(button, [this] { close(); });
    }
};
