#pragma once

#include <memory>

#include "app/ScreenId.h"

class DBufferGraphics;
class Screen;
class StatConfig;

/// The stack of hand-drawn screens, and the router of their input.
class Chess {
public:
    static Chess* getInstance();

    /// Null until the frame buffer is made.
    DBufferGraphics* getGraphics() const;

    void appendScreen(std::unique_ptr<Screen> screen);
    /// The first from the bottom of the stack, or null.
    Screen* getScreenByID(ScreenId id) const;

    /// Cleared when the game's data turns out to be unsound, which halts play.
    bool isDataValid = true;

    StatConfig* getStatConfig();
};
