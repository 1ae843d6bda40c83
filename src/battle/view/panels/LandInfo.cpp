/*
 * Shows a cell's terrain in a small box: its picture, name, coordinates, an icon per school of
 * strategy and a note on healing or passage. The picture is taken from the frame buffer at the
 * first paint and kept for the later ones. Painting also serves as the clock, since the count of
 * paints decides when the box sends its id.
 */
#include "battle/view/panels/LandInfo.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/view/MapView.h"
#include "data/ChessData.h"
#include "graphics/DBufferGraphics.h"
#include "state/History.h"

namespace {

constexpr int kWidth = 144, kHeight = 96, kShowPaints = 501, kBelowTitle = 34;

/// The icon of each school of strategy, among `History::skill_min_images`.
constexpr int kSchoolIcons[] = {0, 1, 3, 2};

/// Lands that heal who stands on them: from the keep to the village, and the camp; not the house between.
constexpr int kFirstHealingLand = 18, kLastHealingLand = 22, kCamp = 24;

bool heals(int land) {
    return (land >= kFirstHealingLand && land <= kLastHealingLand) || land == kCamp;
}

}  // namespace

LandInfo::LandInfo(int cellX, int cellY, int messageId)
    : cell(cellX, cellY), frameImage(CreateGlobalImageFile("Mark/img_ditu.png")) {
    const DPoint corner = mapview::panelCorner(cell, kWidth);
    id = messageId;
    // The title's labels would show through a box at the very top.
    rect = {corner.x, std::max(corner.y, kBelowTitle), kWidth, kHeight};
}

bool LandInfo::RpointerPressed(int, int) {
    playSound(mapview::kCancelSound);
    sendMessage(id);
    return false;
}

// Copies what is on the screen at that moment, including whatever stands on the cell, and makes
// each pixel opaque.
void LandInfo::captureCell(const DBufferGraphics& graphics) {
    const DPoint at = mapview::toScreen(cell);
    cellImage = std::make_unique<QVImage>(kCellSize, kCellSize);
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
            const Pixel seen = graphics.getPixel(at.x + x, at.y + y);
            cellImage->row(y)[x] = Pixel::opaque(seen.r, seen.g, seen.b);
        }
    }
}

void LandInfo::onPaint(DBufferGraphics* graphics) {
    constexpr int kNoteBlue = 0x00ccff;
    // Has to run before the frame is drawn, or the box could end up in its own picture.
    if (!cellImage) captureCell(*graphics);
    graphics->drawImage(frameImage.get(), rect.x - 12, rect.y - 6, kDrawOpaque);
    graphics->drawImage(cellImage.get(), rect.x + 10, rect.y + 10, kDrawOpaque);

    // The result is dereferenced at once, so the cell must be one that has terrain.
    const LandformAttr& land = *history->getLandAttr(cell.x, cell.y);
    graphics->setFont(kFont16);
    graphics->setColor_RGB(mapview::kWhite);
    // A long name starts further left, to stay inside the frame.
    graphics->drawString(land.name, rect.x + std::clamp(kWidth - graphics->getStringWidth(land.name), 62, 85),
                         rect.y + 6);
    graphics->drawString(fmt::format("({},{})", cell.x, cell.y), rect.x + 75, rect.y + 26);

    // An icon is darkened where the table holds 0 for this school and land. School 2 takes image 3
    // and stands at 20 + 30 * 2 = 80.
    for (int school = 0; school < std::ssize(kSchoolIcons); ++school) {
        graphics->drawImage(history->skill_min_images[kSchoolIcons[school]], rect.x + 20 + 30 * school, rect.y + 65,
                            kDrawNormal | (qvData->skillLandInfo[school][land.mapid] ? 0 : kDrawDark));
    }
    graphics->setColor_RGB(kNoteBlue);
    // Healing is tested first, so a land that both heals and bars the way shows only the healing
    // note.
    if (heals(land.mapid))
        graphics->drawString(LL("keyihuifu"), rect.x + 75, rect.y + 46);
    else if (History::walkCost(0, land.mapid) == kImpassable)
        graphics->drawString(LL("bukeyidong"), rect.x + 75, rect.y + 46);
    graphics->resetFont();

    // The count is compared before it grows: the first 501 paints see 0 to 500, and the 502nd
    // sends the id. Every further paint sends it again.
    if (paints++ >= kShowPaints) sendMessage(id);
}
