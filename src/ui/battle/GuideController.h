#pragma once

namespace engine {
class Node;
}

class BattleScreen;

/// The new player's tutorial overlay.
class GuideController {
public:
    static GuideController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
    void setBattleScreen(BattleScreen* screen);
    void setGuidType(int type);
    bool isShow() const;
    int getGuidType() const;
};
