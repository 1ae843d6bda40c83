/*
 * init prompts and returns false on every call, while fetching the instance logs nothing.
 */
#include "ui/events/leaderboards/RankNewView.h"

#include "unbuilt/Unbuilt.h"

RankNewView* RankNewView::getInstance() {
    static RankNewView instance;
    return &instance;
}

bool RankNewView::init() {
    unbuilt::screen("RankNewView");
    return false;
}
