/*
 * Checks which rows of a tall sheet a clipping window shows, by mapping the window's edges back
 * into sheet pixels. Frames are squares stacked downwards, as wide as the sheet; the one in the
 * middle of the shown rows is taken as the frame meant. Only rows with an opaque pixel can fail
 * the check.
 */
#include "support/UnitWindows.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/QVImage.h"

namespace support {

void expectOneWholeFrame(ui::Object* window) {
    const std::string& name = window->getName();
    auto* loader = ui::require<ui::Loader>(window, "n0");
    const ImagePtr sheet = CreateImageFile(loader->getURL());
    ASSERT_NE(sheet, nullptr) << name << ": " << loader->getURL();
    const int frameSize = sheet->getWidth();
    const widgets::Picture& picture = loader->getPicture();
    const engine::Rect fitted = picture.fittedInto({{}, loader->getContentSize()});
    // A pixel of the sheet, in the window's units.
    const float pixel = loader->getScaleX() * fitted.size.width / picture.size().width;
    // Undoes the loader's position, then the picture's offset inside it. With pixel 0.5, the
    // loader at -100 and no offset, a window 50 high maps to rows 200 to 300, which is frame 2 of
    // a sheet 100 wide.
    const auto sheetAt = [&](float windowAt, float loaderAt, float fittedAt) {
        return (windowAt - loaderAt) / pixel - fittedAt * loader->getScaleX() / pixel;
    };
    const float top = sheetAt(0, loader->getPosition().y, fitted.origin.y);
    const float bottom = sheetAt(window->getHeight(), loader->getPosition().y, fitted.origin.y);
    EXPECT_LE(sheetAt(0, loader->getPosition().x, fitted.origin.x), 0.5f) << name << ": the frame's left is cut off";
    EXPECT_GE(sheetAt(window->getWidth(), loader->getPosition().x, fitted.origin.x), frameSize - 0.5f)
        << name << ": the frame's right is cut off";

    const auto opaque = [&](int row) {
        const Pixel* line = sheet->row(row);
        return std::any_of(line, line + sheet->getWidth(), [](const Pixel& p) { return p.a != 0; });
    };
    // Rounding inwards drops rows shown only in part, and the clamps keep sheet->row within the
    // sheet.
    const int shownFrom = std::max(0, static_cast<int>(std::ceil(top)));
    const int shownTo = std::min(sheet->getHeight(), static_cast<int>(std::floor(bottom)));
    const int frame = (shownFrom + shownTo) / 2 / frameSize;
    std::vector<int> cutOff, ofAnotherFrame;
    for (int row = frame * frameSize; row < (frame + 1) * frameSize; ++row)
        if (opaque(row) && (row + 1 <= top || row >= bottom)) cutOff.push_back(row);
    for (int row = shownFrom; row < shownTo; ++row)
        if (row / frameSize != frame && opaque(row)) ofAnotherFrame.push_back(row);
    EXPECT_THAT(cutOff, testing::IsEmpty()) << name << ": rows of frame " << frame << " cut off";
    EXPECT_THAT(ofAnotherFrame, testing::IsEmpty()) << name << ": rows of another frame than " << frame;
}

}  // namespace support
