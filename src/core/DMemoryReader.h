#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

class DString;

/// Reads little-endian records and never passes the end of its data. A failed read leaves its target
/// alone; a failed read of a counted value may have consumed the count.
class DMemoryReader {
public:
    /// The bytes must outlive the reader.
    explicit DMemoryReader(std::string_view bytes) : data(bytes) {}
    DMemoryReader(const char* bytes, int length) : data(bytes, bytes ? std::max(length, 0) : 0) {}

    const char* getDataAddr() const { return data.data(); }
    int getDataLength() const { return static_cast<int>(data.size()); }
    int getIndex() const { return position; }
    int remaining() const { return getDataLength() - position; }

    bool trySeek(int index);
    bool trySkip(int count);
    /// The next bytes, in place.
    bool tryReadBytes(std::string_view& bytes, int count);

    /// Reads as many bytes as T has.
    template <std::integral T>
    bool tryRead(T& value) {
        std::string_view bytes;
        if (!tryReadBytes(bytes, sizeof(T))) return false;
        std::uint64_t bits = 0;
        for (std::size_t i = sizeof(T); i-- > 0;) bits = bits << 8 | static_cast<unsigned char>(bytes[i]);
        value = static_cast<T>(bits);
        return true;
    }

    template <std::integral T>
    bool tryReadChar(T& value) {
        return tryReadAs<std::int8_t>(value);
    }
    template <std::integral T>
    bool tryReadShort(T& value) {
        return tryReadAs<std::int16_t>(value);
    }
    template <std::integral T>
    bool tryReadInt(T& value) {
        return tryReadAs<std::int32_t>(value);
    }
    template <std::integral T>
    bool tryReadLongLong(T& value) {
        return tryReadAs<std::int64_t>(value);
    }

    /// Bare elements: both sides know the count.
    template <std::integral T>
    bool tryReadArray(T* values, int count) {
        if (!values || count < 0 || count > remaining() / static_cast<int>(sizeof(T))) return false;
        for (int i = 0; i < count; ++i) tryRead(values[i]);
        return true;
    }

    bool tryReadCharArray(char* values, int count) { return tryReadArray(values, count); }
    bool tryReadShortArray(short* values, int count) { return tryReadArray(values, count); }
    bool tryReadIntArray(int* values, int count) { return tryReadArray(values, count); }

    /// A count, then the elements. The rest of the capacity is zeroed.
    template <std::integral T>
    bool tryReadSizeArray(T* values, int capacity) {
        int count = 0;
        if (!values || !tryRead(count) || count < 0 || count > capacity) return false;
        std::fill_n(values, capacity, T{});
        return tryReadArray(values, count);
    }

    bool tryReadSizeCharArray(char* values, int capacity) { return tryReadSizeArray(values, capacity); }
    bool tryReadSizeShortArray(short* values, int capacity) { return tryReadSizeArray(values, capacity); }
    bool tryReadSizeIntArray(int* values, int capacity) { return tryReadSizeArray(values, capacity); }

    /// A count, then the bytes; the text ends at the first NUL among them.
    bool tryReadString(std::string& text);
    bool tryReadString(DString& text);

    /// The same into a fixed field. A text that fills the field loses its last byte to the terminator.
    bool tryReadSizeString(char* text, int capacity);
    bool tryReadSizeString(std::string& text, int capacity);

private:
    template <class Stored, class T>
    bool tryReadAs(T& value) {
        Stored stored{};
        if (!tryRead(stored)) return false;
        value = static_cast<T>(stored);
        return true;
    }

    std::string_view data;
    int position = 0;
};

// A value at a known offset. Outside the data they give 0 and the empty text.
int bytesToInt(std::string_view data, int offset);
short bytesToShort(std::string_view data, int offset);
std::string bytesToString(std::string_view data, int offset);

// A bare pointer would be measured as a C string.
int bytesToInt(const char*, int) = delete;
short bytesToShort(const char*, int) = delete;
std::string bytesToString(const char*, int) = delete;
