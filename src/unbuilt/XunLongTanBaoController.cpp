/*
 * Each getInstance() call, not just the first, runs unbuilt::screen before returning the shared
 * object.
 */
#include "ui/events/treasure_hunt/XunLongTanBaoController.h"

#include "unbuilt/Unbuilt.h"

XunLongTanBaoController* XunLongTanBaoController::getInstance() {
    unbuilt::screen("XunLongTanBaoController");
    static XunLongTanBaoController instance;
    return &instance;
}
