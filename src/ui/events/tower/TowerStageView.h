#pragma once

#include "ui/common/Popup.h"

/// The floors of one tower, with the panel of the floor to challenge, sweep or reset.
class TowerStageView : public Popup {
public:
    /// Made on first use, not built.
    static TowerStageView* getInstance();
    /// Forgets the screen; one that no longer shows goes from the scene.
    static void setNull();

    /// Builds the screen with the package's defaults.
    bool init() override = 0;
    virtual void show(bool visible) = 0;
};
