#pragma once

#include "graphics/DPoint.h"
#include "graphics/controls/QVControl.h"

class QVImage;

/// A button of pictures that stay the caller's. It reports its release six ticks late, so that the press is seen.
/// Disabled without a picture for that, it hides itself.
class DImageButton : public QVControl {
public:
    /// Added to the id in its messages.
    enum Event { kPressed, kReleased };

    DImageButton(const DRect& area, int controlId, const QVImage* normal, const QVImage* press = nullptr,
                 const QVImage* disable = nullptr);
    /// As large as the normal picture.
    DImageButton(DPoint origin, int controlId, const QVImage* normal, const QVImage* press = nullptr,
                 const QVImage* disable = nullptr);

    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool pointerPressDragged(int x, int y) override;
    void onPaint(DBufferGraphics* graphics) override;
    void handleTimer() override;

    /// Null keeps the old picture.
    void setImage(const QVImage* normal, const QVImage* press, const QVImage* disable);
    void setPressImage(const QVImage* image) { pressImage = image; }
    void setDisableImage(const QVImage* image) { disableImage = image; }
    void setStatePress(bool down) { pressed = down; }
    bool isPressed() const { return pressed; }
    /// A tab stays pressed until `setStatePress(false)`.
    void setIsTabHostButton(bool tab) { tabHost = tab; }

private:
    bool pressed = false;
    bool tabHost = false;
    const QVImage* normalImage;
    const QVImage* pressImage;
    const QVImage* disableImage;
};
