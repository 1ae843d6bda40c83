#pragma once

/// The world-boss screens.
class WorldBossController {
public:
    static WorldBossController* getInstance();
    void procVar6000();
};
