#pragma once

namespace engine {
class Node;
}

/// The older title.
class LogoaController {
public:
    static LogoaController* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
