#include "core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string>

namespace {

/// The process id that the lock file holds; 0 when it holds none.
long readHolder(int file) {
    char text[32] = {};
    const ssize_t read = pread(file, text, sizeof text - 1, 0);
    long holder = 0;
    if (read > 0) std::from_chars(text, text + read, holder);
    return holder > 0 ? holder : 0;
}

}  // namespace

FolderLock::~FolderLock() {
    if (file_ >= 0) close(file_);
}

FolderLock::Taken FolderLock::take(const std::string& folder) {
    holder_ = 0;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // Closed by a restart's exec, which takes the folder again.
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) return Taken::CannotLock;
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        if (held) holder_ = readHolder(file);
        close(file);
        return held ? Taken::InUse : Taken::CannotLock;
    }
    // Only for the words of a refused one: the lock itself is the flock, which no text in the file can fake or keep.
    const std::string self = std::to_string(getpid()) + "\n";
    if (ftruncate(file, 0) != 0 || pwrite(file, self.data(), self.size(), 0) < 0) holder_ = 0;
    if (file_ >= 0) close(file_);
    file_ = file;
    return Taken::Yes;
}
