#pragma once

/// The list of towers.
class TowerView {
public:
    static TowerView* getInstance();
    static void setNull();

    void show(bool visible);
};
