/*
 * The boss id, the parent and procVar6000 leave one log line each per run and change nothing.
 * show(true) needs none of them first: it prompts in every case.
 */
#include "ui/events/world_boss/WorldBossController.h"

#include "unbuilt/Unbuilt.h"

WorldBossController* WorldBossController::getInstance() {
    static WorldBossController instance;
    return &instance;
}

void WorldBossController::procVar6000() {
    unbuilt::note("WorldBossController::procVar6000");
}

void WorldBossController::setBossID(int) {
    unbuilt::note("WorldBossController::setBossID");
}

void WorldBossController::addParent(engine::Node*) {
    unbuilt::note("WorldBossController::addParent");
}

void WorldBossController::show(bool visible) {
    if (visible) unbuilt::screen("WorldBossController");
}
