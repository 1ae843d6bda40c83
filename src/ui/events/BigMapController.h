#pragma once

namespace engine {
class Node;
}

/// The map of the realm, from which the later stages are entered. There is one for the whole run, built on first use
/// and then only shown and hidden.
class BigMapController {
public:
    static BigMapController* getInstance();

    /// Only the first parent counts: the map stays where it was first put.
    virtual void addParent(engine::Node* parent) = 0;
    virtual void show(bool visible) = 0;
    /// Scrolls the map so that the general stands in the middle.
    virtual void layerFollowActor() = 0;
    /// Scrolls to the city of the next stage and points it out.
    virtual void getNextScene() = 0;

protected:
    ~BigMapController() = default;
};
