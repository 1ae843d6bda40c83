#pragma once

#include <string>

#include "graphics/controls/QVControl.h"

class QVImage;

/// A push button with a caption, a bevelled frame and pictures that stay the caller's.
class Button : public QVControl {
public:
    /// Added to the id in its messages.
    enum Event { kPressed, kReleased };
    enum class Slide { Start, Waiting, Out, Back, Stopped };
    static constexpr int kDefaultTextColor = -1;

    Button(const DRect& area, std::string text, int controlId, const QVImage* normal = nullptr,
           const QVImage* right = nullptr);

    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool pointerPressDragged(int x, int y) override;
    void onPaint(DBufferGraphics* graphics) override;

    void setCaption(std::string text) { caption = std::move(text); }
    const std::string& getCaption() const { return caption; }
    void SetNormalImage(const QVImage* image) { normalImage = image; }
    void setPressImage(const QVImage* image) { pressImage = image; }
    void setLeftDisableImage(const QVImage* image) { leftDisableImage = image; }
    void setDrawButtonRect(bool draw) { drawFrame = draw; }
    void setTextColor(int rgb) { textColor = rgb; }

    /// One tick of waiting five seconds and then sliding to `outTarget`, or with `slideBack` to `backTarget`.
    void UpdateBtnState(int outTarget, int backTarget);

    bool pressed = false;
    Slide slideState = Slide::Start;
    int slideCounter = -1;
    int slideStep = 1;
    bool slideBack = false;
    bool vertical = false;

private:
    void paintImages(DBufferGraphics* graphics) const;
    void paintFrame(DBufferGraphics* graphics) const;
    void paintCaption(DBufferGraphics* graphics) const;

    std::string caption;
    const QVImage* normalImage;
    const QVImage* rightImage;
    const QVImage* leftDisableImage = nullptr;
    const QVImage* pressImage = nullptr;
    bool drawFrame = true;
    int textColor = kDefaultTextColor;
};
