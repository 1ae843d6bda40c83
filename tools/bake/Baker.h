#pragma once

#include <set>

#include "Source.h"

namespace bake {

struct BakeResult {
    std::set<std::string> made;  ///< paths in GameResources that were made anew
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

/// Brings out/<variant>/GameResources up to date with `assets`. A bake with errors changes nothing there.
BakeResult bakeAll(const fs::path& assets, const fs::path& out);

}  // namespace bake
