#pragma once

#include "SceneNames.h"

namespace bake {

struct Scene {
    Bytes bytes;
    /// The rows and files that it names.
    std::vector<Reference> references;
};

/// Assembles scene text, which docs/scenes.md describes. Throws BakeError with `file` and the line of a mistake.
Scene assembleScene(std::string_view source, const std::string& file, const SceneNames& names);

}  // namespace bake
