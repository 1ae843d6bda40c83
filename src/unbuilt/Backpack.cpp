/*
 * Opening prompts the player on every show(true); hiding has no effect.
 */
#include "ui/items/Backpack.h"

#include "unbuilt/Unbuilt.h"

Backpack* Backpack::getInstance() {
    static Backpack instance;
    return &instance;
}

void Backpack::show(bool visible) {
    if (visible) unbuilt::screen("Backpack");
}
