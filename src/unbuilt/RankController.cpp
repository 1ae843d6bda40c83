/*
 * addParent logs its first call and drops the node; show(true) prompts each time.
 */
#include "ui/events/leaderboards/RankController.h"

#include "unbuilt/Unbuilt.h"

void RankController::addParent(engine::Node*) {
    unbuilt::note("RankController::addParent");
}

void RankController::show(bool visible) {
    if (visible) unbuilt::screen("RankController");
}
