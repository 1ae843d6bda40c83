#pragma once

class DMemoryReader;
class DMemoryWriter;

/// What every part of a save can do, given its `fields`.
template <class Record>
struct SaveRecord {
    void reset() { static_cast<Record&>(*this) = Record(); }
    /// Fields that the version lacks keep their reset values. `convertIds` maps the predecessor game's ids.
    bool parseData(DMemoryReader* reader, int version, bool convertIds = false);
    /// Always in the current version.
    void saveData(DMemoryWriter* writer);

    bool operator==(const SaveRecord&) const = default;
};
