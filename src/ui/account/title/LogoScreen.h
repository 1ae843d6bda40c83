#pragma once

#include <string>

#include "app/Screen.h"
#include "ui/account/title/PictureSet.h"

class Button;

/// The hand-drawn title.
class LogoScreen : public Screen {
public:
    LogoScreen();
    ~LogoScreen() override;

    void onAppend() override {}
    void onPaint(DBufferGraphics* graphics) override;
    bool onKeyPressed(int key) override;
    void onMessage(Message* message) override;

    void beginNewGame();
    /// The endless mode (wu jin mo shi), which has a first scene of its own.
    void beginNewGame_WJMS();

private:
    void InitControl();
    void addStandardButtons();
    void addTwoModeButtons();
    Button* addButton(int id, const DRect& area, const QVImage* normal, const QVImage* pressed = nullptr);
    void showHelp();

    std::string versionLine;
    ImagePtr background;
    PictureSet pictures;
    std::shared_ptr<QVImage> banner;
};
