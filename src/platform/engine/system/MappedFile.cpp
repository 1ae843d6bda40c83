/*
 * Finds a file through the search paths and maps the whole of it into memory, handing out a shared
 * owner whose last release unmaps it.
 */
#include "platform/engine/system/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/system/FileUtils.h"

namespace engine {

std::shared_ptr<const MappedFile> MappedFile::open(const std::string& name) {
    const std::string path = FileUtils::fullPathForFilename(name);
    if (path.empty()) return nullptr;
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return nullptr;
    struct stat status {};
    void* start = MAP_FAILED;
    // mmap refuses a length of zero, so an empty file leaves `start` at MAP_FAILED.
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        start = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, file, 0);
    // The mapping outlives its descriptor.
    close(file);
    if (start == MAP_FAILED) return nullptr;
    return std::shared_ptr<const MappedFile>(new MappedFile(start, static_cast<std::size_t>(status.st_size)));
}

MappedFile::~MappedFile() {
    munmap(start_, size_);
}

}  // namespace engine
