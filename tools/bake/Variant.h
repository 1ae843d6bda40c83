#pragma once

#include <nlohmann/json_fwd.hpp>

#include "Plan.h"

namespace bake {

/// One baked GameResources tree: the sample with a few switches overridden.
struct Variant {
    std::string name;
    /// The settings files as this variant has them, by output path.
    std::map<std::string, Bytes> settings;
    /// The application's own resources lie sealed: the game's, or in game-hall mode the hall's, which only the hall's
    /// configure.txt seals, as the hall reads no feature table of a module before it starts one.
    bool encrypted = false;
    /// The module lies sealed, by the hall's switch or by its own function.txt.
    bool moduleEncrypted = false;
    /// In game-hall mode, the folder under "modules/" in which the sample lies as a module to download.
    std::string moduleFolder;
    /// const.json sets D_SCENE_END: a story's `end` ends its list.
    bool sceneEnd = false;

    /// Whether the game reads this file through the encrypted container, in the application's resources or, with
    /// `inModule`, in the hall's module.
    bool encrypts(const std::string& output, bool inModule = false) const;
};

/// The variants of assets/sample/variants/, or a lone "classic" when there are none.
std::vector<Variant> loadVariants(const Plan& plan);

nlohmann::json parseJson(const fs::path& path);

}  // namespace bake
