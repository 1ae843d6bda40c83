#include "ui/events/RankController.h"

#include "unbuilt/Unbuilt.h"

RankController* RankController::getInstance() {
    static RankController instance;
    return &instance;
}

void RankController::uploadScore(int, int) {
    unbuilt::note("RankController::uploadScore");
}

void RankController::addParent(engine::Node*) {
    unbuilt::note("RankController::addParent");
}

void RankController::show(bool visible) {
    if (visible) unbuilt::screen("RankController");
}
