/*
 * init only logs, unlike show(true), which prompts; its false lets a caller that tests it stop.
 */
#include "ui/events/world_boss/WorldBossNew.h"

#include "unbuilt/Unbuilt.h"

WorldBossNew* WorldBossNew::getInstance() {
    static WorldBossNew instance;
    return &instance;
}

bool WorldBossNew::init() {
    unbuilt::note("WorldBossNew::init");
    return false;
}

void WorldBossNew::show(bool visible) {
    if (visible) unbuilt::screen("WorldBossNew");
}
