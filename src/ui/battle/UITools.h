#pragma once

#include <string>

class HistoryActor;

class UITools {
public:
    /// The portrait that the general shows now, relative to the search paths.
    static std::string getFaceByHero(const HistoryActor* general);
    /// The portrait that the general table gives the general of that row.
    static std::string getFaceByRow(int generalRow);
};
