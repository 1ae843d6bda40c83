#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/store/EncryptedDatabase.h"

/// The bodies of HTTP replies, kept in an encrypted file. Past 90 % of its size limit the least recently used ones go,
/// down to 70 %. A cache that could not be opened stores and finds nothing.
class HttpCacheManager {
public:
    static constexpr int64_t kSizeLimit = 102'400'000;

    struct Entry {
        std::string data;
        int64_t storedTime = 0;  ///< Seconds since 1970.
    };

    /// The game's cache, in the writable directory of the moment.
    static HttpCacheManager* getInstance();

    /// A file that opens with none of this device's keys is moved aside, and the cache starts empty.
    explicit HttpCacheManager(const std::string& directory, int64_t sizeLimit = kSizeLimit);

    void setItem(std::string_view url, std::string_view data);
    /// Also marks the entry as used.
    std::optional<Entry> getItem(std::string_view url);
    void removeItem(std::string_view url);
    void clear();
    /// Closes the file.
    void free() { database_.reset(); }

    int64_t getDBSize() const;

private:
    bool init(const std::string& key);
    void checkMemory();
    bool deleteExpiredData();

    std::string directory_, file_;
    int64_t sizeLimit_;
    std::unique_ptr<EncryptedDatabase> database_;
};
