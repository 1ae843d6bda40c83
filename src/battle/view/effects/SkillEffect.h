#pragma once

#include <array>

class DBufferGraphics;
class QVImage;

/// One step of a strategy animation.
struct SkillFrame {
    int frame = 0;  ///< row of the strip; -1 ends the animation
    int dx = 0, dy = 0;
    int trans = 0;  ///< up to 0 plain, 1 to 9 tenths of the background, from 10 the lighten blend
};

/// A strategy animation from the skill animation table.
class SkillEffect {
public:
    /// At a cell of the map or, with `onScreen`, at a pixel of the screen.
    SkillEffect(int row, int atX, int atY, int onScreen);

    /// Draws and advances. The paint after the last step draws nothing and leaves the effect finished.
    void paint(DBufferGraphics* graphics);
    bool isFinished() const { return finished; }

    /// Effects that overlap sound once. The battle screen clears it when its last effect has ended.
    static inline bool sound_playing = false;

private:
    void initSkillFrame();

    int act, x, y, screenMode;
    int paintCount = 0;
    bool finished = false;
    std::array<SkillFrame, 40> frames;
};
