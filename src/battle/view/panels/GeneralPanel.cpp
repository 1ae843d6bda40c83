/*
 * Gives the panels about one general their common drawing: proportional bars tiled from small
 * images, outlined texts and the name in its side's colour. Drawing positions are relative to
 * `rect`, so moving the panel moves all its content. A derived panel sets its size through the
 * constructor, loads the bar images with `loadBitmapBars` before drawing with them, and can then
 * call `placeBesideGeneral`.
 */
#include "battle/view/panels/GeneralPanel.h"

#include "battle/ai/Field.h"
#include "battle/view/MapView.h"
#include "core/Arithmetic.h"
#include "graphics/DBufferGraphics.h"

namespace {

constexpr int kSegmentWidth = 8;
constexpr int kNameX = 10, kNameY = 5;

int outlineOf(Side side) {
    switch (side) {
        case Side::Own: return 0xff0000;
        case Side::Friend: return 0xbd5100;
        case Side::Enemy: return 0x0000ff;
        default: return mapview::kBlack;
    }
}

}  // namespace

GeneralPanel::GeneralPanel(HistoryActor* general, int controlId, int width, int height)
    : QVControl({0, 0, width, height}, controlId), actor(general), mpIcon(CreateGlobalImageFile("Mark/8.png")) {}

void GeneralPanel::loadBitmapBars() {
    hpIcon = CreateGlobalImage("Mark/7");
    hpSegment = CreateGlobalImage("Mark/3");
    mpSegment = CreateGlobalImage("Mark/2");
}

bool GeneralPanel::pointerPressed(int, int) {
    sendMessage(id);
    return false;
}

// Uses the panel's width to find the corner, so the width must be final by now.
void GeneralPanel::placeBesideGeneral() {
    const DPoint corner = mapview::panelCorner(field::cellOf(actor), rect.width);
    rect.x = corner.x;
    rect.y = corner.y;
}

void GeneralPanel::drawImage(DBufferGraphics* graphics, const ImagePtr& image, int x, int y) const {
    graphics->drawImage(image.get(), rect.x + x, rect.y + y);
}

int GeneralPanel::drawText(DBufferGraphics* graphics, const std::string& text, int x, int y) const {
    graphics->drawString(text, rect.x + x, rect.y + y);
    return x + graphics->getStringWidth(text);
}

// Normally the text ends at `x`: 40 wide and ending at 200, it starts at 160. If the text before
// it ends at 170, it starts at 176 instead.
void GeneralPanel::drawTextEndingAt(DBufferGraphics* graphics, const std::string& text, int x, int y, int after) const {
    drawText(graphics, text, std::max(x - graphics->getStringWidth(text), after + kWordGap), y);
}

void GeneralPanel::drawOutlined(DBufferGraphics* graphics, const std::string& text, int x, int y) const {
    graphics->drawString_frame(text, rect.x + x, rect.y + y);
}

int GeneralPanel::drawBar(DBufferGraphics* graphics, const ImagePtr& segment, int y, int width, int64_t value,
                          int64_t maximum) const {
    graphics->setColor_RGB(mapview::kBlack).fillRect(rect.x + kBarX, rect.y + y, width, kBarHeight);
    const int length = barLength(width, value, maximum);
    drawSegments(graphics, segment, kBarX, y, length);
    return length;
}

// The limit is the screen's width, not the bar's, so a value above the maximum gives a length
// beyond the bar: 150 of 100 over 168 pixels is 252. The clamp also keeps the cast to `int` in
// range.
int GeneralPanel::barLength(int width, int64_t value, int64_t maximum) {
    return static_cast<int>(std::clamp<int64_t>(divideOrZero(value * width, maximum), 0, mapview::screen().width));
}

// The last piece is cut to fit: a length of 20 is drawn as 8, 8 and 4. A length of 0 draws
// nothing.
void GeneralPanel::drawSegments(DBufferGraphics* graphics, const ImagePtr& segment, int x, int y, int length) const {
    for (int drawn = 0; drawn < length; drawn += kSegmentWidth) {
        graphics->drawRegion(segment.get(), 0, 0, std::min(kSegmentWidth, length - drawn), kBarHeight, kDrawOpaque,
                             rect.x + x + drawn, rect.y + y);
    }
}

void GeneralPanel::useFigureFont(DBufferGraphics* graphics) {
    graphics->setFont(kFont16);
    graphics->setColor_RGB(mapview::kWhite).setBgColor_RGB(mapview::kBlack);
}

int GeneralPanel::drawName(DBufferGraphics* graphics) const {
    const std::string name =
        actor->customName.empty() ? std::string(qvData->dicHero[actor->actorId].getActorName()) : actor->customName;
    useFigureFont(graphics);
    graphics->setBgColor_RGB(outlineOf(actor->side));
    drawOutlined(graphics, name, kNameX, kNameY);
    // The outline colour is shared state; left as it was, it would tint the outlines of the texts
    // that follow.
    graphics->setBgColor_RGB(mapview::kBlack);
    return kNameX + graphics->getStringWidth(name);
}

// Only maximums of seven or eight digits shift the text; 999,999 and 100,000,000 both give 0.
int GeneralPanel::hpTextShift() const {
    const int64_t maximum = actor->getTotalHP();
    return maximum >= 1'000'000 && maximum < 100'000'000 ? 7 : 0;
}

std::string GeneralPanel::jobName() const {
    return actor->customJobName.empty() ? qvData->dicJob[actor->jobId].name : actor->customJobName;
}
