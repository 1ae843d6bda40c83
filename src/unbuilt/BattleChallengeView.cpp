/*
 * Getting the instance logs nothing; init prompts the player and returns false, so a caller that
 * tests it can stop.
 */
#include "ui/events/BattleChallengeView.h"

#include "unbuilt/Unbuilt.h"

BattleChallengeView* BattleChallengeView::getInstance() {
    static BattleChallengeView instance;
    return &instance;
}

bool BattleChallengeView::init() {
    unbuilt::screen("BattleChallengeView");
    return false;
}
