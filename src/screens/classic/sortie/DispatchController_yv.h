#pragma once

#include <string>

namespace engine {
class Node;
}

/// The way into the sortie (chu zhan) screen: `addParent`, for a world boss `setBOSSID` and `setBOSSInfo`, then `show`.
class DispatchController_yv {
public:
    static DispatchController_yv* getInstance();

    void addParent(engine::Node* node) { parent = node; }
    void show(bool visible);
    /// Closes the screen when it shows.
    bool popView();

    void setBOSSID(int id);
    /// The boss's generals, joined by "&".
    void setBOSSInfo(const std::string& ids);
    /// 0 unless a world-boss battle is being prepared.
    int getBossID() const { return bossId; }

private:
    engine::Node* parent = nullptr;
    int bossId = 0;
};
