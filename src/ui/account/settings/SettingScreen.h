/*
 * A dialog that paints itself, splits the making of its controls between two helpers, and keeps
 * its own pictures and lifetime as long as it exists.
 */
#pragma once

#include "app/DialogScreen.h"
#include "core/Lifetime.h"
#include "ui/account/title/PictureSet.h"

class CheckBox;

/// The hand-drawn settings dialog.
class SettingScreen : public DialogScreen {
public:
    SettingScreen();

    void onPaint(DBufferGraphics* graphics) override;
    void onMessage(Message* message) override;

private:
    void addSwitches();
    void addSpeeds();
    void askForRestart(CheckBox* box, bool fullScreen);

    PictureSet pictures;
    Lifetime lifetime;
};
