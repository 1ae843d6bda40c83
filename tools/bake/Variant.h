#pragma once

#include <nlohmann/json_fwd.hpp>

#include "Plan.h"

namespace bake {

/// One baked GameResources tree: the sample with a few switches overridden.
struct Variant {
    std::string name;
    /// The settings files as this variant has them, by output path.
    std::map<std::string, Bytes> settings;
    bool encrypted = false;
    /// In game-hall mode, the folder under "modules/" in which the sample lies as a module to download.
    std::string moduleFolder;

    /// Whether the game reads this file through the encrypted container.
    bool encrypts(const std::string& output) const;
};

/// The variants of assets/sample/variants/, or a lone "classic" when there are none.
std::vector<Variant> loadVariants(const Plan& plan);

nlohmann::json parseJson(const fs::path& path);

}  // namespace bake
