/*
 * Reads codex tasks and reward grades from JSON, changing only the fields that the object
 * supplies.
 */
#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"
#include "ui/codex/IllustratedReward.h"
#include "ui/codex/IllustratedTask.h"

namespace {

// Treats a null value like an absent key, so a null can't overwrite a field.
bool given(const nlohmann::json& object, const char* key) {
    return !js::member(object, key).is_null();
}

void take(const nlohmann::json& object, const char* key, int32_t& field) {
    // The field's current value is also the fallback. Loading {"rate": 30} into a record with sort
    // 2 gives rate 30 and leaves sort at 2.
    if (given(object, key)) field = js::asInt(js::member(object, key), field);
}

}  // namespace

void IllustratedTask::loadJsonData(const nlohmann::json& object) {
    take(object, "collID", collID);
    take(object, "sort", sort);
    take(object, "tujianType", tujianType);
    take(object, "clientCheckID", clientCheckID);
    take(object, "judgeMode", judgeMode);
    take(object, "rate", rate);
}

void IllustratedReward::loadJsonData(const nlohmann::json& object) {
    take(object, "aID", aID);
    take(object, "sort", sort);
    take(object, "tujianType", tujianType);
    take(object, "rate", rate);
    if (given(object, "name")) name = js::asLooseString(js::member(object, "name"), name);
    // Kept as raw JSON, so its shape isn't checked here.
    if (given(object, "reward")) reward = js::member(object, "reward");
}
