/*
 * setNull is empty and leaves the static instance in place; show(true) warns and prompts.
 */
#include "ui/events/tower/TowerStageView.h"

#include "unbuilt/Unbuilt.h"

TowerStageView* TowerStageView::getInstance() {
    static TowerStageView instance;
    return &instance;
}

void TowerStageView::setNull() {}

void TowerStageView::show(bool visible) {
    if (visible) unbuilt::screen("TowerStageView");
}
