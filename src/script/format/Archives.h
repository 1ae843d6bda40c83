/*
 * Moves the parameters of script commands between memory and two binary formats, scene files and
 * replay records. A parameter struct lists its members once in fields(v), and the visitor passed
 * as v decides what happens to them, so the order of those calls is the layout of both formats.
 * SceneReader reads the scene layout, while Record holds the replay layout that RecordWriter and
 * RecordReader share. In both readers a failed read turns ok false and the reads after it are
 * skipped.
 */
#pragma once

#include "core/DMemoryReader.h"
#include "core/DMemoryWriter.h"
#include "script/format/Fields.h"

namespace params {

/// Fills parameters from a scene file.
struct SceneReader {
    DMemoryReader& in;
    bool ok = true;

    // A scene value has a 16-bit word in front of it, which is skipped.
    void word(int16_t& value, const Field&) { ok = ok && skipWord() && in.tryRead(value); }
    void full(int32_t& value, const Field&) { ok = ok && skipWord() && in.tryRead(value); }
    // Takes a short and skips the word behind it, so a slot fills the same room as a full value.
    void slot(auto& value, const Field&) { ok = ok && skipWord() && in.tryReadShort(value) && skipWord(); }
    void text(std::string& value, const Field&) {
        value.clear();
        ok = ok && skipWord();
        // Reads up to the zero byte, which is consumed but not added. A failed read ends the loop
        // too.
        for (char c = 0; (ok = ok && in.tryRead(c)) && c != 0;) value += c;
    }
    void list(std::vector<int16_t>& values, const Field& field) {
        int16_t count = 0;
        word(count, field);
        // A negative count is a failure and leaves the list empty.
        ok = ok && count >= 0;
        values.resize(ok ? count : 0);
        // Items of a list follow one another with no word in front, unlike those of words().
        for (int16_t& value : values) ok = ok && in.tryRead(value);
    }
    void words(auto& values, const Field& field) {
        for (int16_t& value : values) word(value, field);
    }
    void entries(auto& table) {
        for (auto& entry : table) entry.fields(*this);
    }
    // Such values are not in a scene file, so they keep their initial value.
    void recorded(auto&) {}

private:
    bool skipWord() { return in.trySkip(sizeof(int16_t)); }
};

/// What the two directions of a replay record share. `Self` moves one value.
template <class Self>
struct Record {
    void word(auto& value, const Field&) { recorded(value); }
    void full(auto& value, const Field&) { recorded(value); }
    void slot(auto& value, const Field&) { recorded(value); }
    void text(std::string& value, const Field&) { recorded(value); }
    void list(std::vector<int16_t>& values, const Field& field) {
        // When writing, this is the count to store; when reading, the transfer replaces it and the
        // list is resized to match.
        auto count = static_cast<int16_t>(values.size());
        recorded(count);
        values.resize(std::max<int>(count, 0));
        words(values, field);
    }
    void words(auto& values, const Field&) {
        for (int16_t& value : values) recorded(value);
    }
    void entries(auto& table) {
        for (auto& entry : table) {
            int16_t entryCode = 0;  // an entry is recorded like a command of its own, with code 0
            recorded(entryCode);
            entry.fields(*this);
        }
    }
    // Self must derive from Record of itself, or this cast is invalid.
    void recorded(auto& value) { static_cast<Self*>(this)->transfer(value); }
};

struct RecordWriter : Record<RecordWriter> {
    explicit RecordWriter(DMemoryWriter& writer) : out(writer) {}
    // The width written follows the member's type, so changing an int16_t member to int32_t
    // changes the record.
    void transfer(std::integral auto value) { out.write(value); }
    void transfer(const std::string& value) { out.writeString(value); }

    DMemoryWriter& out;
};

struct RecordReader : Record<RecordReader> {
    explicit RecordReader(DMemoryReader& reader) : in(reader) {}
    void transfer(std::integral auto& value) { ok = ok && in.tryRead(value); }
    void transfer(std::string& value) { ok = ok && in.tryReadString(value); }

    DMemoryReader& in;
    bool ok = true;
};

}  // namespace params
