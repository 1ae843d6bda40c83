/*
 * create logs once per run yet still builds a layer through engine::create; the login and identity
 * steps called on it only log or prompt.
 */
#include "update/GameHallLayer.h"

#include "unbuilt/Unbuilt.h"

int GameHallLayer::getAppType() {
    return -1;
}

// Null even after create, so callers have to test it before use.
GameHallLayer* GameHallLayer::showing() {
    return nullptr;
}

GameHallLayer* GameHallLayer::create() {
    unbuilt::note("GameHallLayer");
    return engine::create<GameHallLayer>();
}

void GameHallLayer::showIdentity() {
    unbuilt::screen("GameHallLayer::showIdentity");
}

void GameHallLayer::afterLogin() {
    unbuilt::screen("GameHallLayer");
}

void GameHallLayer::getUserExtraInfo() {
    unbuilt::note("GameHallLayer::getUserExtraInfo");
}

void GameHallLayer::idVerifyBtnShow() {
    unbuilt::note("GameHallLayer::idVerifyBtnShow");
}
