/*
 * addParent and show are independent: the first logs once and drops the node, the second prompts
 * whenever it is given true.
 */
#include "ui/codex/HistoricalInfoController.h"

#include "unbuilt/Unbuilt.h"

HistoricalInfoController* HistoricalInfoController::getInstance() {
    static HistoricalInfoController instance;
    return &instance;
}

void HistoricalInfoController::addParent(engine::Node*) {
    unbuilt::note("HistoricalInfoController::addParent");
}

void HistoricalInfoController::show(bool visible) {
    if (visible) unbuilt::screen("HistoricalInfoController");
}
