#pragma once

namespace engine {
class Node;
}

/// The historical notes.
class HistoricalInfoController {
public:
    static HistoricalInfoController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
