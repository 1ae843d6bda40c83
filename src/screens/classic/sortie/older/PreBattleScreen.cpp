/*
 * Shows a shrunken battle map in a frame, with a numbered tile on each deployment cell. `open`
 * loads the map first and adds the screen only if that worked, so the constructor can size
 * everything by the picture. The screen closes by the cross in the frame's corner or by the back
 * key.
 */
#include "screens/classic/sortie/older/PreBattleScreen.h"

#include <algorithm>

#include "app/Chess.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/GameKey.h"

namespace {

constexpr int kShrink = 6;
// A map cell of 48 pixels becomes 8. The shrink factor has to divide 48 exactly, or the numbers
// would drift away from their cells: 48 / 5 gives 9, not 9.6.
constexpr int kCell = 48 / kShrink;
constexpr int kMarginX = 35, kMarginY = 20;
constexpr int kCornerWidth = 40, kCornerHeight = 38;
constexpr int kCloseId = 0, kCloseSize = 35;

}  // namespace

bool PreBattleScreen::open(const DeploymentPreview& preview) {
    ImagePtr map = CreateShrinkImageFile("img/" + preview.mapFile, kShrink, modConst->IS_SUPPORT_JPG != 0);
    if (!map) return false;
    Chess::getInstance()->appendScreen(std::make_unique<PreBattleScreen>(std::move(map), preview.cells));
    return true;
}

PreBattleScreen::PreBattleScreen(ImagePtr map, std::vector<DPoint> places)
    : DialogScreen(ScreenId::PreBattle), thumbnail(std::move(map)), cells(std::move(places)) {
    // A map 120 pixels wide makes the dialog 190 wide. The size has to be known before `center()`,
    // and the close button's place is worked out from the centred `rect`.
    rect.width = thumbnail->width + 2 * kMarginX;
    rect.height = thumbnail->height + 2 * kMarginY;
    center();
    drawBackground = false;
    // The cross is part of the frame's corner.
    const DRect closeArea(rect.x + thumbnail->width + kMarginX, std::max(rect.y, 0), kCloseSize, kCloseSize);
    appendActiveControl(std::make_unique<DImageButton>(closeArea, kCloseId, nullptr));
}

void PreBattleScreen::onPaint(DBufferGraphics* g) {
    DialogScreen::onPaint(g);
    if (frame) paintFrame(g);
    const DPoint origin(rect.x + kMarginX, rect.y + kMarginY);
    g->drawImage(thumbnail.get(), origin.x, origin.y);
    // Tile i lies i * 8 pixels down the strip, so the third number starts at 16. A cell at (3, 2)
    // is drawn 24 right and 16 down from the map's corner.
    for (int i = 0; i < std::ssize(cells); ++i)
        g->drawRegion(numberTiles.get(), 0, i * kCell, kCell, kCell, kDrawNormal, origin.x + cells[i].x * kCell,
                      origin.y + cells[i].y * kCell);
}

// Copies the four corners and tiles the edges between them. The middle is left empty, since the
// map drawn next covers it: its margins of 35 and 20 are smaller than the corners of 40 and 38.
void PreBattleScreen::paintFrame(DBufferGraphics* g) const {
    const int innerWidth = rect.width - 2 * kCornerWidth, innerHeight = rect.height - 2 * kCornerHeight;
    const std::pair<int, int> columns[] = {{0, rect.x},
                                           {frame->width - kCornerWidth, rect.x + kCornerWidth + innerWidth}};
    const std::pair<int, int> rows[] = {{0, rect.y},
                                        {frame->height - kCornerHeight, rect.y + kCornerHeight + innerHeight}};
    for (const auto& [sourceY, y] : rows) {
        for (const auto& [sourceX, x] : columns)
            g->drawRegion(frame.get(), sourceX, sourceY, kCornerWidth, kCornerHeight, kDrawNormal, x, y);
        g->drawTileImage(frame.get(), kCornerWidth, sourceY, innerWidth, kCornerHeight, rect.x + kCornerWidth, y,
                         innerWidth, kCornerHeight);
    }
    for (const auto& [sourceX, x] : columns)
        g->drawTileImage(frame.get(), sourceX, kCornerHeight, kCornerWidth, innerHeight, x, rect.y + kCornerHeight,
                         kCornerWidth, innerHeight);
}

void PreBattleScreen::onMessage(Message* message) {
    if (message->type == kCloseId + DImageButton::kReleased) removeScreen(this, true);
}

// Only the back key is reported as handled.
bool PreBattleScreen::onKeyPressed(int key) {
    if (key == kKeyBack) removeScreen(this, true);
    return key == kKeyBack;
}
