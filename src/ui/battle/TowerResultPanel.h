#pragma once

#include <string>

#include "ui/common/Popup.h"

/// What the two panels after a tower battle share. The battle waits until the panel has been closed.
class TowerResultPanel : public Popup {
public:
    void show(bool visible);

protected:
    /// The one panel of its class, made on first use but not built: the caller runs `init`.
    template <class T>
    static T* heldPanel() {
        engine::Ref<T>& held = singleNodeSlot<T>();
        if (!held) {
            T* made = std::make_unique<T>().release();
            made->keepUntilFrameEnd();
            held = made;
        }
        return held;
    }

    void loadResource(const std::string& name, const std::string& background, std::string_view closeButton);

private:
    /// The next `getInstance` makes a new panel.
    virtual void forget() = 0;
};
