/*
 * Builds the defeat panel when init runs, and leaves one that is already open as it is.
 */
#include "ui/battle/NewBattleEndView.h"

NewBattleEndView* NewBattleEndView::getInstance() {
    return heldPanel<NewBattleEndView>();
}

bool NewBattleEndView::init() {
    if (!isOpen()) loadResource("view_battleend", "MissingDefaults/Tower/bg_4.png", "n5");
    return true;
}
