#pragma once

#include "app/DialogScreen.h"
#include "ui/account/title/PictureSet.h"

/// The hand-drawn login dialog: play on as a visitor, or go to the login form.
class LoginScreen : public DialogScreen {
public:
    LoginScreen();
    ~LoginScreen() override;

    void onPaint(DBufferGraphics* graphics) override;
    bool onKeyPressed(int key) override;
    void onMessage(Message* message) override;

private:
    void InitButtonGroup();
    const QVImage* picture(const char* name);

    PictureSet pictures;
};
