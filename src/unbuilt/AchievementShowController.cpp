/*
 * Turns each show(true) into a warning and a prompt, with no once-only filter, while addParent
 * leaves no trace in the log.
 */
#include "ui/account/achievements/AchievementShowController.h"

#include "unbuilt/Unbuilt.h"

AchievementShowController* AchievementShowController::getInstance() {
    static AchievementShowController instance;
    return &instance;
}

void AchievementShowController::addParent(engine::Node*) {}

void AchievementShowController::show(bool visible) {
    if (visible) unbuilt::screen("AchievementShowController");
}
