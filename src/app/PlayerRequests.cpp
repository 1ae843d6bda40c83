/*
 * Bundles requests that belong together, so that a caller needs one call for a group. Nothing is
 * returned or waited for here. profile and signIns go through qvData untested, so the player data
 * must exist before they are called.
 */
#include "app/PlayerRequests.h"

#include "data/ChessData.h"
#include "screens/classic/menu/MenuBarView_yv.h"
#include "ui/activities/ActivityViewImplement.h"
#include "update/GameHallLayer.h"

namespace player_requests {

void rechargeRewards() {
    ActivityViewImplement::getUserPayActivityList();
    ActivityViewImplement::getUserDayPayActivityList();
    MenuBarView_yv::getUsersVipInfo();
}

void profile() {
    qvData->listWorldBoss();
    qvData->getGameHead();
    qvData->getGameHeadFrame();
    qvData->getGameHeadNow();
    qvData->getGameBackgroundNow();
    GameHallLayer::getUserExtraInfo();
}

void signIns() {
    qvData->getActivitySignInStatus();
    qvData->getNewerSignInStatus();
}

}  // namespace player_requests
