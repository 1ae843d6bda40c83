#pragma once

#include <cstdint>
#include <string>

#include "graphics/QVImage.h"
#include "graphics/controls/QVControl.h"

class HistoryActor;

/// What the panels about one general share: its bars and its name. Any press sends the id, and goes on to others.
class GeneralPanel : public QVControl {
public:
    bool pointerPressed(int x, int y) override;
    bool RpointerPressed(int x, int y) override { return pointerPressed(x, y); }

protected:
    static constexpr int kBarX = 45, kBarHeight = 8, kWordGap = 6;

    GeneralPanel(HistoryActor* general, int controlId, int width, int height);

    void loadBitmapBars();
    /// Beside the general's cell, towards the middle of the screen.
    void placeBesideGeneral();

    // Positions count from the panel's corner.
    void drawImage(DBufferGraphics* graphics, const ImagePtr& image, int x, int y) const;
    /// Gives where it ends.
    int drawText(DBufferGraphics* graphics, const std::string& text, int x, int y) const;
    /// Moves to the right when it would run into the text that ends at `after`.
    void drawTextEndingAt(DBufferGraphics* graphics, const std::string& text, int x, int y, int after = 0) const;
    void drawOutlined(DBufferGraphics* graphics, const std::string& text, int x, int y) const;
    /// A black ground of `width`, filled in proportion. Gives the length filled.
    int drawBar(DBufferGraphics* graphics, const ImagePtr& segment, int y, int width, int64_t value,
                int64_t maximum) const;
    void drawSegments(DBufferGraphics* graphics, const ImagePtr& segment, int x, int y, int length) const;
    static int barLength(int width, int64_t value, int64_t maximum);
    /// White, outlined in black.
    static void useFigureFont(DBufferGraphics* graphics);
    /// Outlined in the colour of its side. Gives where it ends, and leaves the figure font in use.
    int drawName(DBufferGraphics* graphics) const;
    /// How far the HP text starts to the left because its figures are long.
    int hpTextShift() const;
    std::string jobName() const;

    HistoryActor* actor;
    ImagePtr hpIcon, mpIcon, hpSegment, mpSegment;
};
