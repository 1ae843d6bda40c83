#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

/// Appends the little-endian values that DMemoryReader reads. There is no padding and no type tag.
class DMemoryWriter {
public:
    const std::string& bytes() const { return data; }
    const char* getDataAddr() const { return data.data(); }
    int getDataLength() const { return static_cast<int>(data.size()); }

    /// Makes room for that many bytes in all.
    void reAllocData(int size) {
        if (size > 0) data.reserve(static_cast<std::size_t>(size));
    }

    /// Writes as many bytes as T has.
    template <std::integral T>
    void write(T value) {
        const auto bits = static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) data += static_cast<char>(bits >> (8 * i));
    }

    void writeChar(char value) { write(value); }
    void writeShort(std::int16_t value) { write(value); }
    void writeInt(std::int32_t value) { write(value); }
    void writeLongLong(std::int64_t value) { write(value); }
    void writeBytes(std::string_view raw) { data += raw; }

    /// Bare elements: both sides know the count.
    template <std::integral T>
    void writeArray(const T* values, int count) {
        for (int i = 0; i < count; ++i) write(values[i]);
    }

    void writeCharArray(const char* values, int count) { writeArray(values, count); }
    void writeShortArray(const short* values, int count) { writeArray(values, count); }
    void writeIntArray(const int* values, int count) { writeArray(values, count); }

    /// The count, then the elements.
    template <std::integral T>
    void writeSizeArray(const T* values, int count) {
        writeInt(count);
        writeArray(values, count);
    }

    void writeSizeCharArray(const char* values, int count) { writeSizeArray(values, count); }
    void writeSizeShortArray(const short* values, int count) { writeSizeArray(values, count); }
    void writeSizeIntArray(const int* values, int count) { writeSizeArray(values, count); }

    /// The byte count, then the bytes with no terminator.
    void writeString(std::string_view text) {
        writeInt(static_cast<std::int32_t>(text.size()));
        writeBytes(text);
    }

private:
    std::string data;
};
