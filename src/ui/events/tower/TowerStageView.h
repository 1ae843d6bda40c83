#pragma once

/// The floors of one tower.
class TowerStageView {
public:
    static TowerStageView* getInstance();
    static void setNull();

    void show(bool visible);
};
