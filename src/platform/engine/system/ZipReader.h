#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/system/FileUtils.h"

struct zip;

namespace engine {

/// A zip archive whose entries all stay inside the folder that it is unpacked into.
class ZipReader {
public:
    enum class Refusal { Unreadable, EntryOutside };

    /// Nothing for a missing or damaged archive, or one with an absolute or ".." entry; `why`, when given, says which.
    static std::optional<ZipReader> open(const std::string& path, Refusal* why = nullptr);

    /// The names of folders end in '/'.
    const std::vector<std::string>& entries() const { return entries_; }

    std::optional<Bytes> read(const std::string& entry) const;

    /// Reports (entries done, entries) as it goes and stops at the first failure.
    [[nodiscard]] bool extractTo(const std::string& folder,
                                 const std::function<void(size_t, size_t)>& progress = {}) const;

private:
    bool extractEntry(const std::string& entry, const std::string& target) const;

    std::shared_ptr<zip> archive_;
    std::vector<std::string> entries_;
};

}  // namespace engine
