#pragma once

#include <string>

namespace engine {
class Node;
}
class HistoryActor;
class HistoryGood;

/// The detail and enchant view of a piece of equipment.
class AccessoryController {
public:
    static AccessoryController* getInstance();

    void addParent(engine::Node* parent);
    void show(bool visible);
    bool isShown() const;
    void setHistoryGood(HistoryGood* good, const std::string& name, const std::string& iconPath);
    /// Null for an item that nobody wears.
    void setHistoryActor(HistoryActor* actor);
    void setModify(bool modify);
};
