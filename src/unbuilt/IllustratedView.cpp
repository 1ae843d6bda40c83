/*
 * getInstance logs its first call only, and the prompt waits for init, which returns false.
 */
#include "ui/codex/IllustratedView.h"

#include "unbuilt/Unbuilt.h"

IllustratedView* IllustratedView::getInstance() {
    unbuilt::note("IllustratedView::getInstance");
    static IllustratedView view;
    return &view;
}

bool IllustratedView::init() {
    unbuilt::screen("IllustratedView");
    return false;
}
