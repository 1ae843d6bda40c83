#include "ui/events/world_boss/WorldBossNewImpl.h"

#include "unbuilt/Unbuilt.h"

// The pages of the world-boss screen beyond its main page, its skills and its rankings: the rewards and the exchange
// shop.

void WorldBossNewImpl::updateWorldBossRewardPanel() {
    unbuilt::note("WorldBossNewImpl::updateWorldBossRewardPanel");
}

void WorldBossNewImpl::openExchangeShop() {
    unbuilt::screen("WorldBossNewImpl::openExchangeShop");
}

void WorldBossNewImpl::openKillRewards() {
    unbuilt::screen("WorldBossNewImpl::openKillRewards");
}
