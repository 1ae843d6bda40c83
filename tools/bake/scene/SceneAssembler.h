#pragma once

#include "SceneNames.h"
#include "Statements.h"
#include "TextFit.h"

namespace bake {

struct Scene {
    Bytes bytes;
    /// The rows and files that it names.
    std::vector<Reference> references;
    /// The texts that will not fit where they are shown.
    std::vector<std::string> warnings;
};

/// Assembles scene text, which docs/scenes.md describes. Throws BakeError with `file` and the line of a mistake.
/// With `fit`, it warns of texts that will not fit.
Scene assembleScene(std::string_view source, const std::string& file, const SceneNames& names,
                    const TextFit* fit = nullptr);
/// The same, of scene text already read into statements.
Scene assembleStatements(const std::vector<Statement>& statements, const std::string& file, const SceneNames& names,
                         const TextFit* fit = nullptr);

}  // namespace bake
