#pragma once

/// The screen that saves and loads games.
class StoreLoadController {
public:
    static StoreLoadController* getInstance();
    enum StoreLoadType { SAVE, LOAD };
    void setType(StoreLoadType type);
    void show(bool visible);
    bool isShown() const;
};
