#pragma once

#include <string>

/// Special goods that the player's online data counts, such as gift boxes.
struct CuriosData {
    int goldId = 0;
    std::string iconPath, name, countText, infoText;
};
