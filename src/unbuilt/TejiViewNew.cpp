/*
 * getInstance prompts on each fetch; init merely logs once and ignores the actor.
 */
#include "ui/generals/hub/TejiViewNew.h"

#include "unbuilt/Unbuilt.h"

TejiViewNew* TejiViewNew::getInstance() {
    unbuilt::screen("TejiViewNew");
    static TejiViewNew instance;
    return &instance;
}

void TejiViewNew::init(HistoryActor*) {
    unbuilt::note("TejiViewNew::init");
}
