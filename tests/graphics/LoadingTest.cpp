/*
 * Writes tiny bitmaps, PNG pictures and fonts, loads them through the graphics functions and
 * compares the pixels as rows of letters. The bitmap tests build their files byte by byte, so
 * header, padding and row order are all under the test's control. The tests that use the resource
 * folder write a file first and then load it by name, and the font test also draws into the frame
 * buffer. Damaged input must give an empty result or leave the screen blank.
 */
#include "Fixtures.h"
#include "core/QvUtils.h"
#include "core/SecretFile.h"
#include "platform/engine/render/Texture.h"

using namespace std::string_literals;

namespace {

// The caller passes rows already padded to four bytes and in file order, bottom row first. The
// fixed part is 2 + 8 + 16 + 4 + 24 = 54 bytes, and the palette follows it, so two colours of four
// bytes put the pixels at 62.
std::string bitmapFile(int width, int height, short depth, const std::string& rows, const std::string& colors = {}) {
    DMemoryWriter file;
    file.writeBytes("BM" + std::string(8, '\0'));
    for (const int field : {54 + static_cast<int>(colors.size()), 40, width, height}) file.writeInt(field);
    file.writeShort(1);
    file.writeShort(depth);
    file.writeBytes(std::string(24, '\0') + colors + rows);
    return file.bytes();
}

Rows rowsOf(const ImagePtr& image) {
    // An empty image gives no rows, so a failed load shows up as a mismatch rather than a null
    // dereference.
    Rows rows(image ? image->height : 0);
    for (int y = 0; y < std::ssize(rows); ++y) {
        for (int x = 0; x < image->width; ++x) rows[y] += letterOf(image->row(y)[x]);
    }
    return rows;
}

}  // namespace

TEST(Bitmap, DecodesEveryDepth) {
    // Each file stores blue first and red second, and each must decode with red on top, the one
    // with height -2 included. Underscores fill padding and unused bytes. Colours are stored blue,
    // green, red; the 16-bit pixels have their high byte first, 00 1F for blue and 7C 00 for red.
    const std::string files[] = {
        bitmapFile(1, 2, 24, "\xFF\0\0_\0\0\xFF_"s),
        bitmapFile(1, -2, 32, "\xFF\0\0_\0\0\xFF_"s),
        bitmapFile(1, 2, 16, "\0\x1F__\x7C\0__"s),
        bitmapFile(1, 2, 8, "\1___\0___"s, "\0\0\xFF_\xFF\0\0_"s),
    };
    for (const std::string& file : files) {
        EXPECT_EQ(rowsOf(QVImage::DecodeBMP32(file)), (Rows{"r", "b"}));
        EXPECT_FALSE(QVImage::DecodeBMP32(file)->hasAlpha());
        // Every row here takes four bytes, so the cut removes exactly the last one.
        EXPECT_FALSE(QVImage::DecodeBMP32(file.substr(0, file.size() - 4)));
    }
    // The bytes F9 00 FA are the colour FA00F9, which counts as the key and makes the picture
    // transparent.
    EXPECT_TRUE(QVImage::DecodeBMP32(bitmapFile(1, 1, 24, "\xF9\0\xFA_"s))->hasAlpha());
    // INT32_MIN has no positive counterpart in an int, so such a size has to be refused before any
    // arithmetic relies on it.
    EXPECT_FALSE(QVImage::DecodeBMP32(bitmapFile(INT32_MIN, INT32_MIN, 24, "")));
}

TEST_F(FrameBufferTest, PicturesLoadPlainAndPacked) {
    engine::Image source(2, 2);
    source.pixels = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 255, 0, 255};
    ASSERT_TRUE(source.savePng(write("source.png", "")));
    const std::string png = engine::FileUtils::readText("source.png").value();
    const std::string bitmap = bitmapFile(2, 2, 8, "\1\1__\0\1__"s, "\0\0\xFF_\xFF\0\0_"s);

    // The same expectations hold for both passes. The flag stays set after the loop, so the
    // texture checks below run against the packed file.
    for (const bool packed : {false, true}) {
        game.EncryptResource = packed;
        write("Game1/a.png", packed ? SecretFile().encryptData(png) : png);
        write("Game1/a.bmp", packed ? SecretFile().encryptData(bitmap) : bitmap);
        EXPECT_EQ(rowsOf(CreateImageByPNG("a", true)), (Rows{"r.", "bg"}));
        EXPECT_EQ(rowsOf(CreateImage("a")), (Rows{"rb", "bb"}));
        EXPECT_EQ(rowsOf(CreateShrinkImageFile("a.bmp", 2, false)), Rows{"r"});
        // The source strip starts at (0, 1) and is 2 by 1; stretched to 4 by 1, "bg" repeats each
        // pixel.
        EXPECT_EQ(rowsOf(QVImage::CreateShrinkImageByFileName("a.png", 0, 1, 2, 1, 4, 1)), Rows{"bbgg"});
        // 2 * 0.3 truncates to 0, and a picture without pixels is not made.
        EXPECT_FALSE(CreateShrinkImageFile("a.png", 0.3f, true));
        EXPECT_FALSE(CreateGlobalImage("a"));
    }
    const engine::Texture* texture = qv_utils::loadEncryptTexture("Game1/a.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    // The second request returns the same texture object, not another one.
    EXPECT_EQ(qv_utils::loadEncryptTexture("Game1/a.png"), texture);
    EXPECT_FALSE(qv_utils::loadEncryptTexture("source.png"));
}

// A smaller copy is read straight from the file, never decoding the whole: it must take the pixels that the whole
// picture would give, nearest first, and see a colour key or a clear pixel in rows that it leaves out.
TEST_F(FrameBufferTest, ShrunkPicturesTakeThePixelsOfTheWhole) {
    const Rows whole = {"rgbkw", "wkbgr", "bbbbb", "grgrg", "kwkwk", "rrrrm", "ggggg"};
    std::string bitmapRows;
    // Bitmap rows run from the bottom up. Five pixels of three bytes make 15, and one more byte
    // pads the row to 16.
    for (int y = std::ssize(whole) - 1; y >= 0; --y) {
        for (const char letter : whole[y])
            bitmapRows += {char(ink(letter).b), char(ink(letter).g), char(ink(letter).r)};
        bitmapRows += std::string(1, '_');
    }
    write("Game1/w.bmp", bitmapFile(5, 7, 24, bitmapRows));
    engine::Image source(5, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x) {
            // Only the PNG gets a clear pixel at the bottom left; the bitmap keeps its green
            // there.
            const Pixel pixel = y == 6 && x == 0 ? Pixel{} : ink(whole[y][x]);
            source.set(x, y, {pixel.r, pixel.g, pixel.b, pixel.a});
        }
    ASSERT_TRUE(source.savePng(write("Game1/w.png", "")));

    const auto expected = [&](int outWidth, int outHeight, bool clearCorner) {
        Rows rows(outHeight);
        for (int y = 0; y < outHeight; ++y)
            for (int x = 0; x < outWidth; ++x) {
                // Integer division picks the source pixel. For 2 by 3 out of 5 by 7 it takes
                // columns 0 and 2 of rows 0, 2 and 4, giving "rb", "bb", "kk".
                const int fromY = 7 * y / outHeight, fromX = 5 * x / outWidth;
                rows[y] += clearCorner && fromY == 6 && fromX == 0 ? '.' : whole[fromY][fromX];
            }
        return rows;
    };
    struct Case {
        int divisor;
        float scale;
    };
    // The last case gives the PNG an uneven step: 0.7 yields 3 by 4 pixels, from columns 0, 1, 3
    // and rows 0, 1, 3, 5.
    for (const Case shrink : {Case{1, 1.0f}, Case{2, 0.5f}, Case{3, 0.34f}, Case{4, 0.25f}, Case{1, 0.7f}}) {
        SCOPED_TRACE(shrink.divisor);
        const ImagePtr bitmap = CreateShrinkImageFile("w.bmp", shrink.divisor, false);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(rowsOf(bitmap), expected(5 / shrink.divisor, 7 / shrink.divisor, false));
        EXPECT_TRUE(bitmap->hasAlpha());  // the key is in the sixth row, which only the whole picture keeps
        EXPECT_TRUE(bitmap->isBMPType());

        const ImagePtr png = CreateShrinkImageFile("w.png", shrink.scale, true);
        const int side[] = {static_cast<int>(5 * shrink.scale), static_cast<int>(7 * shrink.scale)};
        ASSERT_TRUE(png);
        EXPECT_EQ(rowsOf(png), expected(side[0], side[1], true));
        EXPECT_TRUE(png->hasAlpha());  // from the clear corner, which only the whole picture keeps
        EXPECT_FALSE(png->isBMPType());
    }
    EXPECT_FALSE(CreateShrinkImageFile("missing.bmp", 2, false));
}

TEST_F(FrameBufferTest, MissingAndCutFontsAreHarmless) {
    EXPECT_EQ(GUI_GetPixelFont(kFontSlotCount), nullptr);
    // The fixture writes only the file for the 12 font, so this slot has no glyphs to measure.
    EXPECT_EQ(DBufferGraphics::getStringFontWidth("abc", kFont13), 0);

    const std::string file = tinyFontFile();
    for (std::size_t length = 0; length < file.size(); ++length) {
        DPixelFont font;
        EXPECT_FALSE(font.parse(file.substr(0, length)));
        graphics.setFont(&font);
        graphics.setColor_RGB(0xFFFFFF).drawString("中", 0, 0);
    }
    // One look after the loop covers every length, because nothing clears the buffer between them.
    // The glyph's first row begins with FF and would have coloured both pixels.
    EXPECT_EQ(take(2, 1), Rows{".."});

    // From the disk too, where a glyph's bitmap is read when it is first shown: the glyphs before the cut keep
    // theirs, and a file replaced after the font was read leaves the font as it read it.
    for (std::size_t length = 0; length < file.size(); ++length) {
        write("globalres/fonts/kq12.bin", file.substr(0, length));
        InitFont();
        graphics.setFont(GUI_GetPixelFont(kFont12));
        graphics.setColor_RGB(0xFFFFFF).drawString("中", 0, 0);
    }
    EXPECT_EQ(take(2, 1), Rows{".."});
    // The missing byte belongs to the last glyph, the nine-pixel one, so 'a' and 'i' are still
    // complete.
    write("globalres/fonts/kq12.bin", file.substr(0, file.size() - 1));
    InitFont();
    graphics.setFont(GUI_GetPixelFont(kFont12));
    graphics.setColor_RGB(0xFFFFFF).drawString("ai", 0, 0);
    EXPECT_EQ(take(4, 2), (Rows{"w.w.", ".ww."}));

    const std::string path = write("globalres/fonts/kq12.bin", file);
    InitFont();
    // Renaming puts a different file of equal length under the name, whereas writing in place
    // would alter the one already read. No glyph has been drawn since InitFont, so both bitmaps
    // are first needed after the swap.
    std::filesystem::rename(write("globalres/fonts/new.bin", std::string(file.size(), '\0')), path);
    graphics.setFont(GUI_GetPixelFont(kFont12));
    graphics.setColor_RGB(0xFFFFFF).drawString("ai", 0, 0);
    EXPECT_EQ(take(4, 2), (Rows{"w.w.", ".ww."}));
}
