#pragma once

#include "ui/common/Popup.h"

/// The challenge stages: their groups, a group's stages, a stage's detail, its deployment, difficulty and sweep, and
/// the launch of its battle or story. There is at most one; closing it forgets it, so the next opening starts afresh.
class BattleChallengeView : public Popup {
public:
    /// Made on first use, not yet built.
    static BattleChallengeView* getInstance();
    /// Null when there is none.
    static BattleChallengeView* current();
    /// Forgets the screen; it is not destroyed while a handler of it may still run.
    static void setNull();

    /// Builds the screen, hidden until the service has sent the stage groups.
    virtual bool init() = 0;
    virtual void show(bool visible) = 0;
};
