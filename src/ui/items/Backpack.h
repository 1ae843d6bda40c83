#pragma once

/// The inventory.
class Backpack {
public:
    static Backpack* getInstance();
    void show(bool visible);
};
