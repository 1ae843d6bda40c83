#pragma once

#include <nlohmann/json_fwd.hpp>

/// One of the goods that an optional box offers.
struct SelectItemData {
    int gid = 0;  ///< goods id
    int num = 0;
    int price = 0, propType = 0;

    void clearData() { *this = {}; }
    /// Absent members read 0.
    void loadJson(const nlohmann::json& value);
};
