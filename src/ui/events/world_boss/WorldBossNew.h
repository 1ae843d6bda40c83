#pragma once

/// The newer world-boss screen.
class WorldBossNew {
public:
    static WorldBossNew* getInstance();

    bool init();
    void show(bool visible);
};
