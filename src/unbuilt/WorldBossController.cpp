#include "ui/events/WorldBossController.h"

#include "unbuilt/Unbuilt.h"

WorldBossController* WorldBossController::getInstance() {
    static WorldBossController instance;
    return &instance;
}

void WorldBossController::procVar6000() {
    unbuilt::note("WorldBossController::procVar6000");
}
