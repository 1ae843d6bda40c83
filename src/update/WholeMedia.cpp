#include "update/WholeMedia.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace whole_media {
namespace {

constexpr std::string_view kCut = "is cut short";
constexpr std::string_view kNotItsKind = "is not the picture or sound that its name says";

std::string lowered(std::string_view text) {
    std::string low(text);
    for (char& c : low) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return low;
}

enum class Kind { None, Png, Jpeg, Bmp, Wav, Mp3 };

Kind kindOf(std::string_view path) {
    const std::string low = lowered(path);
    const auto endsWith = [&](std::string_view suffix) { return std::string_view(low).ends_with(suffix); };
    if (endsWith(".png")) return Kind::Png;
    if (endsWith(".jpg") || endsWith(".jpeg")) return Kind::Jpeg;
    if (endsWith(".bmp")) return Kind::Bmp;
    if (endsWith(".wav")) return Kind::Wav;
    if (endsWith(".mp3")) return Kind::Mp3;
    return Kind::None;
}

/// Bytes at an offset, never past the end.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    size_t size() const { return bytes_.size(); }
    bool has(size_t at, size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    uint8_t at(size_t offset) const { return static_cast<uint8_t>(bytes_[offset]); }
    std::optional<uint32_t> big32(size_t at) const {
        if (!has(at, 4)) return std::nullopt;
        return uint32_t{this->at(at)} << 24 | uint32_t{this->at(at + 1)} << 16 | uint32_t{this->at(at + 2)} << 8 |
               this->at(at + 3);
    }
    std::optional<uint16_t> big16(size_t at) const {
        if (!has(at, 2)) return std::nullopt;
        return static_cast<uint16_t>(this->at(at) << 8 | this->at(at + 1));
    }
    std::optional<uint32_t> little32(size_t at) const {
        if (!has(at, 4)) return std::nullopt;
        return uint32_t{this->at(at + 3)} << 24 | uint32_t{this->at(at + 2)} << 16 | uint32_t{this->at(at + 1)} << 8 |
               this->at(at);
    }
    std::optional<uint16_t> little16(size_t at) const {
        if (!has(at, 2)) return std::nullopt;
        return static_cast<uint16_t>(this->at(at + 1) << 8 | this->at(at));
    }
    bool startsWith(std::string_view prefix, size_t at = 0) const {
        return has(at, prefix.size()) && bytes_.substr(at, prefix.size()) == prefix;
    }

private:
    std::string_view bytes_;
};

/// Its chunks, each a length, a type, the data and a check, up to the one that ends the picture.
std::string_view pngFault(const Bytes& bytes) {
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n") || !bytes.startsWith("IHDR", 12)) return kNotItsKind;
    for (size_t at = 8;;) {
        const std::optional<uint32_t> length = bytes.big32(at);
        if (!length || !bytes.has(at + 8, size_t{*length} + 4)) return kCut;
        if (bytes.startsWith("IEND", at + 4)) return {};
        at += 12 + size_t{*length};
    }
}

/// Its segments, each a marker and a length, and after the start of a scan its coded data, up to the end marker.
std::string_view jpegFault(const Bytes& bytes) {
    if (!bytes.startsWith("\xff\xd8\xff")) return kNotItsKind;
    constexpr uint8_t kEnd = 0xd9, kScan = 0xda;
    const auto standsAlone = [](uint8_t marker) { return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7); };
    for (size_t at = 2; bytes.has(at, 2);) {
        if (bytes.at(at) != 0xff) return kNotItsKind;
        const uint8_t marker = bytes.at(at + 1);
        if (marker == 0xff) {  // fill before a marker
            ++at;
            continue;
        }
        if (marker == kEnd) return {};
        if (standsAlone(marker)) {
            at += 2;
            continue;
        }
        const std::optional<uint16_t> length = bytes.big16(at + 2);
        if (!length || *length < 2 || !bytes.has(at + 2, *length)) return kCut;
        at += 2 + size_t{*length};
        if (marker != kScan) continue;
        // The coded data runs to the next marker: 0xff followed by neither a stuffed 0 nor a restart.
        while (bytes.has(at, 2) && !(bytes.at(at) == 0xff && bytes.at(at + 1) != 0 && !standsAlone(bytes.at(at + 1))))
            ++at;
    }
    return kCut;
}

/// The file's size as its header gives it, and the rows of pixels that it announces after their offset.
std::string_view bmpFault(const Bytes& bytes) {
    const std::optional<uint32_t> fileSize = bytes.little32(2), offset = bytes.little32(10),
                                  infoSize = bytes.little32(14);
    if (!bytes.startsWith("BM") || !fileSize || !offset || !infoSize) return kNotItsKind;
    if (*fileSize > bytes.size()) return kCut;
    const std::optional<uint32_t> width = bytes.little32(18), height = bytes.little32(22),
                                  compression = bytes.little32(30);
    const std::optional<uint16_t> depth = bytes.little16(28);
    if (*infoSize < 40 || !width || !height || !depth || !compression) return {};
    // Only uncompressed rows have a size that the header fixes.
    if (*compression != 0 && *compression != 3) return {};
    const int64_t rows = std::abs(static_cast<int64_t>(static_cast<int32_t>(*height)));
    const int64_t rowBytes = (static_cast<int64_t>(static_cast<int32_t>(*width)) * *depth + 31) / 32 * 4;
    if (rowBytes < 0 || static_cast<int64_t>(*offset) + rowBytes * rows > static_cast<int64_t>(bytes.size()))
        return kCut;
    return {};
}

/// Its chunks, up to the sound's data, which must be there whole.
std::string_view wavFault(const Bytes& bytes) {
    if (!bytes.startsWith("RIFF") || !bytes.startsWith("WAVE", 8)) return kNotItsKind;
    const std::optional<uint32_t> riffSize = bytes.little32(4);
    if (!riffSize || !bytes.has(8, *riffSize)) return kCut;
    for (size_t at = 12;;) {
        const std::optional<uint32_t> length = bytes.little32(at + 4);
        if (!length || !bytes.has(at + 8, *length)) return kCut;
        if (bytes.startsWith("data", at)) return {};
        at += 8 + size_t{*length} + (*length & 1);
    }
}

/// The length of the MPEG audio frame whose header stands at `at`, with its header; none where no frame of layer III
/// begins there or its length is free.
std::optional<size_t> mp3FrameLength(const Bytes& bytes, size_t at) {
    const std::optional<uint32_t> header = bytes.big32(at);
    if (!header || (*header >> 21) != 0x7ff) return std::nullopt;
    const uint32_t version = *header >> 19 & 3, layer = *header >> 17 & 3, rate = *header >> 12 & 15,
                   frequency = *header >> 10 & 3, padding = *header >> 9 & 1;
    constexpr uint32_t kVersion1 = 3, kReserved = 1, kLayer3 = 1;
    if (version == kReserved || layer != kLayer3 || rate == 0 || rate == 15 || frequency == 3) return std::nullopt;
    constexpr std::array<uint32_t, 15> kRatesOfVersion1 = {0,   32,  40,  48,  56,  64,  80, 96,
                                                           112, 128, 160, 192, 224, 256, 320};
    constexpr std::array<uint32_t, 15> kRatesOfVersion2 = {0,  8,  16, 24,  32,  40,  48, 56,
                                                           64, 80, 96, 112, 128, 144, 160};
    constexpr std::array<uint32_t, 3> kFrequencies = {44100, 48000, 32000};
    const uint32_t divisor = version == kVersion1 ? 1 : version == 2 ? 2 : 4;
    const uint32_t kbps = version == kVersion1 ? kRatesOfVersion1[rate] : kRatesOfVersion2[rate];
    const uint32_t samplesPerByte = version == kVersion1 ? 144 : 72;
    return samplesPerByte * kbps * 1000 / (kFrequencies[frequency] / divisor) + padding;
}

/// Its frames after any tag before them: the last must be whole. Frames of another layer, or of a free rate, have
/// lengths that their headers do not give, and are taken as they begin.
std::string_view mp3Fault(const Bytes& bytes) {
    size_t at = 0;
    if (bytes.startsWith("ID3") && bytes.has(0, 10)) {
        size_t tag = 0;
        for (size_t i = 6; i < 10; ++i) tag = tag << 7 | (bytes.at(i) & 0x7f);
        at = 10 + tag;
    }
    const std::optional<uint16_t> sync = bytes.big16(at);
    if (!sync) return kCut;
    if ((*sync >> 5) != 0x7ff) return kNotItsKind;
    // Frames follow each other; what does not begin one ends the walk, as a tag after them does.
    while (const std::optional<size_t> length = mp3FrameLength(bytes, at)) {
        if (!bytes.has(at, *length)) return kCut;
        at += *length;
    }
    // The end came within the next frame's header.
    const bool headerBegun = bytes.has(at, 1) && !bytes.has(at, 4) && bytes.at(at) == 0xff &&
                             (!bytes.has(at, 2) || (bytes.at(at + 1) & 0xe0) == 0xe0);
    return headerBegun ? kCut : std::string_view();
}

}  // namespace

bool isMedia(std::string_view path) {
    return kindOf(path) != Kind::None;
}

bool isPicture(std::string_view path) {
    const Kind kind = kindOf(path);
    return kind == Kind::Png || kind == Kind::Jpeg || kind == Kind::Bmp;
}

std::string fault(std::string_view path, std::string_view text) {
    const Bytes bytes(text);
    std::string_view why;
    switch (kindOf(path)) {
        case Kind::Png: why = pngFault(bytes); break;
        case Kind::Jpeg: why = jpegFault(bytes); break;
        case Kind::Bmp: why = bmpFault(bytes); break;
        case Kind::Wav: why = wavFault(bytes); break;
        case Kind::Mp3: why = mp3Fault(bytes); break;
        case Kind::None: break;
    }
    return why.empty() ? std::string() : std::string(path) + " " + std::string(why);
}

}  // namespace whole_media
