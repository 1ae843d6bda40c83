#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// A file's bytes, mapped read-only: a page is read when it is first touched, and the system shares it with every
/// other process that maps the file. Files are replaced by renaming a new one over them, so the bytes never change
/// while they are mapped.
class MappedFile {
public:
    /// Null when no search path holds the file, or when it is empty or cannot be mapped.
    static std::shared_ptr<const MappedFile> open(const std::string& name);

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::string_view bytes() const { return {static_cast<const char*>(start_), size_}; }

private:
    MappedFile(void* start, std::size_t size) : start_(start), size_(size) {}

    void* start_;
    std::size_t size_;
};

}  // namespace engine
