#include "ui/events/RankController.h"

#include "unbuilt/Unbuilt.h"

RankController* RankController::getInstance() {
    static RankController instance;
    return &instance;
}

void RankController::uploadScore(int, int) {
    unbuilt::note("RankController::uploadScore");
}
