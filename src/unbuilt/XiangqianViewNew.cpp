/*
 * Each getInstance() call goes through unbuilt::screen before the one shared object is returned;
 * init ignores its actor.
 */
#include "ui/generals/hub/XiangqianViewNew.h"

#include "unbuilt/Unbuilt.h"

XiangqianViewNew* XiangqianViewNew::getInstance() {
    unbuilt::screen("XiangqianViewNew");
    static XiangqianViewNew instance;
    return &instance;
}

void XiangqianViewNew::init(HistoryActor*) {
    unbuilt::note("XiangqianViewNew::init");
}
