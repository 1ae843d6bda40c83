/*
 * unbuilt::screen runs on each getInstance() call, the static's construction only once.
 */
#include "ui/generals/hub/ZhuanZhiViewNew.h"

#include "unbuilt/Unbuilt.h"

ZhuanZhiViewNew* ZhuanZhiViewNew::getInstance() {
    unbuilt::screen("ZhuanZhiViewNew");
    static ZhuanZhiViewNew instance;
    return &instance;
}
