/*
 * The player id and the parent are ignored without a log line, so show(true) gives the same prompt
 * for any player.
 */
#include "ui/account/profile/UserDetailController.h"

#include "unbuilt/Unbuilt.h"

UserDetailController* UserDetailController::getInstance() {
    static UserDetailController controller;
    return &controller;
}

void UserDetailController::addParent(engine::Node*) {}

void UserDetailController::setPlayID(int) {}

void UserDetailController::show(bool visible) {
    if (visible) unbuilt::screen("UserDetailController");
}
