#pragma once

#include <string>

namespace engine {

/// Exchanges the names of two folders in one step of the file system, so that a kill leaves each name on one whole
/// folder. False, and nothing changed, where the file system cannot.
bool swapFolders(const std::string& first, const std::string& second);

}  // namespace engine
