#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

/// One reward grade of a codex type, from the server.
struct IllustratedReward {
    int32_t aID = 0;
    int32_t sort = 0;  ///< the server's own ordering
    int32_t tujianType = 0;
    std::string name;
    int32_t rate = 0;       ///< the score it needs, and the key of its grade in the score table
    nlohmann::json reward;  ///< the goods it gives

    /// Takes each of its keys that is there and not null; the others keep their values.
    void loadJsonData(const nlohmann::json& object);
};
