/*
 * show(true) logs a warning and prompts the player; show(false) does nothing, and addParent drops
 * its node silently.
 */
#include "ui/account/achievements/AchievementController.h"

#include "unbuilt/Unbuilt.h"

AchievementController* AchievementController::getInstance() {
    static AchievementController instance;
    return &instance;
}

void AchievementController::addParent(engine::Node*) {}

void AchievementController::show(bool visible) {
    if (visible) unbuilt::screen("AchievementController");
}
