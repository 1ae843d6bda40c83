/*
 * init prompts and returns false, on the first call and later ones alike.
 */
#include "ui/account/profile/UserInfoView.h"

#include "unbuilt/Unbuilt.h"

UserInfoView* UserInfoView::getInstance() {
    static UserInfoView instance;
    return &instance;
}

bool UserInfoView::init() {
    unbuilt::screen("UserInfoView");
    return false;
}
