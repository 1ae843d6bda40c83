/*
 * addParent ignores its node without a log line, which leaves show(true) as the only call that
 * reports anything.
 */
#include "ui/events/BigMapController.h"

#include "unbuilt/Unbuilt.h"

BigMapController* BigMapController::getInstance() {
    static BigMapController instance;
    return &instance;
}

void BigMapController::addParent(engine::Node*) {}

void BigMapController::show(bool visible) {
    if (visible) unbuilt::screen("BigMapController");
}
