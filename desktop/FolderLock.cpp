/*
 * Holds a folder by an exclusive flock on a file inside it; the open descriptor is the lock, so
 * closing it lets go.
 */
#include "FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace desktop {

FolderLock::~FolderLock() {
    if (file_ >= 0) close(file_);
}

FolderLock::Taken FolderLock::take(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // Closed by a restart's exec, which takes the folder again.
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) return Taken::CannotLock;
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may overwrite errno.
        const bool held = errno == EWOULDBLOCK;
        close(file);
        return held ? Taken::InUse : Taken::CannotLock;
    }
    // Taking the same folder twice ends above with InUse, as flock sets separate opens against
    // each other.
    if (file_ >= 0) close(file_);
    file_ = file;
    return Taken::Yes;
}

}  // namespace desktop
