#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "graphics/DBufferGraphics.h"

namespace {

constexpr int kMaskSide = 48;

/// Which step, from 1, of a run of flag bits is chosen; 0 for none or for several.
int chosenStep(int flags, int steps, int first) {
    const auto bits = static_cast<unsigned>((flags & steps) / first);
    return std::has_single_bit(bits) ? std::countr_zero(bits) + 1 : 0;
}

void whiten(Pixel& pixel, int step) {
    const int whiteTenths = step + 1;
    pixel.mapColor([=](int value) { return value * (10 - whiteTenths) / 10 + 255 * whiteTenths / 10; });
}

void setGrey(Pixel& pixel, int level) {
    pixel.mapColor([level](int) { return level; });
}

int brightness(Pixel pixel) {
    return pixel.r + pixel.g + pixel.b;
}

/// value / 255 without a division, for every product of two channels.
constexpr unsigned divideBy255(unsigned value) {
    return (value + 1 + (value >> 8)) >> 8;
}

constexpr bool dividesEveryProduct() {
    for (unsigned value = 0; value <= 255 * 255; ++value)
        if (divideBy255(value) != value / 255) return false;
    return true;
}
static_assert(dividesEveryProduct());

/// Source over destination, each of the two terms truncated. An opaque source gives itself and a transparent one
/// leaves the destination as it was.
inline void blend(Pixel& destination, Pixel source) {
    const unsigned alpha = source.a, rest = Pixel::kOpaque - alpha;
    const auto mix = [=](unsigned under, unsigned over) {
        return static_cast<std::uint8_t>(divideBy255(over * alpha) + divideBy255(under * rest));
    };
    destination.r = mix(destination.r, source.r);
    destination.g = mix(destination.g, source.g);
    destination.b = mix(destination.b, source.b);
    destination.a = alpha == 0 ? destination.a : Pixel::kOpaque;
}

// Two pixels at a time, a channel to a 16-bit lane: the products of two channels fit, and the compiler turns each
// operation into one instruction of the processor's vector unit.
using TwoPixels = std::uint8_t __attribute__((vector_size(8)));
using TwoPixelsWide = std::uint16_t __attribute__((vector_size(16)));

/// The same blend as above for two pixels.
inline void blendTwo(Pixel* destination, const Pixel* source) {
    TwoPixels under, over;
    std::memcpy(&under, destination, sizeof under);
    std::memcpy(&over, source, sizeof over);
    const auto below = __builtin_convertvector(under, TwoPixelsWide);
    const auto above = __builtin_convertvector(over, TwoPixelsWide);
    const TwoPixelsWide alpha = __builtin_shufflevector(above, above, 3, 3, 3, 3, 7, 7, 7, 7);
    const auto divide = [](TwoPixelsWide value) { return (value + 1 + (value >> 8)) >> 8; };
    TwoPixelsWide mixed = divide(above * alpha) + divide(below * (Pixel::kOpaque - alpha));
    // The alpha lanes: opaque wherever the source is not transparent.
    const TwoPixelsWide alphaLane = {0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
    const TwoPixelsWide covered = alpha != 0;
    mixed = (mixed & ~alphaLane) | (alphaLane & ((below & ~covered) | (covered & Pixel::kOpaque)));
    const auto result = __builtin_convertvector(mixed, TwoPixels);
    std::memcpy(static_cast<void*>(destination), &result, sizeof result);
}

using FourPixels = std::uint8_t __attribute__((vector_size(16)));
using FourPixelsWide = std::uint16_t __attribute__((vector_size(32)));

/// The high 16 bits of each lane's product: one instruction where the processor has it.
inline TwoPixelsWide highHalf(TwoPixelsWide a, TwoPixelsWide b) {
#ifdef __SSE2__
    return reinterpret_cast<TwoPixelsWide>(_mm_mulhi_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#else
    using Lanes = std::uint32_t __attribute__((vector_size(32)));
    return __builtin_convertvector(__builtin_convertvector(a, Lanes) * __builtin_convertvector(b, Lanes) >> 16,
                                   TwoPixelsWide);
#endif
}

/// d * kept / 255, truncated, as (d * keptBy255(kept)) >> 16 for every channel d: the factor is rounded up, and its
/// error over 256 channels stays below the 1/255 that a truncated quotient can spare.
constexpr unsigned keptBy255(unsigned kept) {
    return (kept * 65536 + 254) / 255;
}

constexpr bool keptByMultiplyingEveryChannel() {
    for (unsigned kept = 1; kept < Pixel::kOpaque; ++kept)
        for (unsigned channel = 0; channel <= 255; ++channel)
            if ((channel * keptBy255(kept)) >> 16 != divideBy255(channel * kept)) return false;
    return true;
}
static_assert(keptByMultiplyingEveryChannel());

/// The same blend for a run of one colour, such as a cell of fog: its own term is the same for every pixel, and four
/// pixels go at a time, each channel's kept term one multiplication of its high half. The colour is neither opaque
/// nor transparent.
void blendRunOfOne(Pixel* destination, Pixel source, int count) {
    const unsigned alpha = source.a;
    const auto own = [alpha](unsigned channel) { return static_cast<std::uint16_t>(divideBy255(channel * alpha)); };
    const auto factor = static_cast<std::uint16_t>(keptBy255(Pixel::kOpaque - alpha));
    // The alpha lanes keep nothing of the destination and come out opaque.
    FourPixelsWide ownTerm{}, kept{};
    for (int lane = 0; lane < 16; lane += 4) {
        ownTerm[lane] = own(source.r);
        ownTerm[lane + 1] = own(source.g);
        ownTerm[lane + 2] = own(source.b);
        ownTerm[lane + 3] = Pixel::kOpaque;
        kept[lane] = kept[lane + 1] = kept[lane + 2] = factor;
    }
    const TwoPixelsWide keptHalf = __builtin_shufflevector(kept, kept, 0, 1, 2, 3, 4, 5, 6, 7);
    const TwoPixelsWide ownHalf = __builtin_shufflevector(ownTerm, ownTerm, 0, 1, 2, 3, 4, 5, 6, 7);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        FourPixels under;
        std::memcpy(&under, destination + i, sizeof under);
        const FourPixelsWide wide = __builtin_convertvector(under, FourPixelsWide);
        const TwoPixelsWide low = __builtin_shufflevector(wide, wide, 0, 1, 2, 3, 4, 5, 6, 7);
        const TwoPixelsWide high = __builtin_shufflevector(wide, wide, 8, 9, 10, 11, 12, 13, 14, 15);
        const FourPixelsWide mixed =
            __builtin_shufflevector(highHalf(low, keptHalf) + ownHalf, highHalf(high, keptHalf) + ownHalf, 0, 1, 2, 3,
                                    4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const auto result = __builtin_convertvector(mixed, FourPixels);
        std::memcpy(static_cast<void*>(destination + i), &result, sizeof result);
    }
    for (; i < count; ++i) blend(destination[i], source);
}

/// A third of a channel without a division, for every channel.
constexpr unsigned thirdOf(unsigned value) {
    return value * 171 >> 9;
}

constexpr bool thirdsEveryChannel() {
    for (unsigned value = 0; value <= 255; ++value)
        if (thirdOf(value) != value / 3) return false;
    return true;
}
static_assert(thirdsEveryChannel());

/// Copies a run of opaque pixels, right to left when mirrored and darkened to a third of each colour when asked,
/// four pixels at a time: the same bytes as pixel by pixel. A unit's runs are short, a dozen pixels or so, and a call
/// to copy memory would cost more than its copying.
template <bool mirrored, bool darkened>
void copyOpaqueRun(Pixel* to, const Pixel* from, int count) {
    // The alpha lanes are kept as they are.
    const FourPixelsWide alphaLanes = {0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
    const auto copyFour = [&](int i) {
        FourPixels pixels;
        std::memcpy(&pixels, mirrored ? from + count - 4 - i : from + i, sizeof pixels);
        if (mirrored)
            pixels = __builtin_shufflevector(pixels, pixels, 12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
        if (darkened) {
            const auto wide = __builtin_convertvector(pixels, FourPixelsWide);
            const FourPixelsWide thirds = wide * 171 >> 9;
            pixels = __builtin_convertvector((thirds & ~alphaLanes) | (wide & alphaLanes), FourPixels);
        }
        std::memcpy(static_cast<void*>(to + i), &pixels, sizeof pixels);
    };
    if (count < 4) {
        for (int i = 0; i < count; ++i) {
            Pixel pixel = mirrored ? from[count - 1 - i] : from[i];
            if (darkened) pixel.mapColor(thirdOf);
            to[i] = pixel;
        }
        return;
    }
    int i = 0;
    for (; i + 4 <= count; i += 4) copyFour(i);
    // The last few with the last four, which write the same bytes again where they overlap.
    if (i < count) copyFour(count - 4);
}

/// Pixels [first, first + count) of a row made of copies of `piece`, each `step` pixels wide.
void layStrip(Pixel* to, const Pixel* piece, int step, int first, int count) {
    const auto next = [step](int column) { return column + 1 == step ? 0 : column + 1; };
    int i = 0;
    // Pieces of one, two or four pixels, such as those of the HP bars, repeat every four pixels: four at a time. What
    // is left then starts at the first column again.
    if (4 % step == 0 && count >= 4) {
        const int second = next(first), third = next(second), fourth = next(third);
        using FourWords = std::uint32_t __attribute__((vector_size(16)));
        const auto word = [&](int column) { return std::bit_cast<std::uint32_t>(piece[column]); };
        const FourWords four = {word(first), word(second), word(third), word(fourth)};
        for (; i + 4 <= count; i += 4) std::memcpy(static_cast<void*>(to + i), &four, sizeof four);
    }
    for (int column = first; i < count; ++i, column = next(column)) to[i] = piece[column];
}

/// Copies a row but for its transparent pixels, which keep what lies under them; right to left when mirrored. Four
/// pixels at a time, a pixel to a lane.
void copyVisible(Pixel* destination, const Pixel* source, int count, bool mirrored) {
    using FourWords = std::uint32_t __attribute__((vector_size(16)));
    constexpr std::uint32_t kKeyThreshold = 247;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        FourWords over, under;
        std::memcpy(&over, mirrored ? source + count - 4 - i : source + i, sizeof over);
        if (mirrored) over = __builtin_shufflevector(over, over, 3, 2, 1, 0);
        std::memcpy(&under, destination + i, sizeof under);
        const FourWords red = over & 0xFF, green = over >> 8 & 0xFF, blue = over >> 16 & 0xFF, alpha = over >> 24;
        const auto keyed = (green == 0) & (red >= kKeyThreshold) & (blue >= kKeyThreshold);
        const FourWords clear = __builtin_convertvector((alpha == 0) | keyed, FourWords);
        const FourWords result = (over & ~clear) | (under & clear);
        std::memcpy(static_cast<void*>(destination + i), &result, sizeof result);
    }
    for (; i < count; ++i) {
        const Pixel pixel = mirrored ? source[count - 1 - i] : source[i];
        if (!pixel.isTransparent()) destination[i] = pixel;
    }
}

/// Where the run of `colour` that goes on at `from` ends, looked for four pixels at a time.
int endOfColour(const Pixel* pixels, int from, int count, std::uint32_t colour) {
    using FourWords = std::uint32_t __attribute__((vector_size(16)));
    for (; from + 4 <= count; from += 4) {
        FourWords four;
        std::memcpy(&four, pixels + from, sizeof four);
        const auto same = four == colour;
        std::uint64_t halves[2];
        std::memcpy(halves, &same, sizeof halves);
        if ((halves[0] & halves[1]) != ~std::uint64_t{0}) break;
    }
    while (from < count && std::bit_cast<std::uint32_t>(pixels[from]) == colour) ++from;
    return from;
}

}  // namespace

void DBufferGraphics::drawPixel(Pixel& destination, Pixel source) {
    blend(destination, source);
}

void DBufferGraphics::copyLinePixel(Pixel* destination, const Pixel* source, int count) {
    copyVisible(destination, source, count, false);
}

void DBufferGraphics::drawLinePixel(Pixel* destination, const Pixel* source, int count) {
    // An opaque pixel blends to itself and a transparent one leaves the destination as it was, so a run of either is
    // copied or passed over: most of a sprite is its empty margin and its opaque middle.
    for (int i = 0; i < count;) {
        const std::uint8_t alpha = source[i].a;
        const bool plain = alpha == 0 || alpha == Pixel::kOpaque;
        int end = i + 1;
        if (plain) {
            while (end < count && source[end].a == alpha) ++end;
            if (alpha == Pixel::kOpaque) std::memcpy(destination + i, source + i, (end - i) * sizeof(Pixel));
        } else {
            constexpr int kLongRun = 8;
            end = endOfColour(source, end, count, std::bit_cast<std::uint32_t>(source[i]));
            if (end - i >= kLongRun) {
                blendRunOfOne(destination + i, source[i], end - i);
                i = end;
                continue;
            }
            while (end < count && source[end].a != 0 && source[end].a != Pixel::kOpaque) ++end;
            int j = i;
            for (; j + 2 <= end; j += 2) blendTwo(destination + j, source + j);
            for (; j < end; ++j) blend(destination[j], source[j]);
        }
        i = end;
    }
}

void DBufferGraphics::TransPoint(Pixel& pixel, const Pixel* destination, int flags) {
    constexpr int kLightGreyFrom = 600, kLightGrey = 240, kDarkGrey = 160;

    if (flags & kDrawGreenTint) {
        pixel.mapColor([](int value) { return value / 2; });
        pixel.g = static_cast<std::uint8_t>(pixel.g + (pixel.r + pixel.b) / 2);
    }
    if (flags & kDrawDark) pixel.mapColor([](int value) { return value / 3; });
    if (flags & kDrawGreyscale) setGrey(pixel, brightness(pixel) / 3);
    if (flags & kDrawTwoLevelGrey) setGrey(pixel, brightness(pixel) >= kLightGreyFrom ? kLightGrey : kDarkGrey);
    if (flags & kDrawDarken) pixel.mapColor([](int value) { return value * 4 / 10; });
    if (const int step = chosenStep(flags, kDrawWhitenSteps, kDrawWhitenFirst)) whiten(pixel, step);
    if (!destination) return;

    if (const int tenths = chosenStep(flags, kDrawCrossFadeSteps, kDrawCrossFadeFirst)) {
        pixel.mixColor(*destination,
                       [=](int over, int under) { return over * (10 - tenths) / 10 + under * tenths / 10; });
    }
    if (flags & kDrawKeepLighter) {
        pixel.mixColor(*destination,
                       [](int over, int under) { return under > over ? over * 3 / 10 + under * 7 / 10 : over; });
    }
}

Pixel DBufferGraphics::AveragePoint(const Pixel* p1, const Pixel* p2, const Pixel* p3, const Pixel* p4) {
    int red = 0, green = 0, blue = 0, count = 0;
    for (const Pixel* pixel : {p1, p2, p3, p4}) {
        if (!pixel || pixel->isColorKey()) continue;
        red += pixel->r;
        green += pixel->g;
        blue += pixel->b;
        ++count;
    }
    count = std::max(count, 1);
    return Pixel::opaque(red / count, green / count, blue / count);
}

DBufferGraphics::Edges DBufferGraphics::visiblePart(const Surface& target, const Edges& area, const QVImage& image,
                                                    int x, int y) const {
    return area.intersect(clip).intersect(target.bounds).intersect(Edges::of(x, y, image.width, image.height));
}

void DBufferGraphics::drawRegion(const QVImage* image, int sx, int sy, int w, int h, int mode, int dx, int dy) {
    if (mode > kDrawMirror) return drawRegion_UnNormal(image, sx, sy, w, h, mode, dx, dy);
    if (!image || mode < kDrawOpaque) return;
    const Surface target = surface();
    const Edges visible = visiblePart(target, Edges::of(dx, dy, w, h), *image, dx - sx, dy - sy);
    if (visible.isEmpty()) return;

    const bool keyed = image->isBMPType();
    const bool solid = !image->hasAlpha() || (keyed && mode == kDrawOpaque);
    // A copy whose pixels do not depend on what lies beneath need not lay again what it laid before.
    if (solid && mode != kDrawMirror) {
        // Kept in a name of its own: a loop over the parts of the temporary would read them after it is gone.
        const Boxes parts = partsToLay(*image, dx - sx, dy - sy, target, visible);
        for (const Edges& part : parts.all()) {
            for (int y = part.top; y < part.bottom; ++y)
                putRow(target.row(y) + part.left, image->row(sy + y - dy) + sx + part.left - dx, part.right - part.left,
                       solid, keyed);
        }
        return;
    }
    const Edges& area = visible;
    touch(area);
    const int count = area.right - area.left;
    const int firstColumn = sx + area.left - dx;
    // A keyed row is copied mirrored as it goes; any other is mirrored first.
    const bool mirrorFirst = mode == kDrawMirror && !(keyed && !solid);
    std::vector<Pixel> mirrored(mirrorFirst ? count : 0);
    for (int y = area.top; y < area.bottom; ++y) {
        const Pixel* row = image->row(sy + y - dy);
        const Pixel* from = row + firstColumn;
        Pixel* to = target.row(y) + area.left;
        if (mode == kDrawMirror) {
            const Pixel* end = row + image->width - firstColumn;
            if (!mirrorFirst) {
                copyVisible(to, end - count, count, true);
                continue;
            }
            std::reverse_copy(end - count, end, mirrored.data());
            from = mirrored.data();
        }

        putRow(to, from, count, solid, keyed);
    }
}

void DBufferGraphics::putRow(Pixel* to, const Pixel* from, int count, bool solid, bool keyed) {
    if (solid) {
        std::memcpy(to, from, count * sizeof(Pixel));
    } else if (keyed) {
        copyLinePixel(to, from, count);
    } else {
        drawLinePixel(to, from, count);
    }
}

void DBufferGraphics::drawImage(const QVImage* image, int x, int y, int mode) {
    if (image) drawRegion(image, 0, 0, image->width, image->height, mode, x, y);
}

void DBufferGraphics::drawImage(const QVImage* image, int keepWidth, int cutBottom, int x, int y, int mode) {
    if (!image) return;
    const int kept = std::min(keepWidth, image->width);
    drawRegion(image, image->width - kept, 0, kept, image->height - cutBottom, mode, x, y);
}

void DBufferGraphics::drawImageRepeated(const QVImage* image, int times, int step, int x, int y, int mode) {
    if (!image || times <= 0) return;
    // Copies that abut draw each pixel once, and a pixel comes out the same whichever copy draws it: they are
    // drawn as one strip. Copies that overlap or leave gaps, or are mirrored, go one by one.
    if (step != image->width || mode < kDrawOpaque || mode > kDrawNormal) {
        for (int i = 0; i < times; ++i) drawImage(image, x + i * step, y, mode);
        return;
    }
    const Surface target = surface();
    const Edges area = Edges::of(x, y, times * step, image->height).intersect(clip).intersect(target.bounds);
    if (area.isEmpty()) return;
    touch(area);

    const bool keyed = image->isBMPType();
    const bool solid = !image->hasAlpha() || (keyed && mode == kDrawOpaque);
    const int count = area.right - area.left;
    const int firstColumn = (area.left - x) % step;
    std::vector<Pixel> strip(solid ? 0 : count);
    for (int row = area.top; row < area.bottom; ++row) {
        const Pixel* from = image->row(row - y);
        Pixel* to = target.row(row) + area.left;
        // A row of one translucent colour, such as a strip of fog, is one run however many copies it holds.
        const bool oneColour = !solid && !keyed && from[0].a != 0 && from[0].a != Pixel::kOpaque &&
                               endOfColour(from, 1, step, std::bit_cast<std::uint32_t>(from[0])) == step;
        if (oneColour) {
            blendRunOfOne(to, from[0], count);
            continue;
        }
        // A solid strip is laid straight into the frame.
        Pixel* laid = solid ? to : strip.data();
        layStrip(laid, from, step, firstColumn, count);
        if (!solid) putRow(to, laid, count, solid, keyed);
    }
}

void DBufferGraphics::drawTileImage(const QVImage* image, int sx, int sy, int tw, int th, int x, int y, int w, int h) {
    if (!image || tw <= 0 || th <= 0) return;
    for (int row = 0; row < h; row += th) {
        for (int column = 0; column < w; column += tw) {
            drawRegion(image, sx, sy, std::min(tw, w - column), std::min(th, h - row), kDrawNormal, x + column,
                       y + row);
        }
    }
}

bool DBufferGraphics::isBGTrans(int maskRow, int maskColumn, int flags) const {
    if (!(flags & kDrawMasked) || !maskImage) return true;
    const Edges mask{0, 0, std::min(kMaskSide, maskImage->width), std::min(kMaskSide, maskImage->height)};
    return !mask.contains(maskColumn, maskRow) || maskImage->row(maskRow)[maskColumn].isTransparent();
}

static bool masksRow(const QVImage& mask, int row) {
    return !mask.runs(row).empty();
}

void DBufferGraphics::drawRegion_UnNormal(const QVImage* image, int sx, int sy, int w, int h, int flags, int dx,
                                          int dy) {
    if (!image) return;
    const bool mirror = flags & kDrawMirror;
    const int imageLeft = mirror ? dx + sx + w - image->width : dx - sx;
    const Surface target = surface();
    const Edges area = visiblePart(target, Edges::of(dx, dy, w, h), *image, imageLeft, dy - sy);
    if (area.isEmpty()) return;
    touch(area);
    const int maskLeft = dx + (w - kMaskSide) / 2;
    const int maskTop = dy + (h - kMaskSide) / 2;

    // Every unit of a battle comes through here, most of them with neither a mask nor an effect, or only darkened.
    const bool masked = (flags & kDrawMasked) && maskImage;
    const int effects = flags & ~(kDrawNormal | kDrawMirror | kDrawMasked);
    const int count = area.right - area.left;
    const int firstColumn = mirror ? image->width - 1 - (area.left - imageLeft) : area.left - imageLeft;
    const int columnStep = mirror ? -1 : 1;
    // The columns of the image that land inside the area.
    const int lowestColumn = mirror ? firstColumn - count + 1 : firstColumn;
    const auto xOf = [&](int column) { return area.left + (column - firstColumn) * columnStep; };

    // `copied` runs of opaque pixels come out as they are, or darkened. Both it and the facing are known to the
    // compiler, so that the copy of a run is made in line.
    enum class Copy { No, AsTheyAre, Darkened };
    const auto draw = [&]<Copy copied, bool mirrored>(auto change, std::integral_constant<Copy, copied>,
                                                      std::bool_constant<mirrored>) {
        for (int y = area.top; y < area.bottom; ++y) {
            const int sourceRow = sy + y - dy;
            const Pixel* from = image->row(sourceRow);
            Pixel* to = target.row(y);
            const bool rowMasked = masked && masksRow(*maskImage, y - maskTop);
            // The mask's row, as `isBGTrans` reads it, or null where it hides nothing.
            const int maskRow = y - maskTop, maskWidth = rowMasked ? std::min(kMaskSide, maskImage->width) : 0;
            const Pixel* maskLine =
                rowMasked && maskRow < std::min(kMaskSide, maskImage->height) ? maskImage->row(maskRow) : nullptr;
            const auto hides = [&](int x) {
                const int maskColumn = x - maskLeft;
                return maskLine && maskColumn >= 0 && maskColumn < maskWidth && !maskLine[maskColumn].isTransparent();
            };
            // Only the runs of visible pixels are looked at; most of a sprite is its empty margin.
            for (const QVImage::Run& run : image->runs(sourceRow)) {
                const int begin = std::max(run.begin, lowestColumn), end = std::min(run.end, lowestColumn + count);
                if (begin >= end) continue;
                if constexpr (copied != Copy::No) {
                    if (run.opaque && !rowMasked) {
                        copyOpaqueRun<mirrored, copied == Copy::Darkened>(to + xOf(mirrored ? end - 1 : begin),
                                                                          from + begin, end - begin);
                        continue;
                    }
                }
                for (int column = begin; column < end; ++column) {
                    const int x = xOf(column);
                    if (hides(x)) continue;
                    Pixel pixel = from[column];
                    change(pixel, to[x]);
                    if (pixel.a == Pixel::kOpaque)
                        to[x] = pixel;
                    else
                        blend(to[x], pixel);
                }
            }
        }
    };
    const auto drawFacing = [&](auto change, auto copied) {
        if (mirror)
            draw(change, copied, std::true_type{});
        else
            draw(change, copied, std::false_type{});
    };
    if (effects == 0)
        drawFacing([](Pixel&, const Pixel&) {}, std::integral_constant<Copy, Copy::AsTheyAre>{});
    else if (effects == kDrawDark)
        drawFacing([](Pixel& pixel, const Pixel&) { pixel.mapColor([](int value) { return value / 3; }); },
                   std::integral_constant<Copy, Copy::Darkened>{});
    else
        drawFacing([flags](Pixel& pixel, const Pixel& under) { TransPoint(pixel, &under, flags); },
                   std::integral_constant<Copy, Copy::No>{});
}

void DBufferGraphics::drawRegion_Large(const QVImage* image, int sx, int sy, int w, int h, int flags, int dx, int dy) {
    if (!image || !(flags & (kDrawNormal | kDrawMirror))) return;
    if (dx >= clip.right || dx + w <= clip.left || dy >= clip.bottom || dy + h <= clip.top) return;

    const bool mirror = !(flags & kDrawNormal);
    const Surface target = surface();
    const Edges allowed = clip.intersect(target.bounds);
    touch(Edges::of(dx, dy, 2 * w, 2 * h).intersect(allowed));
    const Edges whole{0, 0, image->width, image->height};
    const Edges region = Edges::of(sx, sy, w, h).intersect(whole);
    const auto sourceAt = [&](int column, int row) {
        return whole.contains(column, row) ? image->row(row) + column : nullptr;
    };
    const auto put = [&](int x, int y, Pixel pixel) {
        TransPoint(pixel, nullptr, flags);
        blend(target.row(y)[x], pixel);
    };

    for (int row = region.top; row < region.bottom; ++row) {
        const int y = dy + 2 * (row - sy);
        for (int column = region.left; column < region.right; ++column) {
            const int x = dx + 2 * (mirror ? w - 1 - (column - sx) : column - sx);
            const Pixel* own = sourceAt(column, row);
            if (own->isTransparent() || !allowed.contains(x, y) || !allowed.contains(x + 1, y + 1)) continue;

            const Pixel* beside = sourceAt(column + 1, row);
            const Pixel* below = sourceAt(column, row + 1);
            const int ownX = mirror ? x + 1 : x;
            const int besideX = mirror ? x : x + 1;
            put(ownX, y, *own);
            put(besideX, y, AveragePoint(own, beside));
            put(ownX, y + 1, AveragePoint(own, below));
            put(besideX, y + 1, AveragePoint(own, beside, below, sourceAt(column + 1, row + 1)));
        }
    }
}
