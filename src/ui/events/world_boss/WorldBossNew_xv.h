#pragma once

#include <cstdint>

#include "ui/common/Popup.h"

/// The world boss's HP over a battle: a row of stacked bars for each living boss unit of the enemy side.
class WorldBossNew_xv : public Popup {
public:
    /// Made and built on first use.
    static WorldBossNew_xv* getInstance();
    /// The next `getInstance` builds a new one. The caller takes this one off the scene first.
    static void setNull();

    bool init() override = 0;
    virtual void addParent(engine::Node* parent) = 0;
    virtual void show(bool visible) = 0;
    /// Unit numbers count from 0 here.
    virtual void setWorldBossHp(int64_t hp, int unit) = 0;
    virtual void setWorldBossMaxHp(int64_t hp, int unit) = 0;
    /// A positive change is a loss.
    virtual void setWorldBossHpChange(int64_t change, int unit) = 0;
};
