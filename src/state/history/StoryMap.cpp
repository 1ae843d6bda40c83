/*
 * Finds the walk grid of a story background in the packed file, unpacks it and keeps it in History
 * until it is freed. GenerateRMapArray turns the background number into a directory entry,
 * decodeLS checks that entry and unpacks it through BitStream, and makeWalkGrid spreads the cells
 * into a grid. If the file cannot be read or decodeLS refuses the entry, the grid already held
 * stays.
 */
#include <algorithm>

#include "core/ChessFile.h"
#include "state/History.h"

// "Pmap.e5" holds the walk grids of the story backgrounds: a header, a table of literals, a directory of
// (packed length, unpacked length, offset) in big-endian words, and the entries.

namespace {

constexpr int kFirstBackground = 41;
constexpr size_t kLiteralTable = 16;
constexpr size_t kLiteralCount = 256;
constexpr size_t kDirectory = kLiteralTable + kLiteralCount;
constexpr size_t kDirectorySlot = 12;
constexpr size_t kLongestPackedEntry = 256001;
constexpr size_t kShortestCopy = 3;

constexpr int kGridSide = 100;
constexpr size_t kEntryHeader = 16;
constexpr size_t kEntryBytes = kEntryHeader + 2 * kGridSide * kGridSide;

// The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended over the higher bits.
size_t bigEndianWord(std::string_view bytes, size_t offset) {
    size_t word = 0;
    for (const char byte : bytes.substr(offset, 4)) word = word << 8 | static_cast<uint8_t>(byte);
    return word;
}

class BitStream {
public:
    explicit BitStream(std::string_view bytes) : bytes_(bytes) {}

    /// Ones up to a zero, then as many bits again; the number is the sum of both parts.
    std::optional<size_t> number() {
        // A prefix of w bits, closing zero included, is 2^w - 2, so the ranges join without gaps:
        // 0 then 1 gives 1, 10 then 01 gives 2 + 1 = 3, 110 then 000 gives 6. With 31 bits the sum
        // still fits in 32.
        constexpr int kLongestPrefix = 31;
        size_t prefix = 0, suffix = 0;
        int width = 0;
        do {
            if (++width > kLongestPrefix || !appendBit(prefix)) return std::nullopt;
        } while (prefix & 1);
        while (width-- > 0)
            if (!appendBit(suffix)) return std::nullopt;
        return prefix + suffix;
    }

private:
    bool appendBit(size_t& value) {
        if (position_ >= bytes_.size() * 8) return false;
        value = value << 1 | (static_cast<uint8_t>(bytes_[position_ / 8]) >> (7 - position_ % 8) & 1);
        ++position_;
        return true;
    }

    std::string_view bytes_;
    size_t position_ = 0;
};

std::optional<std::vector<uint8_t>> unpack(std::string_view packed, std::string_view literals, size_t length) {
    std::vector<uint8_t> out;
    BitStream bits(packed);
    while (out.size() < length) {
        const auto code = bits.number();
        if (!code) return std::nullopt;
        if (*code < kLiteralCount) {
            out.push_back(literals[*code]);
            continue;
        }
        // Code 257 is distance 1, the last byte written; code 256 would be distance 0 and is
        // refused.
        const size_t distance = *code - kLiteralCount;
        const auto extra = bits.number();
        if (!extra || distance == 0 || distance > out.size()) return std::nullopt;
        // Goes byte by byte because a copy may overlap its own output: distance 1 with extra 0
        // repeats the last byte three times. A copy is cut off at the entry's length.
        for (size_t left = *extra + kShortestCopy; left > 0 && out.size() < length; --left)
            out.push_back(out[out.size() - distance]);
    }
    return out;
}

/// An open cell also opens its neighbours, but a blocked cell that is visited later closes itself again.
ByteGrid makeWalkGrid(std::vector<uint8_t> entry) {
    // A shorter entry is filled up with zeros, so the loop can read every cell.
    entry.resize(kEntryBytes);
    ByteGrid grid(kGridSide, kGridSide);
    for (int y = 0; y < kGridSide; ++y) {
        for (int x = 0; x < kGridSide; ++x) {
            if (entry[kEntryHeader + 2 * (y * kGridSide + x) + 1] == History::kRMapFloor) {
                grid.set(x, y, History::kRMapFloor);
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) grid.set(x + dx, y + dy, History::kRMapObstacle);
        }
    }
    return grid;
}

}  // namespace

std::optional<std::vector<uint8_t>> History::decodeLS(std::string_view file, int entry) {
    if (entry < 0) return std::nullopt;
    const size_t slot = kDirectory + kDirectorySlot * entry;
    // This also ensures a complete literal table, which lies before the directory and is indexed
    // unchecked in unpack.
    if (slot + kDirectorySlot > file.size()) return std::nullopt;

    const size_t packedLength = bigEndianWord(file, slot);
    const size_t length = bigEndianWord(file, slot + 4);
    const size_t offset = bigEndianWord(file, slot + 8);
    if (length > kEntryBytes || packedLength > kLongestPackedEntry || offset + packedLength > file.size())
        return std::nullopt;

    const std::string_view packed = file.substr(offset, packedLength);
    if (packedLength == length) return std::vector<uint8_t>(packed.begin(), packed.end());
    return unpack(packed, file.substr(kLiteralTable, kLiteralCount), length);
}

void History::GenerateRMapArray(int bgNumber) {
    // Numbers below 41 use entry 0; 43 gives entry 2, whose slot starts at 272 + 24 = 296.
    const int entry = std::max(bgNumber, kFirstBackground) - kFirstBackground;
    // FreeRMapArray leaves rmap_id as it is, so the empty check is what makes the next call read
    // again.
    if (rmap_id == entry && !rmap.empty()) return;
    const auto file = ChessReadFile("Pmap.e5");
    auto bytes = file ? decodeLS(*file, entry) : std::nullopt;
    if (!bytes) return;

    rmap = makeWalkGrid(std::move(*bytes));
    rmap_width = rmap_height = kGridSide;
    rmap_id = entry;
}

void History::FreeRMapArray() {
    rmap = {};
}
