// The daily-recharge and spend-rebate tabs of the activity centre: until their panels are written, their tabs leave
// the bar.

#include "ui/activities/ActivityTotalView.h"

#include "unbuilt/Unbuilt.h"

void ActivityTotalView::updateDayRechargePanel() {
    unbuilt::note("ActivityTotalView::updateDayRechargePanel");
    removeTab("btn_lianXuChongZhi");
}

void ActivityTotalView::updateUserVipPanel() {
    unbuilt::note("ActivityTotalView::updateUserVipPanel");
    removeTab("btn_xiaoFeiFanLi");
}
