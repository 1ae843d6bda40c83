#include "ui/events/WorldBossNew_xv.h"

#include "unbuilt/Unbuilt.h"

WorldBossNew_xv* WorldBossNew_xv::getInstance() {
    static WorldBossNew_xv instance;
    return &instance;
}

void WorldBossNew_xv::setWorldBossHpChange(int64_t, int) {
    unbuilt::note("WorldBossNew_xv::setWorldBossHpChange");
}
