/*
 * Needs both names to exist on one file system. Remembered look-ups are dropped because the same
 * path may now lead to the other folder's file.
 */
#include "platform/engine/system/FolderSwap.h"

#include <fcntl.h>

#include <cstdio>

#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"

namespace engine {

bool swapFolders(const std::string& first, const std::string& second) {
    const bool swapped = ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0;
    FileUtils::purgeCachedEntries();
    if (!swapped) log::warn("cannot exchange {} and {}", first, second);
    return swapped;
}

}  // namespace engine
