/*
 * init and show(true) each prompt, so using both prompts twice; setNull is empty and keeps the
 * static instance.
 */
#include "ui/events/tower/TowerView.h"

#include "unbuilt/Unbuilt.h"

TowerView* TowerView::getInstance() {
    static TowerView instance;
    return &instance;
}

void TowerView::setNull() {}

void TowerView::show(bool visible) {
    if (visible) unbuilt::screen("TowerView");
}

bool TowerView::init() {
    unbuilt::screen("TowerView");
    return false;
}
