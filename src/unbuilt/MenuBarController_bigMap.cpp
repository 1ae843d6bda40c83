/*
 * The bar attaches to nothing, as addParent is empty; show(true) warns and prompts, and
 * show(false) leaves everything unchanged.
 */
#include "ui/events/big_map/MenuBarController_bigMap.h"

#include "unbuilt/Unbuilt.h"

MenuBarController_bigMap* MenuBarController_bigMap::getInstance() {
    static MenuBarController_bigMap instance;
    return &instance;
}

void MenuBarController_bigMap::addParent(engine::Node*) {}

void MenuBarController_bigMap::show(bool visible) {
    if (visible) unbuilt::screen("MenuBarController_bigMap");
}
