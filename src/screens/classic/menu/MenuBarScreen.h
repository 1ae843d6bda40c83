#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/Screen.h"
#include "graphics/QVImage.h"

/// The oldest menu bar: a hand-drawn strip of buttons that slides up from the bottom edge, with the weather at its end.
class MenuBarScreen : public Screen {
public:
    enum Id : int {
        kSave = 10,
        kLoad = 20,
        kSettings = 30,
        kArmy = 40,
        kBackpack = 50,
        kNotes = 60,
        kTreasures = 70,
        kEndRound = 80,
        kConditions = 90,
        kAutoPlay = 100,
        kWeather = 150,
        kSuits = 170,
        kExit = 180,
        kExitToTitle = 200,
        kScore = 220,
        kBanner = 270,
    };

    MenuBarScreen();

    void onPaint(DBufferGraphics* graphics) override;
    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    void onMessage(Message* message) override;
    void handleTimer() override;

    void open();
    void close();
    bool isOpen() const { return opened; }
    /// All but the exit and the banner.
    void setMenuEnable(bool enabled);
    /// Null when the game has no such button.
    QVControl* button(Id id) const;

private:
    void addButtons();
    void addBanner();
    const QVImage* load(const std::string& name);
    void slide(int dy, int message);
    bool isOnStrip(int x, int y) const;
    void drawWeather(DBufferGraphics* graphics);
    void drawWeatherBox(DBufferGraphics* graphics, int weather, int flags) const;
    void showScore();
    void showGoalArea();

    std::vector<ImagePtr> images;
    std::array<ImagePtr, 5> weatherImages;
    ImagePtr weatherFrameImage;
    std::shared_ptr<QVImage> bannerImage;
    bool opened = true;
    bool bannerShown = false;
    int barTop = 0;
    int paintCount = 0;
    int weatherFrame = 0;
    int lastWeather = -1;
    int fadeStep = 0;
};
