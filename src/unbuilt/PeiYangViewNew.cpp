/*
 * Every getInstance call prompts, so fetching it twice prompts twice.
 */
#include "ui/generals/hub/PeiYangViewNew.h"

#include "unbuilt/Unbuilt.h"

PeiYangViewNew* PeiYangViewNew::getInstance() {
    unbuilt::screen("PeiYangViewNew");
    static PeiYangViewNew instance;
    return &instance;
}
