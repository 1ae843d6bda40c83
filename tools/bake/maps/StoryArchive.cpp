/*
 * Packs a list of byte strings into one archive: a header, the 256 byte values in order, a table
 * of slots, then the bodies one after another. Each entry goes through packed(), which turns it
 * into single bytes and back-references and hands their numbers to a BitWriter. The slot of an
 * entry records the size of its body, its full size and where the body begins.
 */
#include "StoryArchive.h"

#include <bit>

namespace bake {
namespace {

constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kSlotBytes = 12;
constexpr unsigned kLiterals = 256;
constexpr std::size_t kShortestCopy = 3;
/// A grid repeats itself from cell to cell and from row to row.
constexpr std::size_t kCopyDistances[] = {2, 200};

class BitWriter {
public:
    /// m - 1 ones and a zero, then m bits: together 2^m - 2 and what is left over.
    void number(std::size_t value) {
        // For 5, value + 2 is 7, so length is 2 and prefix is 2: the bits are 10, then 11 for the
        // remaining 3.
        const int length = int(std::bit_width(value + 2)) - 1;
        const std::size_t prefix = (std::size_t(1) << length) - 2;
        bits(prefix, length);
        bits(value - prefix, length);
    }

    Bytes bytes;

private:
    void bits(std::size_t value, int count) {
        for (int bit = count - 1; bit >= 0; --bit, ++written_) {
            if (written_ % 8 == 0) bytes += '\0';
            if (value >> bit & 1) bytes.back() |= char(0x80 >> written_ % 8);
        }
    }

    std::size_t written_ = 0;
};

Bytes packed(const Bytes& data) {
    BitWriter out;
    for (std::size_t at = 0; at < data.size();) {
        std::size_t longest = 0, from = 0;
        for (const std::size_t distance : kCopyDistances) {
            std::size_t length = 0;
            // A copy may run on past its own distance, so a long run of equal cells is a single
            // copy at distance 2.
            while (distance <= at && at + length < data.size() && data[at + length] == data[at + length - distance])
                ++length;
            if (length > longest) longest = length, from = distance;
        }
        if (longest < kShortestCopy) {
            out.number(std::uint8_t(data[at++]));
            continue;
        }
        out.number(kLiterals + from);
        out.number(longest - kShortestCopy);
        at += longest;
    }
    // A packed body is strictly shorter, so equal sizes in a slot mean bytes kept as they were.
    return out.bytes.size() < data.size() ? out.bytes : data;
}

}  // namespace

Bytes storyArchive(const std::vector<Bytes>& entries) {
    Bytes file = "QVPM";
    file.resize(kHeaderBytes);
    for (unsigned literal = 0; literal < kLiterals; ++literal) file += char(literal);

    // Offsets count from the start of the file: with two entries the first body begins at 16 + 256
    // + 24 = 296.
    const std::size_t start = file.size() + kSlotBytes * entries.size();
    Bytes bodies;
    for (const Bytes& entry : entries) {
        const Bytes body = packed(entry);
        for (const std::size_t field : {body.size(), entry.size(), start + bodies.size()})
            for (int shift = 24; shift >= 0; shift -= 8) file += char(field >> shift);
        bodies += body;
    }
    return file + bodies;
}

}  // namespace bake
