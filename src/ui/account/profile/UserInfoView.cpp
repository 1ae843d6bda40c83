#include "ui/account/profile/UserInfoView.h"

#include "ui/account/profile/UserDetailController.h"
#include "ui/common/ScreenTools.h"

UserInfoView* UserInfoView::getInstance() {
    static UserInfoView instance;
    return &instance;
}

bool UserInfoView::init() {
    UserDetailController* profile = UserDetailController::getInstance();
    profile->addParent(mainScene());
    profile->setPlayID(0);
    profile->show(true);
    return true;
}
