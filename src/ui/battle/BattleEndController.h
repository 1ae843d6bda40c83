#pragma once

#include <array>

namespace engine {
class Node;
}
class HistoryGood;

/// The money (chou jin) and the items that the last battle has won; null for an empty place.
inline int choujinNum = 0;
inline std::array<HistoryGood*, 3> battleBonusGood{};

/// The popup at the end of a won battle, which opens the trophies.
class BattleEndController {
public:
    static BattleEndController* getInstance();

    void show(bool visible);
    void addParent(engine::Node* parent);
};
