/*
 * The one shared object is built on the first getInstance() call. setWorldBossHpChange and show
 * only pass their own names to unbuilt::note; the other methods have empty bodies, so their
 * arguments go unread.
 */
#include "ui/events/world_boss/WorldBossNew_xv.h"

#include "unbuilt/Unbuilt.h"

WorldBossNew_xv* WorldBossNew_xv::getInstance() {
    static WorldBossNew_xv instance;
    return &instance;
}

void WorldBossNew_xv::setWorldBossHpChange(int64_t, int) {
    unbuilt::note("WorldBossNew_xv::setWorldBossHpChange");
}

void WorldBossNew_xv::addParent(engine::Node*) {}

void WorldBossNew_xv::show(bool) {
    unbuilt::note("WorldBossNew_xv::show");
}

void WorldBossNew_xv::removeFromParent() {}

void WorldBossNew_xv::setNull() {}

void WorldBossNew_xv::setWorldBossHp(int64_t, int) {}

void WorldBossNew_xv::setWorldBossMaxHp(int64_t, int) {}
