#include "ui/events/world_boss/WorldBossNewImpl.h"

#include "unbuilt/Unbuilt.h"

// The exchange shop of the world-boss screen.

void WorldBossNewImpl::openExchangeShop() {
    unbuilt::screen("WorldBossNewImpl::openExchangeShop");
}
