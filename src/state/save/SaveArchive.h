#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/DMemoryReader.h"
#include "core/DMemoryWriter.h"
#include "state/save/SaveRecord.h"
#include "state/save/SaveVersion.h"

// A save record describes its layout once, in `fields(archive)`. SaveReader fills the fields in that order and
// SaveWriter writes them. `archive(a, b)` takes numbers, records, arrays (without a count) and maps (with one).

/// Reads a body of any version. After the first failure it reads nothing more.
class SaveReader {
public:
    static constexpr bool kReading = true;

    SaveReader(DMemoryReader& in, int version, bool convertIds = false)
        : in_(in), version_(version), convertIds_(convertIds) {}

    int version() const { return version_; }
    bool ok() const { return ok_; }
    void require(bool condition) { ok_ = ok_ && condition; }
    /// Whether ids in the body are those of the predecessor game.
    bool convertsIds() const { return convertIds_; }
    void setConvertsIds(bool convert) { convertIds_ = convert; }

    template <class... Fields>
    void operator()(Fields&... fields) {
        (read(fields), ...);
    }
    template <class... Fields>
    void since(int version, Fields&... fields) {
        if (version_ >= version) (read(fields), ...);
    }

    /// Fields that are narrower in the body than in the record.
    template <class Stored, class... Fields>
    void as(Fields&... fields) {
        ((fields = next<Stored>()), ...);
    }

    /// Up to `width` bytes after their count.
    void chars(std::string& value, int width) {
        std::vector<char> bytes;
        counted(bytes, width);
        value.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
    }
    /// The same where the last byte is always a terminator.
    void text(std::string& value, int width) {
        chars(value, width);
        if (std::ssize(value) >= width) value.resize(width - 1);
    }

    /// A count and that many numbers; the array takes that length.
    template <class T>
    void counted(std::vector<T>& values, int capacity = INT_MAX) {
        values.assign(length(capacity, sizeof(T)), T{});
        for (T& value : values) read(value);
    }
    /// A count and that many numbers, into the start of an array that keeps its length.
    template <class Array>
    void block(Array& values) {
        const int count = length(static_cast<int>(values.size()), sizeof(values[0]));
        std::fill(values.begin(), values.end(), 0);
        for (int i = 0; i < count; ++i) read(values[i]);
    }
    /// A count and that many records.
    template <class T>
    void list(std::vector<T>& records) {
        records.clear();
        for (int left = entries(); left > 0 && ok_; --left) read(records.emplace_back());
    }

    /// Index and value of each entry that is not 0, into an array that keeps its length.
    template <class Array>
    void sparse(Array& values) {
        place(values, entries());
    }
    /// The same where the array takes `least` entries, or as many as there are pairs.
    template <class T>
    void sparse(std::vector<T>& values, int least) {
        const int count = entries();
        values.resize(std::max({count, least, 0}));
        place(values, count);
    }
    void sparse(std::map<int, uint8_t>& values, int) {
        for (int left = entries(); left > 0 && ok_; --left) {
            const int index = next<uint16_t>();
            read(values[index]);
        }
    }

private:
    template <class T>
    T next() {
        T value{};
        read(value);
        return value;
    }

    /// The length of an array: never negative, and never more than the body can hold.
    int length(int capacity, size_t elementSize) {
        const int count = next<int32_t>();
        require(count >= 0 && count <= capacity && count * elementSize <= static_cast<size_t>(in_.remaining()));
        return ok_ ? count : 0;
    }
    /// The length of a list or a map, where a negative count means none.
    int entries() {
        const int count = std::max(next<int32_t>(), 0);
        require(static_cast<size_t>(count) <= static_cast<size_t>(in_.remaining()));
        return ok_ ? count : 0;
    }

    template <class Array>
    void place(Array& values, int count) {
        std::fill(values.begin(), values.end(), 0);
        for (; count > 0 && ok_; --count) {
            const size_t index = next<uint16_t>();
            const auto value = next<typename Array::value_type>();
            if (index < values.size()) values[index] = value;
        }
    }

    template <class T>
    void read(T& field) {
        if constexpr (std::is_same_v<T, bool>) {
            field = next<int32_t>() != 0;
        } else if constexpr (std::is_same_v<T, float>) {
            field = std::bit_cast<float>(next<int32_t>());
        } else if constexpr (std::is_integral_v<T>) {
            require(ok_ && in_.tryRead(field));
        } else {
            field.fields(*this);
        }
    }
    template <class T, size_t N>
    void read(std::array<T, N>& values) {
        for (T& value : values) read(value);
    }
    template <class A, class B>
    void read(std::pair<A, B>& pair) {
        (*this)(pair.first, pair.second);
    }
    template <class Value>
    void read(std::map<int, Value>& map) {
        map.clear();
        for (int left = entries(); left > 0 && ok_; --left) {
            const int key = next<int32_t>();
            read(map[key]);
        }
    }

    DMemoryReader& in_;
    int version_;
    bool convertIds_;
    bool ok_ = true;
};

/// Writes the current version.
class SaveWriter {
public:
    static constexpr bool kReading = false;

    explicit SaveWriter(DMemoryWriter& out) : out_(out) {}

    static constexpr int version() { return SaveVersion::Current; }

    template <class... Fields>
    void operator()(Fields&... fields) {
        (write(fields), ...);
    }
    template <class... Fields>
    void since(int, Fields&... fields) {
        (write(fields), ...);
    }
    template <class Stored, class... Fields>
    void as(const Fields&... fields) {
        (out_.write(static_cast<Stored>(fields)), ...);
    }

    void chars(std::string value, int width) {
        value.resize(width, '\0');
        block(value);
    }
    void text(const std::string& value, int width) { chars(value, width); }

    template <class T>
    void counted(std::vector<T>& values, int = INT_MAX) {
        block(values);
    }
    template <class T>
    void list(std::vector<T>& records) {
        block(records);
    }
    template <class Array>
    void block(Array& values) {
        as<int32_t>(values.size());
        for (auto& value : values) write(value);
    }

    template <class Array>
    void sparse(Array& values, int = 0) {
        as<int32_t>(values.size() - std::count(values.begin(), values.end(), 0));
        for (size_t index = 0; index < values.size(); ++index) {
            if (values[index] == 0) continue;
            as<uint16_t>(index);
            write(values[index]);
        }
    }
    void sparse(std::map<int, uint8_t>& values, int limit) {
        std::vector<uint8_t> flat(std::max(limit, 0));
        for (const auto& [index, value] : values)
            if (index >= 0 && index < limit) flat[index] = value;
        sparse(flat);
    }

private:
    template <class T>
    void write(T& field) {
        if constexpr (std::is_same_v<T, bool>) {
            as<int32_t>(field);
        } else if constexpr (std::is_same_v<T, float>) {
            out_.write(std::bit_cast<int32_t>(field));
        } else if constexpr (std::is_integral_v<T>) {
            out_.write(field);
        } else {
            field.fields(*this);
        }
    }
    template <class T, size_t N>
    void write(std::array<T, N>& values) {
        for (T& value : values) write(value);
    }
    template <class A, class B>
    void write(std::pair<A, B>& pair) {
        (*this)(pair.first, pair.second);
    }
    template <class Value>
    void write(std::map<int, Value>& map) {
        as<int32_t>(map.size());
        for (auto& [key, value] : map) {
            as<int32_t>(key);
            write(value);
        }
    }

    DMemoryWriter& out_;
};

template <class Record>
bool SaveRecord<Record>::parseData(DMemoryReader* reader, int version, bool convertIds) {
    reset();
    SaveReader archive(*reader, version, convertIds);
    archive(static_cast<Record&>(*this));
    return archive.ok();
}

template <class Record>
void SaveRecord<Record>::saveData(DMemoryWriter* writer) {
    SaveWriter archive(*writer);
    archive(static_cast<Record&>(*this));
}

/// Stands after the definition of a record's `fields`, so that the headers need not know the archives.
#define INSTANTIATE_SAVE_RECORD(Record)        \
    template void Record::fields(SaveReader&); \
    template void Record::fields(SaveWriter&); \
    template struct SaveRecord<Record>
