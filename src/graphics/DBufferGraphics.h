#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "graphics/DPixelFont.h"
#include "graphics/DRect.h"
#include "graphics/DrawFlags.h"
#include "graphics/Pixel.h"
#include "graphics/QVImage.h"
#include "platform/engine/base/Ref.h"

namespace engine {
class Texture;
}

/// Memory that the system hands out zeroed, and pixels left as zero bytes: the part of the buffer that is never drawn
/// on costs no memory.
template <class T>
struct ZeroedPages {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    using value_type = T;

    ZeroedPages() = default;
    template <class U>
    ZeroedPages(const ZeroedPages<U>&) {}

    T* allocate(std::size_t count) {
        if (void* memory = std::calloc(count, sizeof(T))) return static_cast<T*>(memory);
        throw std::bad_alloc();
    }
    void deallocate(T* memory, std::size_t) { std::free(memory); }
    /// Zero bytes are what a new pixel holds.
    template <class U>
    void construct(U*) {}
    template <class U, class... Arguments>
    void construct(U* at, Arguments&&... arguments) {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }
    friend bool operator==(const ZeroedPages&, const ZeroedPages&) = default;
};

/// The software frame buffer that the hand-drawn screens paint, shown as one texture.
///
/// Its rows are as long as the screen is wide at the moment, whatever size it was made with. Colour, clip
/// and font last from call to call and from frame to frame. A null image draws nothing.
class DBufferGraphics {
public:
    DBufferGraphics(int width, int height);
    ~DBufferGraphics();

    engine::Texture* getTexture() const { return texture; }
    /// Painting a whole frame: what is drawn until postScreen replaces the frame posted before, which is only
    /// copied to the texture if it is shown. Drawing at any other time copies a frame still waiting first.
    void startFrame();
    /// Hands the screen's pixels to the texture, which reads them when it is next shown.
    void postScreen();
    void resetBuffer();
    /// Transparent black outside the screen.
    Pixel getPixel(int x, int y) const;
    /// How many pixels the drawing has written, those written twice twice. A picture laid opaque where the same one
    /// was laid before is laid again only where something was drawn over it since, as a screen's background under
    /// figures that stand still.
    std::uint64_t getPixelsDrawn() const { return pixelsDrawn; }

    DBufferGraphics& setColor_R_G_B(int r, int g, int b);
    DBufferGraphics& setColor_RGB(int rgb);
    /// The colour of text outlines.
    DBufferGraphics& setBgColor_R_G_B(int r, int g, int b);
    DBufferGraphics& setBgColor_RGB(int rgb);

    /// Replaces the clip. Its right and bottom edges are outside for images, inside for points and lines.
    void setClip(int x, int y, int w, int h);
    void resetClip();

    void drawPoint(int x, int y);
    /// A line that leaves the clip is bent inwards rather than cut.
    void drawLine(int x0, int y0, int x1, int y1);
    void drawRect(int x0, int y0, int x1, int y1);

    // Fills keep to the screen and ignore the clip.
    void fillRect(int x, int y, int w, int h);
    void fillTransRect_Black(int x, int y, int w, int h);
    void fillTransRect_Grey(int x, int y, int w, int h);
    void fillTransRect_White(int x, int y, int w, int h);
    void fillTransRect_TintGreen(int x, int y, int w, int h);
    /// Despite its name, it keeps half of the red channel.
    void fillTransRect_TintBlue(int x, int y, int w, int h);
    // These five paint every other pixel.
    void fillTransRect_Red(int x, int y, int w, int h);
    void fillTransRect_Green(int x, int y, int w, int h);
    void fillTransRect_Blue(int x, int y, int w, int h);
    void fillTransRect_TintRed(int x, int y, int w, int h);
    void fillTransRect_TintBlack(int x, int y, int w, int h);
    /// Keeps `percent` of the brightness.
    void weatherBlockBlack(int x, int y, int w, int h, int percent);
    /// Darkens all but two holes, each of which includes its right and bottom edge.
    void fillTransRectButRect_Black(int x, int y, int w, int h, int ax, int ay, int aw, int ah, int bx, int by, int bw,
                                    int bh);
    /// A darkened panel with a bevelled frame.
    void DrawTransRect_FrameBlack(int x, int y, int w, int h);

    /// `mode` is made of DrawFlags. Plain kDrawMirror takes the region from the mirrored image; among
    /// effect bits it mirrors the region in place.
    void drawRegion(const QVImage* image, int sx, int sy, int w, int h, int mode, int dx, int dy);
    void drawImage(const QVImage* image, int x, int y, int mode = kDrawNormal);
    /// The rightmost keepWidth columns, without the bottom cutBottom rows.
    void drawImage(const QVImage* image, int keepWidth, int cutBottom, int x, int y, int mode);
    void drawTileImage(const QVImage* image, int sx, int sy, int tw, int th, int x, int y, int w, int h);
    /// `times` copies of the whole image, `step` pixels apart from left to right, the first at (x, y).
    void drawImageRepeated(const QVImage* image, int times, int step, int x, int y, int mode);

    /// Takes any `flags` as effect bits.
    void drawRegion_UnNormal(const QVImage* image, int sx, int sy, int w, int h, int flags, int dx, int dy);
    /// Double size, smoothed. Draws nothing without kDrawNormal or kDrawMirror.
    void drawRegion_Large(const QVImage* image, int sx, int sy, int w, int h, int flags, int dx, int dy);
    /// Whether the mask lets a pixel through.
    bool isBGTrans(int maskRow, int maskColumn, int flags) const;

    static bool isBMPTransparent(Pixel pixel) { return pixel.isTransparent(); }
    static void drawPixel(Pixel& destination, Pixel source);
    static void copyLinePixel(Pixel* destination, const Pixel* source, int count);
    static void drawLinePixel(Pixel* destination, const Pixel* source, int count);
    static void TransPoint(Pixel& pixel, const Pixel* destination, int flags);
    /// Leaves out null pixels and the colour key.
    static Pixel AveragePoint(const Pixel* p1, const Pixel* p2, const Pixel* p3 = nullptr, const Pixel* p4 = nullptr);

    /// UTF-8 text from its top-left corner. "[C" with a row and a column digit picks a palette colour,
    /// and "]" returns to the colour that was set.
    void drawString(std::string_view text, int x, int y, int spacing = 0);
    /// Outlined in the background colour.
    void drawString_frame(std::string_view text, int x, int y);
    void strokeString(std::string_view text, int x, int y) { drawString_frame(text, x, y); }
    /// Markup and line feeds are measured like any other character.
    int getStringWidth(std::string_view text) const;
    static int getStringFontWidth(std::string_view text, int slot);
    /// How tall `drawString` draws the text in that font: its rows, a line feed apart; 0 for an empty text.
    static int getStringFontHeight(std::string_view text, int slot);

    void setFont(int slot) { font = GUI_GetPixelFont(slot); }
    void setFont(const DPixelFont* selected) { font = selected; }
    void resetFont() { setFont(kFont12); }
    int getCurrFontHeight() const { return font ? font->height : 0; }
    int getCurrFontWidth() const { return font ? font->width : 0; }
    static int getDefaultFontHeight() { return GUI_GetPixelFont(kFont12)->height; }
    static int getFontWidth(int /*unused*/ = 0) { return GUI_GetPixelFont(kFont12)->width; }

    /// Both terminate what they write and return its length. A source length of 0 or less means "up to the
    /// terminator".
    static int MoreUTF8ToUCS(const char* source, int sourceLength, char16_t* destination, int capacity);
    static int MoreUCSToUTF8(const char16_t* source, int count, char* destination, int capacity);
    static int MoreUCSStrlen(const char16_t* source);

    /// The 48 by 48 picture that hides what is drawn with kDrawMasked; not owned.
    const QVImage* maskImage = nullptr;

private:
    struct Edges {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;

        static Edges of(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
        Edges intersect(const Edges& other) const;
        /// The box around both.
        Edges unite(const Edges& other) const;
        bool operator==(const Edges&) const = default;
        bool isEmpty() const { return right <= left || bottom <= top; }
        bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
        /// Counts the right and bottom edges as inside.
        bool touches(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    };

    /// The part of the buffer that the current screen uses.
    struct Surface {
        Pixel* pixels;
        int pitch;
        Edges bounds;

        Pixel* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
    };

    /// A few boxes around what was drawn, apart where they can be: past their number, a box joins the one that it
    /// grows least.
    struct Boxes {
        static constexpr int kMost = 8;
        std::array<Edges, kMost> boxes;
        int count = 0;

        void add(const Edges& area);
        std::span<const Edges> all() const { return {boxes.data(), static_cast<std::size_t>(count)}; }
    };
    /// A picture laid opaque: what it covers holds its pixels but where something was drawn since.
    struct Laid {
        const QVImage* image = nullptr;
        std::uint64_t stamp = 0;
        int x = 0, y = 0;  ///< the picture's top-left corner
        int pitch = 0;
        Edges area;  ///< of the screen that it covered
        Boxes drawnSince;
    };
    static constexpr int kLaidKept = 4;

    Surface surface();
    Edges screenEdges() const;
    /// Notes that the pixels of `area` were written.
    void touch(const Edges& area);
    /// Of `area`, which an opaque copy of `image` with its top-left corner at (x, y) is to cover, the parts that do
    /// not hold those pixels already.
    Boxes partsToLay(const QVImage& image, int x, int y, const Surface& target, const Edges& area);
    void plot(const Surface& target, int x, int y) const {
        if (clip.touches(x, y) && target.bounds.contains(x, y)) target.row(y)[x] = color;
    }
    /// What is left of `area` inside the clip and inside the image, were its top-left corner drawn at (x, y).
    Edges visiblePart(const Surface& target, const Edges& area, const QVImage& image, int x, int y) const;
    /// One row of a plain mode: copied whole, copied but for the colour key, or blended.
    static void putRow(Pixel* to, const Pixel* from, int count, bool solid, bool keyed);
    template <class Change>
    void changeRect(int x, int y, int w, int h, Change change);
    void fillCheckerboard(int x, int y, int w, int h, int rgb);
    void drawGlyph(const Surface& target, const DPixelFont::GlyphItem& glyph, int x, int y);

    std::vector<Pixel, ZeroedPages<Pixel>> pixels;
    engine::Ref<engine::Texture> texture;
    Edges clip;
    Pixel color;
    /// What the end of colour markup returns to.
    Pixel baseColor;
    Pixel backgroundColor;
    const DPixelFont* font = GUI_GetPixelFont(kFont12);
    bool paintingFrame = false;
    std::array<Laid, kLaidKept> laid;
    int nextLaid = 0;
    /// Written since the last postScreen, on a screen of these edges: a few places apart, as figures and texts far
    /// from each other, so that the texture compares those alone.
    Boxes posted;
    Edges postedScreen;
    std::uint64_t pixelsDrawn = 0;
};
