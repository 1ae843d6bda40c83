// The recharge activities of the activity centre: until their panels are written, their tabs leave the bar.

#include "ui/activities/ActivityTotalView.h"

#include "unbuilt/Unbuilt.h"

void ActivityTotalView::updateAccumulatedRechargePanel() {
    unbuilt::note("ActivityTotalView::updateAccumulatedRechargePanel");
    removeTab("btn_leiJiChongZhi");
}

void ActivityTotalView::updateDayRechargePanel() {
    unbuilt::note("ActivityTotalView::updateDayRechargePanel");
    removeTab("btn_lianXuChongZhi");
}

void ActivityTotalView::updateUserVipPanel() {
    unbuilt::note("ActivityTotalView::updateUserVipPanel");
    removeTab("btn_xiaoFeiFanLi");
}

void ActivityTotalView::getUserPayActivityList() {
    unbuilt::note("ActivityTotalView::getUserPayActivityList");
}
