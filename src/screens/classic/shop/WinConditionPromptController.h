#pragma once

#include <string>

namespace engine {
class Node;
}

/// The text that the popup shows.
inline std::string winConditionInfo;

/// The popup with the battle's victory conditions.
class WinConditionPromptController {
public:
    static WinConditionPromptController* getInstance();

    void show(bool shown);
    void addParent(engine::Node* parent);
};
