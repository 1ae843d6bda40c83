#pragma once

namespace engine {
class Node;
}

/// The battle's tutorial guide.
class GuideSController {
public:
    static GuideSController* getInstance();
    bool isShow() const;
    void setGuide(int guide);
    void show(bool shown);
    void addParent(engine::Node* parent);
};
