/*
 * Each show(true) goes straight to the warning and the prompt; show(false) returns quietly.
 */
#include "ui/items/BackpackNew.h"

#include "unbuilt/Unbuilt.h"

BackpackNew* BackpackNew::getInstance() {
    static BackpackNew instance;
    return &instance;
}

void BackpackNew::show(bool visible) {
    if (visible) unbuilt::screen("BackpackNew");
}
