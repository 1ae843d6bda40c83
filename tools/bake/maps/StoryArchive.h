#pragma once

#include "../Source.h"

namespace bake {

/// The archive of story walk grids ("Pmap.e5"). An entry is compressed whenever that makes it shorter.
Bytes storyArchive(const std::vector<Bytes>& entries);

}  // namespace bake
