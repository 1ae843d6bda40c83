/*
 * Derives the tests' paths from two macros set at compile time; `steps` gives a line of a play,
 * not a path.
 */
#include "support/Paths.h"

namespace fs = std::filesystem;

namespace support {

fs::path sourceDir() {
    return QV_SOURCE_DIR;
}

fs::path binaryDir() {
    return QV_BINARY_DIR;
}

fs::path contentDir(std::string_view variant) {
    return binaryDir() / "content" / variant;
}

std::string steps(std::string_view name) {
    return "include " + (sourceDir() / "tests/play/steps" / name).string();
}

}  // namespace support
