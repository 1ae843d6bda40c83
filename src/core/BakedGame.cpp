/*
 * Finds out which files of a baked game a folder lacks, working only from the text of the feature
 * table and a callback that answers for each path, so it opens no file itself. The table yields
 * the game's own folder, and the key files are looked for below it. One check stops at the first
 * gap, the other gathers them all.
 */
#include "core/BakedGame.h"

#include <json/value.h>

#include "core/JsonAccess.h"
#include "core/SafeName.h"

namespace baked_game {

std::optional<std::string> gameFolder(std::string_view featureText) {
    Json::Value table;
    if (!js::parse(featureText, table) || !table.isObject()) return std::nullopt;
    const Json::Value& name = js::member(table, "GamePath");
    // The start reads its game from "GameResources/" and this name: without one it reads the feature table's own
    // folder.
    if (!name.isString() || !isPlainName(name.asString())) return std::nullopt;
    return "GameResources/" + name.asString() + "/";
}

std::string lacks(const std::optional<std::string>& featureText, const Holds& holds) {
    // The order matters: the table names the folder, and the folder is needed to build the paths
    // of the key files.
    if (!featureText) return std::string(kFeatureFile);
    const std::optional<std::string> game = gameFolder(*featureText);
    if (!game) return "the game folder that " + std::string(kFeatureFile) + " names as its \"GamePath\"";
    for (const std::string_view file : kKeyFiles)
        if (const std::string path = *game + std::string(file); !holds(path)) return path;
    return {};
}

std::vector<std::string> lacksForTheStart(const std::optional<std::string>& featureText, const Holds& holds) {
    std::vector<std::string> missing;
    for (const std::string_view file : kSharedStartFiles)
        if (std::string path = std::string(kSharedFolder) + std::string(file); !holds(path))
            missing.push_back(std::move(path));
    // Without the table the game's folder is unknown, so its key files cannot be listed.
    if (!featureText) {
        missing.emplace_back(kFeatureFile);
        return missing;
    }
    const std::optional<std::string> game = gameFolder(*featureText);
    if (!game) {
        // Borrows the wording for an unusable folder name; lacks returns it before it asks for any
        // file.
        missing.push_back(lacks(featureText, holds));
        return missing;
    }
    for (const std::string_view file : kKeyFiles)
        if (std::string path = *game + std::string(file); !holds(path)) missing.push_back(std::move(path));
    return missing;
}

}  // namespace baked_game
