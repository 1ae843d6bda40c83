/*
 * Compresses and expands blocks in memory with LZMA and zlib, reporting failure as a logged
 * warning and an empty optional. Neither format here carries its original size in a form these
 * functions read: the LZMA side relies on the caller's expected size, while the zlib side guesses
 * a buffer and enlarges it until the data fits. Both libraries take a buffer's capacity and
 * overwrite it with the length used, after which the strings are trimmed.
 */
#include "core/Compression.h"

#include <algorithm>
#include <cstdlib>

#include <zlib.h>
extern "C" {
#include <LzmaDec.h>
#include <LzmaEnc.h>
}

#include "platform/engine/system/Log.h"

namespace {

// The LZMA library allocates through this pair. They keep no state, so the allocator passed as the
// first parameter is ignored.
void* szalloc(void*, std::size_t size) {
    return std::malloc(size);
}
void szfree(void*, void* block) {
    std::free(block);
}

unsigned char* bytesOf(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}
const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

double ratio(std::size_t input, std::size_t output) {
    return static_cast<double>(input) / static_cast<double>(output);
}

/// LZMA cannot shrink anything further than this, so a forged size never reserves more than the block can fill.
constexpr std::int64_t kMaxLzmaRatio = 8192;

}  // namespace

std::optional<std::string> z7CompressData(std::string_view data, int level) {
    CLzmaEncProps properties;
    LzmaEncProps_Init(&properties);
    properties.level = level;

    ISzAlloc allocator{szalloc, szfree};
    std::string block(LZMA_PROPS_SIZE + data.size(), '\0');
    SizeT propertiesSize = LZMA_PROPS_SIZE;
    // The stream gets only as much room as the input has, so data that would grow makes the
    // encoder fail instead of yielding a larger block.
    SizeT streamSize = data.size();
    const SRes result = LzmaEncode(bytesOf(block) + LZMA_PROPS_SIZE, &streamSize, bytesOf(data), data.size(),
                                   &properties, bytesOf(block), &propertiesSize, 0, nullptr, &allocator, &allocator);
    if (result != SZ_OK) {
        engine::log::warn("z7compressdata failed");
        return std::nullopt;
    }
    block.resize(LZMA_PROPS_SIZE + streamSize);
    engine::log::debug("z7compressdata inputlength={} outputlength={} ratio={:f}", data.size(), block.size(),
                       ratio(data.size(), block.size()));
    return block;
}

std::optional<std::string> z7DecompressData(std::string_view block, std::int64_t expectedSize,
                                            std::string_view source) {
    const auto fail = [source] {
        if (source.empty())
            engine::log::warn("z7decompressdata failed");
        else
            engine::log::warn("z7decompressdata failed, reading {}", source);
        return std::nullopt;
    };
    if (block.size() < LZMA_PROPS_SIZE || expectedSize < 0) return fail();

    ISzAlloc allocator{szalloc, szfree};
    // The caller's size is capped by what the block could hold: 105 bytes claiming 5,000,000
    // reserve only 105 * 8192 = 860,160.
    std::string data(std::min<std::int64_t>(expectedSize, std::ssize(block) * kMaxLzmaRatio), '\0');
    SizeT produced = data.size();
    SizeT consumed = block.size() - LZMA_PROPS_SIZE;
    ELzmaStatus status{};
    // With LZMA_FINISH_ANY, decoding may stop once the buffer is full, even if the stream goes on.
    // A stream that ends too early is an error.
    const SRes result = LzmaDecode(bytesOf(data), &produced, bytesOf(block) + LZMA_PROPS_SIZE, &consumed,
                                   bytesOf(block), LZMA_PROPS_SIZE, LZMA_FINISH_ANY, &status, &allocator);
    if (result != SZ_OK) return fail();
    engine::log::debug("z7decompressdata inputlength={} outputlength={}", consumed + LZMA_PROPS_SIZE, produced);
    data.resize(produced);
    return data;
}

std::optional<std::string> zlibCompressData(std::string_view data, int level) {
    // The bound covers the worst case, so incompressible data still fits.
    uLongf size = compressBound(data.size());
    std::string stream(size, '\0');
    if (compress2(bytesOf(stream), &size, bytesOf(data), data.size(), level) != Z_OK) {
        engine::log::warn("zlibCompressData failed");
        return std::nullopt;
    }
    stream.resize(size);
    engine::log::debug("zlibCompressData inputLength={} outputLength={} ratio={:f}%", data.size(), size,
                       100 * ratio(data.size(), size));
    return stream;
}

std::optional<std::string> zlibDecompressData(std::string_view stream) {
    constexpr std::size_t kFirstGuess = 10;
    std::string data;
    // A stream of 100 bytes is tried with 1000, 2000, 4000 bytes and so on. An empty stream starts
    // at 0 and goes straight to the failure.
    for (std::size_t capacity = stream.size() * kFirstGuess; capacity > 0; capacity *= 2) {
        data.resize(capacity);
        // Set afresh in each round, because uncompress overwrites it.
        uLongf size = capacity;
        const int result = uncompress(bytesOf(data), &size, bytesOf(stream), stream.size());
        if (result == Z_OK) {
            data.resize(size);
            engine::log::debug("zlibDecompressData inputLength={} outputLength={}", stream.size(), size);
            return data;
        }
        // Only a buffer that is too small is worth another round; damaged data would fail at any
        // size.
        if (result != Z_BUF_ERROR) break;
    }
    engine::log::warn("zlibDecompressData failed");
    return std::nullopt;
}
