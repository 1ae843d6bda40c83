#pragma once

#include "ui/common/Popup.h"

/// The rankings of the towers: the highest floor reached and the floors cleared first.
class TowerRankView : public Popup {
public:
    static TowerRankView* getInstance();
    static void setNull();

    /// Builds the screen anew and asks for the first tower's first ranking.
    bool init() override = 0;
    virtual void show(bool visible) = 0;
};
