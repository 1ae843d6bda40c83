/*
 * The prompt precedes the static, so later fetches trigger it too.
 */
#include "ui/generals/hub/PiFuViewNew.h"

#include "unbuilt/Unbuilt.h"

PiFuViewNew* PiFuViewNew::getInstance() {
    unbuilt::screen("PiFuViewNew");
    static PiFuViewNew instance;
    return &instance;
}
