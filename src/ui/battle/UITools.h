#pragma once

#include <string>

class HistoryActor;

class UITools {
public:
    /// The portrait that the general table gives it, relative to the search paths.
    static std::string getFaceByHero(const HistoryActor* general);
    static std::string getFaceByRow(int generalRow);
};
