#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DMemoryWriter.h"
#include "graphics/DBufferGraphics.h"
#include "support/ResourceFolder.h"

/// Small pictures are written as rows of letters.
using Rows = std::vector<std::string>;

inline constexpr std::pair<char, Pixel> kInks[] = {
    {'.', Pixel{}},
    {'k', Pixel::fromRgb(0x000000)},
    {'w', Pixel::fromRgb(0xFFFFFF)},
    {'r', Pixel::fromRgb(0xFF0000)},
    {'g', Pixel::fromRgb(0x00FF00)},
    {'b', Pixel::fromRgb(0x0000FF)},
    {'m', Pixel::fromRgb(0xFA00F9)},  // within the colour key's tolerance
    {'f', Pixel::fromRgb(0x563D2E)},  // the brown of frames
};

inline Pixel ink(char letter) {
    return std::ranges::find(kInks, letter, &std::pair<char, Pixel>::first)->second;
}

inline char letterOf(Pixel pixel) {
    const auto* found = std::ranges::find(kInks, pixel, &std::pair<char, Pixel>::second);
    return found == std::end(kInks) ? '?' : found->first;
}

inline ImagePtr picture(const Rows& rows) {
    auto image = std::make_unique<QVImage>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image->height; ++y) std::ranges::transform(rows[y], image->row(y), ink);
    image->computeBMPAlpha();
    return image;
}

/// Height 2, nominal width 3. 'a' is a diagonal, 'i' a bar, 'z' has no width and U+4E2D is nine pixels wide.
inline std::string tinyFontFile() {
    DMemoryWriter file;
    file.writeBytes(std::string(8, 't') + "tiny" + std::string(28, '\0'));
    for (const int field : {2, 3, 0, 4}) file.writeInt(field);
    for (const int field : {+'a', 2, +'i', 1, +'z', 0, 0x4E2D, 9}) file.writeShort(static_cast<short>(field));
    for (const int byte : {0x80, 0x40, 0x80, 0x80, 0xFF, 0x80, 0x00, 0x80}) file.writeChar(static_cast<char>(byte));
    return file.bytes();
}

/// A blank frame buffer of the design size, with the tiny font in its first slot.
class FrameBufferTest : public testing::Test, public support::ResourceFolder {
protected:
    FrameBufferTest() {
        write("globalres/fonts/kq12.bin", tinyFontFile());
        InitFont();
        graphics.resetClip();
    }

    /// Takes the top-left corner of the screen and clears the buffer.
    Rows take(int width, int height) {
        Rows rows(height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) rows[y] += letterOf(graphics.getPixel(x, y));
        }
        graphics.resetBuffer();
        return rows;
    }

    DBufferGraphics graphics{900, 400};
};
