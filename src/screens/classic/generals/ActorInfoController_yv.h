#pragma once

namespace engine {
class Node;
}
class HistoryActor;

/// The general that it shows. Whoever opens it sets this, and clears the flag below.
inline HistoryActor* current_actor_yv = nullptr;
inline int CHANGEACTOR_YV = 0;

/// The layout screen with a general's details.
class ActorInfoController_yv {
public:
    static ActorInfoController_yv* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
    bool isViewVisible() const;
};
