/*
 * Draws small pictures, fills and texts into the frame buffer and compares the result pixel by
 * pixel. Most tests build pictures from rows of letters and read the top left corner back with
 * `take` in the same letters: a dot is an empty pixel, `m` the key colour that normal drawing
 * leaves out, and a question mark a colour without a letter. `take` also leaves the buffer empty,
 * so the next drawing in a test starts afresh. Blended colours are compared as exact numbers,
 * because integer division cuts each term.
 */
#include "Fixtures.h"
#include "graphics/Boxes.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/render/Texture.h"

TEST_F(FrameBufferTest, PointsAndLinesIncludeTheClipEdge) {
    // The clip of 4 by 2 lets columns 0 to 4 and rows 0 to 2 through. The first line is not merely
    // cut there: its end is moved to (4, 2), which makes it steeper; on its old slope it would
    // still be in row 0 at column 4. The second line lies wholly outside and must not be moved
    // onto column 4.
    graphics.setColor_RGB(0xFF0000).setClip(0, 0, 4, 2);
    graphics.drawLine(0, 0, 20, 2);
    graphics.drawLine(6, 0, 6, 2);
    EXPECT_EQ(take(6, 3), (Rows{"r.....", ".rr...", "...rr."}));

    graphics.resetClip();
    // Column 900 is one past the last. In a buffer stored row by row that would be the first pixel
    // of row 1, hence the look at two rows.
    graphics.drawPoint(900, 0);
    EXPECT_EQ(take(1, 2), (Rows{".", "."}));
}

TEST_F(FrameBufferTest, FillsKeepToTheScreenAndNotTheClip) {
    // The clip of one pixel has no effect on the fills below, which are cut at the edges of the
    // screen alone.
    graphics.setClip(0, 0, 1, 1);
    graphics.setColor_RGB(0xFFFFFF).fillRect(-2, -1, 6, 3);
    // This fill colours every other pixel in a chequered pattern and leaves those between as they
    // were.
    graphics.fillTransRect_Red(1, 0, 3, 2);
    // Of the five columns only 899 exists; the other four must not run on into row 3.
    graphics.fillRect(899, 2, 5, 1);
    EXPECT_EQ(take(5, 4), (Rows{"wrwr.", "wwrw.", ".....", "....."}));
}

TEST_F(FrameBufferTest, TranslucentFills) {
    using G = DBufferGraphics;
    // The results show the arithmetic on 200, 101, 51. Black halves and truncates: 100, 50, 25.
    // Grey keeps seven eighths of every channel, alpha included: 255 * 7 / 8 = 223. White adds 128
    // to the half: 100 + 128 = 228.
    const std::pair<void (G::*)(int, int, int, int), Pixel> fills[] = {
        {&G::fillTransRect_Black, {100, 50, 25, 255}},   {&G::fillTransRect_Grey, {175, 88, 44, 223}},
        {&G::fillTransRect_White, {228, 178, 153, 255}}, {&G::fillTransRect_TintGreen, {0, 50, 0, 0}},
        {&G::fillTransRect_TintBlue, {100, 0, 0, 255}},  {&G::fillTransRect_TintRed, {127, 0, 0, 255}},
    };
    for (const auto& [fill, expected] : fills) {
        // The fills work on the colour already there, so it is laid anew for each of them.
        graphics.setColor_R_G_B(200, 101, 51).fillRect(0, 0, 1, 1);
        (graphics.*fill)(0, 0, 1, 1);
        EXPECT_EQ(graphics.getPixel(0, 0), expected);
    }

    graphics.setColor_RGB(0xFFFFFF).fillRect(0, 0, 6, 1);
    // The two spared boxes include their far edges: the one at 1 with width 1 spares columns 1 and
    // 2, and the one at 4 with width 0 still spares column 4. Columns 0, 3 and 5 are darkened.
    graphics.fillTransRectButRect_Black(0, 0, 6, 1, 1, 0, 1, 0, 4, 0, 0, 0);
    EXPECT_EQ(take(6, 1), Rows{"?ww?w?"});
}

TEST_F(FrameBufferTest, RegionsAreKeyedMirroredAndClippedToTheImage) {
    const ImagePtr image = picture({"rgmb"});
    // A region that reaches past the picture is mirrored in two ways. Without the mask flag it is
    // cut to the picture first, so 9 columns from -1 give the one missing column on the left and
    // then `b.gr`. With the flag the whole width asked for is mirrored, so 6 columns from 0 begin
    // with the two that the picture lacks. The last case shows that the key colour is recognised
    // before whitening: `m` stays out and does not turn white.
    const struct {
        int sx, w, mode, dx;
        const char* expected;
    } cases[] = {
        {0, 4, kDrawOpaque, 0, "rgmb.."},
        {0, 4, kDrawNormal, 0, "rg.b.."},
        {0, 4, kDrawMirror, 0, "b.gr.."},
        {0, 4, kDrawMirror, -1, ".gr..."},
        {2, 2, kDrawMirror, 0, "gr...."},
        {-1, 9, kDrawNormal, 0, ".rg.b."},
        {-1, 9, kDrawMirror, 0, ".b.gr."},
        {0, 2, kDrawMirror | kDrawMasked, 0, "gr...."},
        {0, 4, kDrawMirror | kDrawMasked, -1, ".gr..."},
        {0, 6, kDrawMirror | kDrawMasked, 0, "..b.gr"},
        {1, 9, kDrawNormal | drawWhiten(9), 0, "w.w..."},
    };
    for (const auto& c : cases) {
        // The source begins one row above the picture and is drawn at -1, so the picture's single
        // row lands on row 0.
        graphics.drawRegion(image.get(), c.sx, -1, c.w, 5, c.mode, c.dx, -1);
        EXPECT_EQ(take(6, 2), (Rows{c.expected, "......"})) << c.sx << ' ' << c.mode;
    }
}

TEST_F(FrameBufferTest, TilesAreCutAtTheFarEdges) {
    // Tiles of 2 by 2 fill an area of 3 by 3, so the second column and the second row of tiles are
    // cut to one pixel.
    graphics.drawTileImage(picture({"rg", "bw"}).get(), 0, 0, 2, 2, 0, 0, 3, 3);
    EXPECT_EQ(take(4, 4), (Rows{"rgr.", "bwb.", "rgr.", "...."}));
}

TEST_F(FrameBufferTest, RepeatedImagesComeOutAsDrawnOneByOne) {
    // Keyed and translucent pictures over a background, whole and cut by the clip on both sides, a long run of one
    // translucent colour, copies of a wider picture whose first row is one translucent colour, and mirrored copies.
    const ImagePtr keyed = picture({"rm", "gb"});
    ImagePtr translucent = picture({"rb", "gw"});
    // The translucent pixel is written by hand, and computeBMPAlpha runs after it so that it takes
    // the new alpha into account.
    translucent->row(0)[1] = Pixel{0, 0, 200, 100};
    translucent->computeBMPAlpha();
    ImagePtr tint = picture({"b"});
    tint->row(0)[0] = Pixel{200, 0, 0, 90};
    tint->computeBMPAlpha();
    ImagePtr fog = picture({"bbb", "rgb"});
    for (int x = 0; x < 3; ++x) fog->row(0)[x] = Pixel{10, 20, 30, 140};
    fog->computeBMPAlpha();
    const struct {
        const QVImage* image;
        int times, step, x, mode;
    } cases[] = {
        {keyed.get(), 6, 2, 0, kDrawOpaque},       {keyed.get(), 6, 2, -3, kDrawNormal},
        {translucent.get(), 7, 2, 1, kDrawOpaque}, {translucent.get(), 7, 2, -1, kDrawNormal},
        {tint.get(), 14, 1, -1, kDrawNormal},      {keyed.get(), 3, 2, 0, kDrawMirror},
        {fog.get(), 5, 3, -2, kDrawNormal},
    };
    // Fills pay no heed to the clip, so all 16 columns get the background, and the comparison also
    // shows that neither way of drawing leaves anything beyond the clip.
    const auto background = [&] { graphics.setColor_R_G_B(30, 60, 90).fillRect(0, 0, 16, 2); };
    for (const auto& c : cases) {
        background();
        graphics.setClip(0, 0, 11, 2);
        for (int i = 0; i < c.times; ++i) graphics.drawImage(c.image, c.x + i * c.step, 0, c.mode);
        // The separate copies are the reference. Their pixels are kept before the buffer is reset,
        // and the repeated drawing then starts from the same background under the same clip.
        std::vector<Pixel> oneByOne;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 16; ++x) oneByOne.push_back(graphics.getPixel(x, y));
        graphics.resetBuffer();

        background();
        graphics.drawImageRepeated(c.image, c.times, c.step, c.x, 0, c.mode);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 16; ++x) EXPECT_EQ(graphics.getPixel(x, y), oneByOne[y * 16 + x]) << c.x << ' ' << x;
        graphics.resetBuffer();
        graphics.resetClip();
    }
}

TEST_F(FrameBufferTest, AlphaIsTruncatedTermByTerm) {
    engine::Image source(1, 1);
    // Red shows the truncation: 101 * 128 / 255 gives 50 and 255 * 127 / 255 gives 127, 177
    // together, where rounding would give 178.
    source.pixels = {101, 0, 255, 128};
    graphics.setColor_RGB(0xFFFFFF).fillRect(0, 0, 1, 1);
    graphics.drawImage(QVImage::DecodeEngineImage(source).get(), 0, 0, kDrawOpaque);
    EXPECT_EQ(graphics.getPixel(0, 0), Pixel::opaque(177, 127, 255));
}

/// Lays a picture of `over`'s pixels over an opaque one of `under`'s and counts the pixels of the frame that differ
/// from each channel blended term by term, each term truncated; the first is reported.
template <class Under, class Over>
int wronglyBlended(DBufferGraphics& graphics, int width, int height, Under under, Over over) {
    engine::Image below(width, height), above(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (const auto& [image, pixel] : {std::pair{&below, under(x, y)}, std::pair{&above, over(x, y)}})
                std::memcpy(&image->pixels[4 * (y * width + x)], &pixel, 4);
        }
    }
    // The lower picture is drawn opaque, so it replaces whatever the buffer held; the upper one
    // uses the default mode, which blends.
    graphics.drawImage(QVImage::DecodeEngineImage(below).get(), 0, 0, kDrawOpaque);
    graphics.drawImage(QVImage::DecodeEngineImage(above).get(), 0, 0);

    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Pixel expected = under(x, y);
            const int alpha = over(x, y).a;
            // Both divisions truncate before the sum. With 200 below, 101 above and alpha 128 that
            // is 50 + 99 = 149, although the exact value is a little over 150, so a blend that
            // truncates only the sum would be counted as wrong.
            expected.mixColor(over(x, y), [=](int u, int o) { return o * alpha / 255 + u * (255 - alpha) / 255; });
            // The counter moves only for a pixel that differs, because the comparison stands
            // before it; the failure is reported while the counter is still 0.
            if (graphics.getPixel(x, y) != expected && wrong++ == 0) ADD_FAILURE() << "first at " << x << ' ' << y;
        }
    }
    return wrong;
}

TEST_F(FrameBufferTest, EveryLevelOfAlphaIsTruncatedTermByTerm) {
    // Columns sweep the source's colour and rows its alpha, over a background that varies too. The odd width leaves a
    // pixel at the end of every row.
    const auto under = [](int x, int y) { return Pixel::opaque(x ^ y, (x * 7 + y) & 255, 255 - y); };
    // The last column, x = 256, wraps in the casts and the mask to the same source pixel as column
    // 0. The 256 rows go through every alpha from 0 to 255.
    const auto over = [](int x, int y) {
        return Pixel{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(255 - x),
                     static_cast<std::uint8_t>((x * 5 + y * 3) & 255), static_cast<std::uint8_t>(y)};
    };
    EXPECT_EQ(wronglyBlended(graphics, 257, 256, under, over), 0);
}

TEST_F(FrameBufferTest, ARunOfOneTranslucentColourIsTruncatedTermByTerm) {
    // Each row is one colour at its own alpha, laid over every value of every channel; the width leaves pixels past
    // the last whole group of four.
    const auto under = [](int x, int y) { return Pixel::opaque(x & 255, (255 - x) & 255, (x + y) & 255); };
    // The colour ignores x, which makes each row a run. The products wrap at 256, and since 37 and
    // 11 are odd, the rows still go through every value of red and blue.
    const auto over = [](int, int y) {
        return Pixel{static_cast<std::uint8_t>(y * 37), static_cast<std::uint8_t>(255 - y),
                     static_cast<std::uint8_t>(y * 11 + 3), static_cast<std::uint8_t>(y)};
    };
    // 259 is 64 groups of four and three pixels more.
    EXPECT_EQ(wronglyBlended(graphics, 259, 256, under, over), 0);
}

TEST_F(FrameBufferTest, ColourEffects) {
    // For the source 255, 120, 30: dark takes a third of each channel, greyscale the mean, 405 / 3
    // = 135, and darken two fifths. Whitening at level 2 mixes in three tenths of white, each term
    // truncated: 255 becomes 178 + 76 = 254. Two whitening levels together leave the colour as it
    // is. Cross-fade 9 keeps nine tenths of the background: 180 + 25 = 205. Dark with whitening
    // darkens first: 85 becomes 68 + 51 = 119.
    const std::pair<int, Pixel> effects[] = {
        {kDrawDark, Pixel::opaque(85, 40, 10)},
        {kDrawGreenTint, Pixel::opaque(127, 131, 15)},
        {kDrawGreyscale, Pixel::opaque(135, 135, 135)},
        {kDrawTwoLevelGrey, Pixel::opaque(160, 160, 160)},
        {kDrawDarken, Pixel::opaque(102, 48, 12)},
        {drawWhiten(2), Pixel::opaque(254, 160, 97)},
        {drawWhiten(1) | drawWhiten(2), Pixel::opaque(255, 120, 30)},
        {drawCrossFade(9), Pixel::opaque(205, 57, 183)},
        {kDrawKeepLighter, Pixel::opaque(255, 120, 149)},
        {kDrawDark | drawWhiten(1), Pixel::opaque(119, 83, 59)},
    };
    QVImage image(1, 1);
    image.row(0)[0] = Pixel::opaque(255, 120, 30);
    for (const auto& [flags, expected] : effects) {
        // Some effects mix with what lies below, so every one starts from the same background.
        graphics.setColor_R_G_B(200, 50, 200).fillRect(0, 0, 1, 1);
        graphics.drawImage(&image, 0, 0, kDrawNormal | flags);
        EXPECT_EQ(graphics.getPixel(0, 0), expected) << flags;
    }
}

TEST_F(FrameBufferTest, TheMaskIsCentredOnTheUnclippedRegion) {
    QVImage mask(48, 48);
    // The mask's one black pixel is its centre and cuts a hole at the centre of the 4 by 2
    // picture, at (2, 1). Drawn at -1, the picture shows the hole at (1, 1) of the screen.
    mask.row(24)[24] = ink('k');
    graphics.maskImage = &mask;
    graphics.drawImage(picture({"rrrr", "gggg"}).get(), -1, 0, kDrawNormal | kDrawMasked);
    EXPECT_EQ(take(4, 2), (Rows{"rrr.", "g.g."}));
}

TEST_F(FrameBufferTest, ASpriteIsDrawnAsItsPixelsAreNowAndBlendsWhatIsTranslucent) {
    const ImagePtr sprite = picture({"r.gm", "...."});
    const auto draw = [&](int mode) {
        graphics.setColor_RGB(0xFFFFFF).fillRect(0, 0, 6, 2);
        graphics.drawImage(sprite.get(), 1, 0, kDrawMasked | mode);
    };
    draw(kDrawNormal);
    EXPECT_EQ(take(6, 2), (Rows{"wrwgww", "wwwwww"}));

    // The sprite has been drawn once already and its pixels now change with no other call, so the
    // second drawing must read them anew and not reuse anything remembered from the first.
    sprite->row(0)[1] = ink('b');
    sprite->row(1)[3] = Pixel{0, 0, 0, 128};
    draw(kDrawMirror);
    // The half black pixel at column 3 is mirrored to column 0 and drawn at x = 1, where white
    // keeps 255 * 127 / 255 = 127.
    EXPECT_EQ(graphics.getPixel(1, 1), Pixel::opaque(127, 127, 127));
    EXPECT_EQ(take(6, 2), (Rows{"wwgbrw", "w?wwww"}));
}

TEST_F(FrameBufferTest, AGroundLaidAgainIsLaidOnlyWhereItWasDrawnOverSince) {
    // A screen's ground of 12 by 4 under a figure that stands still, frame after frame.
    ImagePtr ground = picture(Rows(4, std::string(12, 'b')));
    const ImagePtr figure = picture({"rmr", "mrm"});
    // Paints one frame and returns how many pixels it cost. The figure counts with its whole box
    // of 3 by 2, keyed pixels included.
    const auto paint = [&](int figureX) {
        const std::uint64_t before = graphics.getPixelsDrawn();
        graphics.startFrame();
        graphics.drawImage(ground.get(), 0, 0, kDrawOpaque);
        graphics.drawImage(figure.get(), figureX, 1);
        graphics.postScreen();
        return graphics.getPixelsDrawn() - before;
    };
    engine::Texture* shown = graphics.getTexture();
    // Returns the area changed since the last call and clears it, so each check sees only what
    // came after the one before.
    const auto shownChange = [&] {
        shown->copyPending();
        const engine::Rect change = shown->getShownChange();
        shown->takeShownChange();
        return change;
    };
    EXPECT_EQ(paint(1), 48U + 6);
    shownChange();
    // Only beneath the figure, and the figure: the screen's pixels are the same, and the texture sees no change.
    EXPECT_EQ(paint(1), 6U + 6);
    EXPECT_EQ(take(12, 4), (Rows{"bbbbbbbbbbbb", "brbrbbbbbbbb", "bbrbbbbbbbbb", "bbbbbbbbbbbb"}));
    // `take` emptied the buffer, so the ground is laid whole again. The texture reports no change
    // all the same, because the pixels end up equal to those it last received.
    EXPECT_EQ(paint(1), 48U + 6);
    EXPECT_EQ(shownChange(), engine::Rect());

    // Where the figure went and where it left, and what was drawn between frames, all of which the texture sees.
    EXPECT_EQ(paint(6), 6U + 6);
    // One box holds both places of the figure: columns 1 to 3, which it left, and 6 to 8, where it
    // stands now.
    EXPECT_EQ(shownChange(), engine::Rect(1, 1, 8, 2));
    // The fill covers columns 10 to 13, but the ground ends at 11. Two of its pixels are laid
    // again, and since they are blue once more before the texture looks, it sees only columns 12
    // and 13 change.
    graphics.setColor_RGB(0xFFFFFF).fillRect(10, 3, 4, 1);
    EXPECT_EQ(paint(6), 6U + 2 + 6);
    EXPECT_EQ(shownChange(), engine::Rect(12, 3, 2, 1));
    EXPECT_EQ(take(14, 4), (Rows{"bbbbbbbbbbbb..", "bbbbbbrbrbbb..", "bbbbbbbrbbbb..", "bbbbbbbbbbbbww"}));

    // A ground that took other pixels, or stands elsewhere, is laid whole.
    paint(6);
    // The frame just before laid the ground whole, so without this pixel the next one would cost
    // only 6 + 6.
    ground->row(0)[0] = ink('g');
    EXPECT_EQ(paint(6), 48U + 6);
    const std::uint64_t before = graphics.getPixelsDrawn();
    // The same picture one column further right does not count as the ground that is already
    // there.
    graphics.drawImage(ground.get(), 1, 0, kDrawOpaque);
    EXPECT_EQ(graphics.getPixelsDrawn() - before, 48U);
}

TEST_F(FrameBufferTest, SpritesComeOutPixelByPixelPlainDarkenedAndMirrored) {
    // A row of opaque colours long enough to go four at a time, with translucent pixels at its ends and inside it.
    constexpr int kWidth = 13;
    engine::Image row(kWidth, 1);
    const auto source = [](int x) {
        // The translucent pixels have alpha 90, 97 and 102 and leave opaque runs of six and of
        // four between them.
        const auto alpha = static_cast<std::uint8_t>(x == 0 || x == 7 || x == kWidth - 1 ? 90 + x : 255);
        return Pixel{static_cast<std::uint8_t>(250 - 19 * x), static_cast<std::uint8_t>(7 * x), 128, alpha};
    };
    for (int x = 0; x < kWidth; ++x) {
        const Pixel pixel = source(x);
        std::memcpy(&row.pixels[4 * x], &pixel, 4);
    }
    const ImagePtr sprite = QVImage::DecodeEngineImage(row);
    const Pixel under = Pixel::opaque(40, 200, 90);
    for (const int mode : {+kDrawNormal, +kDrawMirror, kDrawNormal | kDrawDark, kDrawMirror | kDrawDark}) {
        graphics.setColor_R_G_B(under.r, under.g, under.b).fillRect(0, 0, kWidth + 2, 1);
        graphics.drawRegion(sprite.get(), 0, 0, kWidth, 1, kDrawMasked | mode, 1, 0);
        for (int x = 0; x < kWidth; ++x) {
            Pixel over = source(mode & kDrawMirror ? kWidth - 1 - x : x);
            // The sprite's colour is darkened before blending and the background is not. At x = 0,
            // red 250 becomes 83, and with alpha 90 the result is 29 + 25 = 54.
            if (mode & kDrawDark) over.mapColor([](int value) { return value / 3; });
            Pixel expected = under;
            expected.mixColor(over, [&](int u, int o) { return o * over.a / 255 + u * (255 - over.a) / 255; });
            EXPECT_EQ(graphics.getPixel(x + 1, 0), expected) << mode << ' ' << x;
        }
        graphics.resetBuffer();
    }
}

TEST_F(FrameBufferTest, DoubledDrawingSmoothsBetweenNeighbours) {
    const ImagePtr image = picture({"rb", "gm"});
    // The region of 9 by 9 is cut to the picture's 2 by 2, which covers 4 by 4 on the screen. The
    // pixels in between take the mean of their neighbours without the key colour: at (1, 1) red,
    // blue and green give 255 / 3 = 85 each, and between green and the key plain green remains.
    graphics.drawRegion_Large(image.get(), 0, 0, 9, 9, kDrawNormal, 0, 0);
    EXPECT_EQ(graphics.getPixel(1, 0), Pixel::opaque(127, 0, 127));
    EXPECT_EQ(graphics.getPixel(1, 1), Pixel::opaque(85, 85, 85));
    EXPECT_EQ(take(5, 4), (Rows{"r?bb.", "??bb.", "gg...", "gg..."}));

    // Column 1 lies inside the clip and still stays empty: a doubled pixel that the clip cuts
    // through is left out whole.
    graphics.setClip(1, 0, 9, 9);
    graphics.drawRegion_Large(image.get(), 0, 0, 2, 2, kDrawMirror, 0, 0);
    EXPECT_EQ(take(4, 3), (Rows{"..?r", "..??", "..gg"}));
}

TEST_F(FrameBufferTest, TextFollowsItsMarkup) {
    // `[C28` turns the text red and `z]` brings the earlier colour back; neither takes up room in
    // the drawing.
    graphics.setColor_RGB(0xFFFFFF).drawString("i[C28az]i?中", 0, 0);
    EXPECT_EQ(take(17, 2), (Rows{"wr.w...wwwwwwwww.", "w.rw...........w."}));
    // Measuring does count the markup: four signs of 3, then 2 for `a` and 9 for the wide
    // character, 23 in all.
    EXPECT_EQ(graphics.getStringWidth("[C28a中"), 4 * 3 + 2 + 9);

    graphics.drawString("a\nii", 0, 0, 1);
    EXPECT_EQ(take(4, 13).back(), ".w.w");
}

TEST_F(FrameBufferTest, OutlinedText) {
    // The outline covers the four sides of each stroke and not its corners. The markup colours the
    // outline as well as the letter, so the second `i` is red all over.
    graphics.setColor_RGB(0xFFFFFF).setBgColor_RGB(0).drawString_frame("i?[C28i", 1, 1);
    // The point comes out white, so neither the outline's black nor the markup's red remains as
    // the drawing colour.
    graphics.drawPoint(0, 0);
    EXPECT_EQ(take(7, 4), (Rows{"wk...r.", "kwk.rrr", "kwk.rrr", ".k...r."}));
}

TEST(Ucs2, ConvertsBothWaysWithinTheCapacity) {
    char16_t units[8];
    // Each character gives one unit, even the last with its four bytes.
    ASSERT_EQ(DBufferGraphics::MoreUTF8ToUCS("aé中\xF0\x9F\x98\x80", 0, units, 8), 4);
    EXPECT_TRUE(std::u16string(units) == u"aé中\u07D8");
    char bytes[7];
    // The text takes 1 + 2 + 3 bytes and the closing zero fills the seventh, so the fourth unit is
    // left out. With room for 6 the wide character no longer fits beside the zero and is dropped
    // whole, which leaves 3 bytes.
    DBufferGraphics::MoreUCSToUTF8(units, 0, bytes, 7);
    EXPECT_STREQ(bytes, "aé中");
    EXPECT_EQ(DBufferGraphics::MoreUCSToUTF8(units, 0, bytes, 6), 3);
}

TEST_F(FrameBufferTest, BarsCutTheirLastTile) {
    const ImagePtr red = picture({"rrrrrrrr"});
    const ImagePtr blue = picture({"bbbbbbbb"});
    // Twelve columns are shared 9 to 3, as 90 to 30. The pictures are 8 wide, so red takes one
    // whole tile and a single column of the next. The frame stands one pixel outside the given box
    // on every side.
    drawColorBar(&graphics, red.get(), blue.get(), 90, 30, 30, 1, 1, 12, 1, nullptr);
    EXPECT_EQ(take(14, 3), (Rows{"ffffffffffffff", "frrrrrrrrrbbbf", "ffffffffffffff"}));
    drawColorBar(&graphics, red.get(), blue.get(), 5, 0, 0, 1, 1, 12, 1, false, nullptr, -1, 0, 0);
    EXPECT_EQ(take(14, 2).back(), "f............f");
}

TEST_F(FrameBufferTest, StaticBoxesWrap) {
    drawStaticBox(&graphics, "iii中", 0, 0, 6, 9, false, -1, 0, 0);
    EXPECT_EQ(take(4, 4), (Rows{"kkk.", "kkk.", "....", "kkkk"}));
    // A box narrower than two letters still takes one on each line, and the second line begins
    // three rows below the first.
    drawStaticBox(&graphics, "ii", 0, 0, 1, 9, false, 255, 0, 0);
    EXPECT_EQ(take(2, 4), (Rows{"r.", "r.", "..", "r."}));
    drawStaticBox_vertical(&graphics, "iai", 0, 1, 3, 9, false, 2);
    EXPECT_EQ(take(2, 5), (Rows{"w.", "w.", "w.", ".w", ".."}));
}

// A box four half cells wide breaks its words at the spaces, which start no line, and breaks a word only where it is
// longer than the line.
TEST_F(FrameBufferTest, StaticBoxesBreakAtSpaces) {
    drawStaticBox(&graphics, "ii ii", 0, 0, 6, 9, false, -1, 0, 0);
    EXPECT_EQ(take(6, 5), (Rows{"kk....", "kk....", "......", "kk....", "kk...."}));
    // The word of five is longer than a line, so it is split into four and one. It starts a line
    // of its own first, and both spaces before it vanish at the break.
    drawStaticBox(&graphics, "i  iiiii", 0, 0, 6, 9, false, -1, 0, 0);
    EXPECT_EQ(take(5, 8), (Rows{"k....", "k....", ".....", "kkkk.", "kkkk.", ".....", "k....", "k...."}));
}
