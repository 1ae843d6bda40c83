#pragma once

#include <string>

#include "graphics/QVImage.h"
#include "graphics/controls/QVControl.h"
#include "platform/engine/base/Ref.h"

namespace engine {
class Label;
}

/// 1 while a story scene's menu shows, which takes the title's place.
inline int isMenuShow = 0;

/// The title box at the top of a battle or a story scene. Its texts are engine labels above the frame buffer.
class SceneName : public QVControl {
public:
    SceneName();
    ~SceneName() override;

    void onPaint(DBufferGraphics* graphics) override;
    /// Shows or hides the box with its texts. The texts float above the frame buffer, so a paint that is skipped or
    /// covered by another screen would leave them standing.
    void setShown(bool shown);

    /// The box's height on the screen, in its pixels.
    int boxHeight() const;

    int offsetX = 0;     ///< how far the box has slid out to the left
    int roundTextX = 0;  ///< how far it can slide; 0 before the first round
    int boxWidth = 0;

private:
    void hideTexts();
    void paintStoryTitle(DBufferGraphics* graphics);
    void paintBattleTitle(DBufferGraphics* graphics);

    ImagePtr boxImage, restrictionImage;
    std::string roundWord;
    engine::Ref<engine::Label> titleLabel, roundLabel, roundNumberLabel;
};
