#include "ui/activities/ActivityTaskView.h"

#include "unbuilt/Unbuilt.h"

ActivityTaskView* ActivityTaskView::getInstance(int) {
    static ActivityTaskView instance;
    return &instance;
}

void ActivityTaskView::init() {
    unbuilt::screen("ActivityTaskView");
}
