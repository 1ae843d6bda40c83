#pragma once

/// The newer forge.
class ForgingViewNew {
public:
    static ForgingViewNew* getInstance();

    void show(bool visible);
};
