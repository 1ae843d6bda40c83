#pragma once

#include <array>

#include "app/Screen.h"
#include "graphics/QVImage.h"

/// Closes the story: a title picture, in some editions the credits, the record of every general, and back to the title.
class EndingScreen : public Screen {
public:
    EndingScreen();

    void onPaint(DBufferGraphics* graphics) override;
    void handleTimer() override;

private:
    void paintRecord(DBufferGraphics* graphics) const;

    const QVImage* faceImage = nullptr;
    ImagePtr recordBackImage = CreateGlobalImage("ending1");
    ImagePtr titleImage = CreateGlobalImage("ending2");
    std::array<ImagePtr, 4> creditImages;
    bool creditsDone = true;
    int tick = 0;
    int generalIndex = 0;  ///< in the army
};
