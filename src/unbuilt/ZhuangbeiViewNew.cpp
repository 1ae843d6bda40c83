/*
 * Callers share one object, and each fetch of it runs unbuilt::screen first; init reads neither
 * argument.
 */
#include "ui/generals/hub/ZhuangbeiViewNew.h"

#include "unbuilt/Unbuilt.h"

ZhuangbeiViewNew* ZhuangbeiViewNew::getInstance() {
    unbuilt::screen("ZhuangbeiViewNew");
    static ZhuangbeiViewNew instance;
    return &instance;
}

void ZhuangbeiViewNew::init(HistoryActor*, int) {
    unbuilt::note("ZhuangbeiViewNew::init");
}
