#include "ui/events/world_boss/WorldBossNewImpl.h"

#include "unbuilt/Unbuilt.h"

// The pages of the world-boss screen beyond its main page and its skills: rewards, the exchange shop and the rankings.

void WorldBossNewImpl::initRankingLayer() {
    unbuilt::note("WorldBossNewImpl::initRankingLayer");
}

void WorldBossNewImpl::updateWorldBossRewardPanel() {
    unbuilt::note("WorldBossNewImpl::updateWorldBossRewardPanel");
}

void WorldBossNewImpl::openExchangeShop() {
    unbuilt::screen("WorldBossNewImpl::openExchangeShop");
}

void WorldBossNewImpl::openRankingLayer() {
    unbuilt::screen("WorldBossNewImpl::openRankingLayer");
}

void WorldBossNewImpl::openKillRewards() {
    unbuilt::screen("WorldBossNewImpl::openKillRewards");
}
