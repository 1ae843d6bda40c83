#pragma once

#include <set>

#include "Source.h"

namespace bake {

struct BakeResult {
    std::set<std::string> made;  ///< paths in GameResources that were made anew
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

/// Brings out/<variant>/GameResources up to date with `assets`. What can be made is made even when there are errors.
BakeResult bakeAll(const fs::path& assets, const fs::path& out);

}  // namespace bake
