#pragma once

#include "ui/common/Popup.h"

/// The notice board over the title. It shows itself when it is made, unless the player has had enough of it for today.
class LoginNoticeView : public SinglePopup<LoginNoticeView> {
public:
    bool init() override;
    void updateNotice(int index);

private:
    /// On the first call of a day it forgets yesterday's "not again today", and answers true.
    static bool checkTimeIsOver();
    void loadResource();
    void updateNoticePanel();
};
