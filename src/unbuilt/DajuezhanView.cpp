/*
 * The instance comes quietly, and init then prompts and returns false each time.
 */
#include "ui/events/DajuezhanView.h"

#include "unbuilt/Unbuilt.h"

DajuezhanView* DajuezhanView::getInstance() {
    static DajuezhanView instance;
    return &instance;
}

bool DajuezhanView::init() {
    unbuilt::screen("DajuezhanView");
    return false;
}
