#pragma once

#include "../Plan.h"
#include "Expression.h"

namespace bake {

/// A template, instrument or font with its parameters.
struct Layer {
    std::string name;
    Parameters parameters;
};

/// One line of a manifest, `OUTPUT... : name key=value... + name key=value...`, for one value of its {ranges}.
struct Recipe {
    std::string place;
    std::vector<std::string> outputs;
    std::vector<Layer> layers;
    /// The sprite sheet that the outputs are frames of; empty for files of their own.
    std::string sheet;

    /// Everything that was written for this recipe, as one text.
    std::string text() const;
    /// A job with this recipe's place, outputs and fingerprint, still without `make`.
    Job job(const Tree& tree) const;
};

std::vector<Recipe> readManifest(const fs::path& file);

}  // namespace bake
