#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "graphics/QVImage.h"
#include "graphics/controls/QVControl.h"

/// A speaker's face and numbered answers, which appear one by one before any can be chosen.
class ChoiceBox : public QVControl {
public:
    /// Added to the id in its message.
    static constexpr int kChosen = 1;

    /// One answer to a line of the text.
    ChoiceBox(int actorId, std::string_view text, int controlId);

    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool pointerPressDragged(int x, int y) override;
    /// A number key chooses the answer of that number, once the answers can be chosen.
    void onPressed(int key) override;
    void onPaint(DBufferGraphics* graphics) override;

    void GeneratePageList(std::string_view text);
    int size() const { return static_cast<int>(choices.size()); }
    bool isReady() const { return ready; }
    /// Where a tap chooses the answer; known once the answers are being painted.
    DRect getRowRect(int row) const;

    /// The highlighted answer, or -1.
    int selected = -1;

protected:
    virtual int textHeight() const { return 16; }
    virtual void paintAnswers(DBufferGraphics* graphics, int shownRows);

    std::vector<std::string> choices;
    /// Between the answers, and above the first.
    int gap = 0;

private:
    void paintFace(DBufferGraphics* graphics) const;
    int rowPitch() const { return gap + textHeight(); }
    int rowTop(int row) const;
    int rowAt(int x, int y) const;

    const QVImage* face;
    ImagePtr headBackground;
    ImagePtr background;
    ImagePtr talkBackground;
    ImagePtr highlight;
    bool ready = false;
};
