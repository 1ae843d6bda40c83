#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

/// One codex task from the server: a general, a piece of equipment or an item to collect.
struct IllustratedTask {
    int32_t collID = 0;         ///< the task's own id
    int32_t sort = 0;           ///< the codex entry it belongs to
    int32_t tujianType = 0;     ///< 1 generals, 2 equipment, 3 items; 999 counts for every type
    int32_t clientCheckID = 0;  ///< the general or item that fulfils it, counted from 1
    int32_t judgeMode = 0;      ///< 1 or 3: the game checks the task itself
    int32_t rate = 0;           ///< the score it gives once completed

    /// Takes each of its keys that is there and not null; the others keep their values.
    void loadJsonData(const nlohmann::json& object);
};
