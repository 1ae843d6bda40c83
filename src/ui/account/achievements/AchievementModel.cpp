/*
 * Reads the achievement table from its JSON file into the definitions, one for each entry and in
 * the order of the file. That order matters, because the lists address a definition by its index
 * and not by its id.
 */
#include "ui/account/achievements/AchievementModel.h"

#include <json/value.h>

#include "core/ChessFile.h"
#include "core/JsonAccess.h"

bool AchievementModel::loadConfig() {
    const auto text = ChessReadFile("json/dic_achievement.json");
    Json::Value table;
    // Neither failure reaches the loop, so the definitions stay as they were.
    if (!text || !js::parse(*text, table)) return false;
    for (const Json::Value& entry : table) {
        definitions.push_back({.type = js::getInt(entry, "type"),
                               .id = js::getInt(entry, "id"),
                               .experience = js::getInt(entry, "experience"),
                               .value = js::getInt(entry, "value"),
                               .image_enable = js::getInt(entry, "image_enable"),
                               .image_disable = js::getInt(entry, "image_disable"),
                               .name = js::getString(entry, "name"),
                               .detail = js::getString(entry, "detail")});
    }
    return true;
}
