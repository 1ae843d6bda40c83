/*
 * Reads kept files so that a damaged one is told from a missing one, and moves damaged ones out of
 * the way by renaming them. A read without text counts as damage only when something lies at the
 * path.
 */
#include "core/DamagedFile.h"

#include <fmt/format.h>

#include <filesystem>

#include "core/ChessFile.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"

namespace {

constexpr int kDamagedCopies = 9;

}  // namespace

std::string setDamagedFileAside(const std::string& path) {
    std::string aside = path + ".damaged";
    // With ".damaged" and ".damaged.2" taken, the name becomes ".damaged.3". The count ends the
    // loop at 9 even when that name is taken too.
    for (int copy = 2; holdsAnything(aside) && copy <= kDamagedCopies; ++copy)
        aside = fmt::format("{}.damaged.{}", path, copy);
    if (engine::FileUtils::renameFile(path, aside)) return aside;
    engine::log::warn("cannot set the damaged {} aside", path);
    return {};
}

bool holdsAnything(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling one counts as present, as does a path
    // whose lookup fails for lack of permission.
    return !path.empty() &&
           std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

KeptFile readKeptFile(std::string_view name, KeptForm form) {
    const std::string path = keptFilePath(name);
    KeptFile kept{.text = form == KeptForm::Plain ? ChessFile::directReadFile(path) : ChessReadFile(name, true)};
    kept.damaged = !kept.text && holdsAnything(path);
    return kept;
}

std::string keptFilePath(std::string_view name) {
    return ChessFile::getResourcePath(name, true, kGameResource);
}
