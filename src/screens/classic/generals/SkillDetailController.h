#pragma once

namespace engine {
class Node;
}

/// The popup with a strategy's details.
class SkillDetailController {
public:
    static SkillDetailController* getInstance();
    void setInfo(int skillIndex, int generalId);
    void addParent(engine::Node* parent);
    void show(bool visible);
};
