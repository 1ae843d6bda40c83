#pragma once

#include <string>

namespace desktop {

/// Keeps a data folder to one game at a time: two games on one folder would each write saves, settings and the
/// service's data over what the other had just read. The lock is the system's own, so a game that is killed lets go
/// of it at once.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Taken { Yes, InUse, CannotLock };
    /// Holds the folder, made if need be, until the object goes.
    Taken take(const std::string& folder);

    static constexpr const char* kFileName = ".qvgame-lock";

private:
    int file_ = -1;
};

}  // namespace desktop
