/*
 * Opens the profile popup over the main scene for the player himself; parent and id come before
 * `show`, which reads both while it builds and fills the view.
 */
#include "ui/account/profile/UserInfoView.h"

#include "platform/engine/base/Immortal.h"
#include "ui/account/profile/UserDetailController.h"
#include "ui/common/ScreenTools.h"

UserInfoView* UserInfoView::getInstance() {
    return &engine::immortal<UserInfoView>();
}

bool UserInfoView::init() {
    UserDetailController* profile = UserDetailController::getInstance();
    profile->addParent(mainScene());
    profile->setPlayID(0);
    profile->show(true);
    return true;
}
