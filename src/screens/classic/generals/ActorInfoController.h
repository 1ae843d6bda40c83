#pragma once

namespace engine {
class Node;
}
class HistoryActor;

/// The general that it shows. Whoever opens it sets this, and clears the flag below.
inline HistoryActor* current_actor = nullptr;
inline int CHANGEACTOR = 0;

/// The older panel of a general.
class ActorInfoController {
public:
    static ActorInfoController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
