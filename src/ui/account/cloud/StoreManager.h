#pragma once

/// The cloud store of saves and replays.
class StoreManager {
public:
    static StoreManager* getInstance();

    /// Whether the player may upload or download; saves then go under their new names.
    bool useNewStore() const;
};
