#pragma once

/// The newer inventory.
class BackpackNew {
public:
    static BackpackNew* getInstance();

    void show(bool visible);
};
