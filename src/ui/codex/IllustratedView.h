#pragma once

/// The collection codex.
class IllustratedView {
public:
    static IllustratedView* getInstance();

    bool init();
};
