#pragma once

/// The list of towers.
class TowerView {
public:
    static TowerView* getInstance();
    static void setNull();

    bool init();

    void show(bool visible);
};
