#pragma once

#include "ui/common/Popup.h"

/// The list of towers, the way into the tower challenge. It does not answer the back key.
class TowerView : public Popup {
public:
    /// Made on first use; nothing shows until `init`.
    static TowerView* getInstance();
    /// Forgets the screen; one that no longer shows goes from the scene.
    static void setNull();

    /// Asks for the open towers; the screen is built when they arrive.
    bool init() override = 0;
    /// Shows or hides a built screen; one that is not built yet asks again.
    virtual void show(bool visible) = 0;
};
