#include "ui/events/world_boss/WorldBossNewImpl.h"

#include "unbuilt/Unbuilt.h"

// The pages of the world-boss screen beyond its main page: skills, rewards, the exchange shop and the rankings.

void WorldBossNewImpl::initRankingLayer() {
    unbuilt::note("WorldBossNewImpl::initRankingLayer");
}

void WorldBossNewImpl::updateWorldBossRewardPanel() {
    unbuilt::note("WorldBossNewImpl::updateWorldBossRewardPanel");
}

void WorldBossNewImpl::openHeroSkills() {
    unbuilt::screen("WorldBossNewImpl::openHeroSkills");
}

void WorldBossNewImpl::openStageSkills() {
    unbuilt::screen("WorldBossNewImpl::openStageSkills");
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
