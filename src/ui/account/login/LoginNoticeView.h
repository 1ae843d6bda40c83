#pragma once

/// The notice board before the login. It shows itself when it is made.
class LoginNoticeView {
public:
    static LoginNoticeView* getInstance();
};
