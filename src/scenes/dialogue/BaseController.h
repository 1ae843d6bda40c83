#pragma once

namespace engine {
class Node;
}

/// Puts a view on a parent, takes it off again, and remembers which it did last.
class BaseController {
public:
    virtual ~BaseController() = default;

    virtual void addToParent(engine::Node* parent, int zOrder);
    virtual void removeFromParent();
    virtual bool isShow() const { return shown; }
    virtual bool init();

protected:
    engine::Node* viewNode = nullptr;  ///< not owned

private:
    bool shown = false;
};
