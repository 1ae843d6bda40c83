#pragma once

namespace engine {
class Node;
}

/// Plays the tutorial guides.
class GuideRController {
public:
    static GuideRController* getInstance();

    bool isShow() const;
    void addParent(engine::Node* parent);
    void show(bool visible);
    void setScene(int scene);
};
