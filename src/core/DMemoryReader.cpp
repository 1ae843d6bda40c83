/*
 * Reads integers, byte runs and counted texts from a block of bytes, checking each step against
 * the end of the data. Reads move forward through trySkip and trySeek, which hold the bounds
 * checks and leave the position alone when they refuse. The free functions read at a given offset
 * without keeping a position.
 */
#include "core/DMemoryReader.h"

#include "core/DString.h"

namespace {

template <class T>
T valueAt(std::string_view data, int offset) {
    DMemoryReader reader(data);
    T value = 0;
    // If either step fails the value stays 0: four bytes at offset 3 of a six-byte block give 0.
    if (reader.trySeek(offset)) reader.tryRead(value);
    return value;
}

std::string upToTerminator(std::string_view bytes) {
    return std::string(bytes.substr(0, bytes.find('\0')));
}

}  // namespace

bool DMemoryReader::trySeek(int index) {
    // The length itself is a legal position, with nothing remaining.
    if (index < 0 || index > getDataLength()) return false;
    position = index;
    return true;
}

bool DMemoryReader::trySkip(int count) {
    // Comparing with remaining() first keeps the sum from overflowing on a huge count.
    return count >= 0 && count <= remaining() && trySeek(position + count);
}

bool DMemoryReader::tryReadBytes(std::string_view& bytes, int count) {
    if (!trySkip(count)) return false;
    // trySkip has already moved past the bytes, hence the step back.
    bytes = data.substr(position - count, count);
    return true;
}

bool DMemoryReader::tryReadString(std::string& text) {
    int count = 0;
    std::string_view bytes;
    if (!tryRead(count) || !tryReadBytes(bytes, count)) return false;
    text = upToTerminator(bytes);
    return true;
}

bool DMemoryReader::tryReadString(DString& text) {
    std::string read;
    if (!tryReadString(read)) return false;
    text = read;
    return true;
}

bool DMemoryReader::tryReadSizeString(char* text, int capacity) {
    int count = 0;
    if (capacity <= 0 || !tryRead(count) || count > capacity || !tryReadArray(text, count)) return false;
    text[capacity - 1] = '\0';
    return true;
}

bool DMemoryReader::tryReadSizeString(std::string& text, int capacity) {
    // The zeros end a short text: 3 bytes in a field of 8 leave five NULs behind them.
    std::string field(std::max(capacity, 0), '\0');
    if (!tryReadSizeString(field.data(), capacity)) return false;
    text = upToTerminator(field);
    return true;
}

int bytesToInt(std::string_view data, int offset) {
    return valueAt<std::int32_t>(data, offset);
}
short bytesToShort(std::string_view data, int offset) {
    return valueAt<std::int16_t>(data, offset);
}

std::string bytesToString(std::string_view data, int offset) {
    if (offset < 0 || static_cast<std::size_t>(offset) > data.size()) return {};
    return upToTerminator(data.substr(offset));
}
