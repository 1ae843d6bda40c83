#pragma once

#include "ui/common/Popup.h"

/// The newer world-boss screen: the boss, its HP, the player's rank and damage, the time and challenges left.
/// It does not answer the back key.
class WorldBossNew : public Popup {
public:
    /// Made on first use; nothing is loaded until `init`.
    static WorldBossNew* getInstance();
    /// Forgets the screen; one that no longer shows goes from the scene.
    static void setNull();

    /// Builds the screen and asks for the current boss.
    bool init() override = 0;
    virtual void show(bool visible) = 0;
};
