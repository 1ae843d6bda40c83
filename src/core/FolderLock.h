#pragma once

#include <string>

/// Keeps a data folder to one program at a time: two games on one folder would each write saves and settings over
/// what the other had just read, and two services on one folder would each answer from rows that the other has
/// changed since. The lock is the system's own, so a program that is killed lets go of it at once, and it is one of
/// the open file, so a second hold in the same process is refused as well.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Taken { Yes, InUse, CannotLock };
    /// Holds the folder, made if need be, until the object goes, and writes this process's id into its lock file.
    Taken take(const std::string& folder);
    /// After `InUse`: the id of the process that holds the folder, as its lock file tells it; 0 when it tells none.
    long holder() const { return holder_; }

    static constexpr const char* kFileName = ".qvgame-lock";

private:
    int file_ = -1;
    long holder_ = 0;
};
