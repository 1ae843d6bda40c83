#include "ui/activities/ActivityTotalView.h"

#include "unbuilt/Unbuilt.h"

ActivityTotalView* ActivityTotalView::getInstance() {
    unbuilt::screen("ActivityTotalView");
    static ActivityTotalView instance;
    return &instance;
}
