#pragma once

#include <functional>
#include <string>
#include <string_view>

enum PERMISSION_TYPE : int { PERMISSION_UPLOAD = 1, PERMISSION_DOWNLOAD = 2 };

/// The cloud store of saves and replays.
class StoreManager {
public:
    static StoreManager* getInstance();
    void uploadStoreData(const std::string& text, int type, std::function<void(bool)> done);

    /// Whether the player may upload or download; saves then go under their new names.
    bool useNewStore() const;
    bool storePermission(PERMISSION_TYPE type) const;
    /// Makes the bytes of a save file the slot's cloud copy.
    void uploadStore(int slot, std::string_view bytes, std::function<void(bool)> done);

    void getPermission(std::function<void(bool)> done);
};
