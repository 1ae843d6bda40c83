/*
 * Turns bitmap, PNG and JPEG files into RGBA pictures and makes smaller copies of them by nearest
 * neighbour. Bitmaps go through layoutOf, which checks the header against the file's size, and
 * then through decodeBitmapRow one row at a time; the other formats go through loadPicture, which
 * has the engine decode them and hands the result to a callback. Each path also settles two flags:
 * whether transparency comes from the colour key or from the alpha channel, and whether the
 * picture has any. The visible runs of a finished picture are found later, on demand, and stay
 * valid until a row is opened for writing.
 */
#include "graphics/QVImage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/Arithmetic.h"
#include "core/ChessFile.h"
#include "core/DMemoryReader.h"
#include "core/DamagedFile.h"
#include "platform/engine/render/Image.h"

namespace {

// With both sides at most 32767, a product of two coordinates stays below 2^30, so the scaling
// sums below can be done in int.
constexpr int kMaxSide = INT16_MAX;

namespace bmp {
constexpr int kPixelOffsetField = 10;
constexpr int kWidthField = 18;
constexpr int kHeightField = 22;
constexpr int kDepthField = 28;
// The colour table follows the 54 header bytes directly, so this is also the smallest file size
// that layoutOf accepts.
constexpr int kColorTable = 54;
}  // namespace bmp

// Writes `width` pixels, all opaque. The caller must have checked through layoutOf that the row
// lies inside the file. A depth that is not handled returns at once and leaves the row as it was.
void decodeBitmapRow(std::string_view file, std::size_t offset, int depth, Pixel* row, int width) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(file.data()) + offset;
    for (int x = 0; x < width; ++x, in += depth / 8) {
        switch (depth) {
            case 32: row[x] = Pixel::opaque(in[0], in[1], in[2]); break;  // The game's 32-bit files put red first.
            case 24: row[x] = Pixel::opaque(in[2], in[1], in[0]); break;
            // The top bit of the word is ignored. A channel of 0 to 31 is stretched to 0 to 255:
            // 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
            case 16: {
                // Five bits to a channel, high byte first.
                const auto channel = [word = in[0] << 8 | in[1]](int shift) { return (word >> shift & 31) * 255 / 31; };
                row[x] = Pixel::opaque(channel(10), channel(5), channel(0));
                break;
            }
            // Each table entry takes four bytes, and fromRgb drops the highest byte of the value
            // read.
            case 8: row[x] = Pixel::fromRgb(bytesToInt(file, bmp::kColorTable + 4 * in[0])); break;
            default: return;
        }
    }
}

/// Where a bitmap file keeps its rows.
struct BitmapLayout {
    std::size_t start;
    std::size_t stride;
    int columns;
    int rows;
    bool topDown;
    int depth;

    // Rows are stored bottom first unless topDown is set: with 3 rows, y = 0 is the third one in
    // the file, at start + 2 * stride.
    std::size_t rowOffset(int y) const { return start + stride * (topDown ? y : rows - 1 - y); }
};

/// Nothing for a file too short for its header or for the rows that it announces.
std::optional<BitmapLayout> layoutOf(std::string_view file) {
    if (file.size() < bmp::kColorTable) return std::nullopt;
    const std::size_t start = static_cast<std::uint32_t>(bytesToInt(file, bmp::kPixelOffsetField));
    const std::int64_t signedHeight = bytesToInt(file, bmp::kHeightField);
    // Widened to 64 bits before abs, because the smallest 32-bit value has no positive counterpart
    // in int.
    const std::int64_t columns = std::abs(std::int64_t{bytesToInt(file, bmp::kWidthField)});
    const std::int64_t rows = std::abs(signedHeight);
    const int depth = static_cast<std::uint16_t>(bytesToShort(file, bmp::kDepthField));
    if (columns > kMaxSide || rows > kMaxSide) return std::nullopt;

    const std::size_t rowBytes = (columns * depth + 7) / 8;
    // Rows are padded to a multiple of four bytes: 3 columns of 24 bits take 9 bytes and a stride
    // of 12.
    const std::size_t stride = (rowBytes + 3) / 4 * 4;
    // The last row counts without its padding, so a file that ends right after its last pixel is
    // still accepted.
    if (rows > 0 && start + stride * (rows - 1) + rowBytes > file.size()) return std::nullopt;
    return BitmapLayout{start, stride, static_cast<int>(columns), static_cast<int>(rows), signedHeight < 0, depth};
}

template <class Decode>
ImagePtr loadPicture(std::string_view name, int kind, bool writable, Decode decode) {
    // Lives outside the `if` so that the file's bytes are already released when decode runs.
    std::optional<engine::Image> picture;
    // The file's bytes go before the picture is copied: a large picture is not held three times over. A picture that
    // the game keeps, damaged, shows nothing until it is fetched again.
    if (const auto file = writable ? readKeptFile(name).text : ChessReadFile(name, false, kind))
        picture = engine::Image::decode(file->data(), file->size());
    return picture ? decode(*picture) : nullptr;
}

// Sides within these limits pass through the QVImage constructor unclamped, so the copy has
// exactly the source's dimensions.
bool fitsSides(const engine::Image& source) {
    return source.width > 0 && source.height > 0 && source.width <= kMaxSide && source.height <= kMaxSide;
}

/// Whether an engine picture lets the ground through anywhere.
bool seesThrough(const engine::Image& source) {
    if (!source.hasAlpha) return false;
    // Index 3 is the alpha byte of the first pixel, and each step goes to the next pixel's alpha.
    for (std::size_t i = 3; i < source.pixels.size(); i += sizeof(Pixel))
        if (source.pixels[i] != Pixel::kOpaque) return true;
    return false;
}

}  // namespace

// Sides out of range are clamped, not refused, so a negative one gives an empty picture. The
// members width and height are declared before pixels and are thus ready, already clamped, when
// its size is computed.
QVImage::QVImage(int imageWidth, int imageHeight)
    : width(std::clamp(imageWidth, 0, kMaxSide)),
      height(std::clamp(imageHeight, 0, kMaxSide)),
      pixels(static_cast<std::size_t>(width) * height) {}

// Fills the cache behind runs(), which calls this only while runStarts is empty. A row of one
// transparent, two opaque and one half-transparent pixel gives [1, 3) opaque and [3, 4) not
// opaque.
void QVImage::findRuns() const {
    allRuns.clear();
    runStarts.reserve(height + 1);
    for (int r = 0; r < height; ++r) {
        runStarts.push_back(static_cast<int32_t>(allRuns.size()));
        const Pixel* line = row(r);
        for (int x = 0; x < width;) {
            if (line[x].isTransparent()) {
                ++x;
                continue;
            }
            const bool opaque = line[x].a == Pixel::kOpaque;
            Run run{x, x, opaque};
            while (run.end < width && !line[run.end].isTransparent() && (line[run.end].a == Pixel::kOpaque) == opaque)
                ++run.end;
            allRuns.push_back(run);
            x = run.end;
        }
    }
    // The closing entry lets runs() take the end of the last row from runStarts[y + 1]. It also
    // keeps runStarts from being empty when the picture has no rows, so the search is not
    // repeated.
    runStarts.push_back(static_cast<int32_t>(allRuns.size()));
}

void QVImage::computeBMPAlpha() {
    stamp = ++lastStamp;
    alpha = std::ranges::any_of(pixels, isBMPTransparent);
}

ImagePtr QVImage::Create(std::string_view name, int kind) {
    const auto file = ChessReadFile(std::string(name) + ".bmp", false, kind);
    // A bitmap too large for memory gives null, just as a missing one does.
    try {
        return file ? DecodeBMP32(*file) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

ImagePtr QVImage::CreateByFileName(std::string_view name, int kind, bool writable) {
    return loadPicture(name, kind, writable, DecodeEngineImage);
}

ImagePtr QVImage::CreateByFileNameAndAlhpa(std::string_view name, int kind, int /*unused*/) {
    return loadPicture(name, kind, false, DecodeEngineImageByAlpha);
}

ImagePtr QVImage::CreateShrinkImageByFileName(std::string_view name, int x, int y, int w, int h, int outWidth,
                                              int outHeight) {
    return loadPicture(name, kGameResource, false, [&](const engine::Image& picture) {
        return DecodeShrinkEngineImage(picture, x, y, w, h, outWidth, outHeight);
    });
}

// `shrink` maps a side of the source to a side of the result. A result side of zero or less gives
// null for an engine picture, but an empty picture for a bitmap.
template <class Shrink>
ImagePtr QVImage::loadShrunk(std::string_view name, bool engineFormat, Shrink shrink) {
    if (engineFormat) {
        return loadPicture(name, kGameResource, false, [&](const engine::Image& whole) {
            return DecodeShrinkEngineImage(whole, 0, 0, whole.width, whole.height, shrink(whole.width),
                                           shrink(whole.height));
        });
    }
    const auto file = ChessReadFile(name);
    const std::optional<BitmapLayout> layout = file ? layoutOf(*file) : std::nullopt;
    if (!layout) return nullptr;
    // Row by row through one row of the whole picture, which is never decoded whole: the rows that the smaller
    // one takes, and every row for the colour key.
    auto out = std::make_unique<QVImage>(shrink(layout->columns), shrink(layout->rows));
    std::vector<Pixel> line(layout->columns);
    bool keyed = false;
    for (int y = 0, taken = 0; y < layout->rows; ++y) {
        // Result row `taken` comes from source row rows * taken / height: 10 rows shrunk to 4 take
        // rows 0, 2, 5 and 7. Once a key pixel has turned up, the rows in between need no
        // decoding.
        const bool wanted = taken < out->height && layout->rows * taken / out->height == y;
        if (!wanted && keyed) continue;
        decodeBitmapRow(*file, layout->rowOffset(y), layout->depth, line.data(), layout->columns);
        keyed = keyed || std::ranges::any_of(line, isBMPTransparent);
        // A loop, because an enlarging scale takes the same source row more than once: 2 rows made
        // into 4 take 0, 0, 1, 1.
        for (; taken < out->height && layout->rows * taken / out->height == y; ++taken) {
            Pixel* to = out->row(taken);
            for (int x = 0; x < out->width; ++x) to[x] = line[layout->columns * x / out->width];
        }
    }
    // True even when no key pixel was itself taken, which agrees with shrunk(), where the flag is
    // copied from the whole picture.
    out->alpha = keyed;
    return out;
}

ImagePtr QVImage::CreateBMPShrinkImageByFileName(std::string_view name, int divisor, bool engineFormat) {
    return loadShrunk(name, engineFormat, [divisor](int side) { return divideOrZero(side, divisor); });
}

ImagePtr QVImage::CreateBMPShrinkImageByFileName(std::string_view name, float scale, bool engineFormat) {
    return loadShrunk(name, engineFormat,
                      [scale](int side) { return truncateToInt(static_cast<float>(side) * scale); });
}

ImagePtr QVImage::DecodeBMP32(std::string_view file) {
    const std::optional<BitmapLayout> layout = layoutOf(file);
    if (!layout) return nullptr;
    auto image = std::make_unique<QVImage>(layout->columns, layout->rows);
    for (int y = 0; y < image->height; ++y)
        decodeBitmapRow(file, layout->rowOffset(y), layout->depth, image->row(y), image->width);
    image->computeBMPAlpha();
    return image;
}

ImagePtr QVImage::DecodeEngineImage(const engine::Image& source) {
    if (!fitsSides(source)) return nullptr;
    auto image = std::make_unique<QVImage>(source.width, source.height);
    // A plain copy works because both sides hold four bytes per pixel in RGBA order.
    std::memcpy(static_cast<void*>(image->pixels.data()), source.pixels.data(), image->pixels.size() * sizeof(Pixel));
    image->bitmap = false;
    image->alpha = seesThrough(source);
    return image;
}

ImagePtr QVImage::DecodeEngineImageByAlpha(const engine::Image& source) {
    constexpr float kBrightness = 0.1f;
    ImagePtr image = DecodeEngineImage(source);
    // Decided by the presence of an alpha channel, not by its contents: a picture with a fully
    // opaque alpha channel keeps its brightness.
    if (!image || source.hasAlpha) return image;
    // Truncates, so 255 becomes 25; alpha is untouched. Writing to pixels directly is fine here,
    // as no runs of this new picture have been found yet.
    for (Pixel& pixel : image->pixels) pixel.mapColor([](float value) { return value * kBrightness; });
    return image;
}

ImagePtr QVImage::DecodeShrinkEngineImage(const engine::Image& source, int x, int y, int w, int h, int outWidth,
                                          int outHeight) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || outWidth <= 0 || outHeight <= 0) return nullptr;
    // Subtracting x and y instead of adding them to w and h keeps the comparison from overflowing.
    if (w > source.width - x || h > source.height - y || !fitsSides(source)) return nullptr;
    // Straight from the engine's pixels, with no copy of the whole picture on the way.
    auto out = std::make_unique<QVImage>(outWidth, outHeight);
    out->bitmap = false;
    // Judged on the whole source, so a fully opaque cut-out may still be marked as having alpha.
    out->alpha = seesThrough(source);
    const std::uint8_t* pixels = source.pixels.data();
    for (int i = 0; i < out->height; ++i) {
        // With x = 10, w = 100 and a result 25 wide, column 3 reads source column 10 + 100 * 3 /
        // 25 = 22. Rows work the same way.
        const std::uint8_t* from = pixels + (static_cast<std::size_t>(y + h * i / out->height) * source.width + x) * 4;
        Pixel* to = out->row(i);
        for (int j = 0; j < out->width; ++j)
            std::memcpy(&to[j], from + static_cast<std::size_t>(w * j / out->width) * 4, 4);
    }
    return out;
}

ImagePtr QVImage::shrunk(int divisor) const {
    return resampled(0, 0, width, height, divideOrZero(width, divisor), divideOrZero(height, divisor));
}

// The rectangle must lie inside the picture, as nothing here checks it. Being const, this reads
// through the const row(), which leaves the source's runs and stamp alone.
ImagePtr QVImage::resampled(int x, int y, int w, int h, int outWidth, int outHeight) const {
    auto out = std::make_unique<QVImage>(outWidth, outHeight);
    out->alpha = alpha;
    out->bitmap = bitmap;
    for (int i = 0; i < out->height; ++i) {
        const Pixel* from = row(y + h * i / out->height) + x;
        for (int j = 0; j < out->width; ++j) out->row(i)[j] = from[w * j / out->width];
    }
    return out;
}

ImagePtr CreateImage(std::string_view name) {
    return QVImage::Create(name, kGameResource);
}
ImagePtr CreateGlobalImage(std::string_view name) {
    return QVImage::Create(name, kGlobalResource);
}
ImagePtr CreateImageFile(std::string_view path) {
    return QVImage::CreateByFileName(path, kGameResource);
}
ImagePtr CreateGlobalImageFile(std::string_view path) {
    return QVImage::CreateByFileName(path, kGlobalResource);
}

// The mere presence of the second argument, whatever its value, selects the loader that darkens
// pictures without alpha.
ImagePtr CreateGlobalImageFile(std::string_view path, int unused) {
    return QVImage::CreateByFileNameAndAlhpa(path, kGlobalResource, unused);
}

ImagePtr CreateImage(std::string_view name, bool jpeg) {
    return jpeg ? CreateImageFile(std::string(name) + ".jpg") : CreateImage(name);
}

ImagePtr CreateImageByPNG(std::string_view name, bool png) {
    return png ? CreateImageFile(std::string(name) + ".png") : CreateImage(name);
}

// The argument's type picks the overload: 2.0f doubles the sides, while 2 halves them. A double
// fits neither better and does not compile.
ImagePtr CreateShrinkImageFile(std::string_view name, float scale, bool engineFormat) {
    return QVImage::CreateBMPShrinkImageByFileName(name, scale, engineFormat);
}

ImagePtr CreateShrinkImageFile(std::string_view name, int divisor, bool engineFormat) {
    return QVImage::CreateBMPShrinkImageByFileName(name, divisor, engineFormat);
}
