#pragma once

/// The forge.
class ForgingView {
public:
    static ForgingView* getInstance();

    void show(bool visible);
};
