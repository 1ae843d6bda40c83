/*
 * Keeps service replies by URL in an encrypted SQLite table and drops the least recently used ones
 * when the file grows too large. The constructor tries each known key, and starts a new file once
 * none fits. Each write ends in a size check that may delete old rows, while each read renews its
 * row's last use, which decides what goes first. If no database could be opened, writes do nothing
 * and reads find nothing.
 */
#include "net/store/HttpCacheManager.h"

#include <cstdlib>

#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"

using engine::Clock;
using engine::FileUtils;

namespace {

constexpr int kHighMarkPercent = 90;
constexpr int kLowMarkPercent = 70;

}  // namespace

// The cache is the writable folder's: a game given another folder keeps its replies there. Unlike the other objects
// of the run it is destroyed at exit, which closes its database.
HttpCacheManager* HttpCacheManager::getInstance() {
    static std::unique_ptr<HttpCacheManager> instance;
    const std::string directory = FileUtils::getWritablePath();
    if (!instance || instance->directory_ != directory) {
        // The old database is closed before the next one opens. Pointers handed out earlier are
        // invalid from here on, so callers should ask getInstance() anew rather than keep one.
        instance.reset();
        instance = std::make_unique<HttpCacheManager>(directory);
    }
    return instance.get();
}

HttpCacheManager::HttpCacheManager(const std::string& directory, int64_t sizeLimit)
    : directory_(directory), file_(directory.empty() ? "" : directory + "qvdata.db"), sizeLimit_(sizeLimit) {
    for (const std::string& key : EncryptedDatabase::keyCandidates())
        if (init(key)) return;
    engine::log::warn("the response cache was written with another key and is moved aside");
    FileUtils::renameFile(file_, directory + "qvdata_back.db");
    init(EncryptedDatabase::keyForNewStore());
}

bool HttpCacheManager::init(const std::string& key) {
    // run() gives an empty row for a statement without results, so the chain stops only on
    // failure. SQLite wants auto_vacuum set before the first table is created, hence the order.
    database_ = EncryptedDatabase::open(file_, key);
    // Nothing in a cache is worth waiting for the disk in the middle of a frame.
    const bool ready =
        database_ && database_->run("PRAGMA auto_vacuum = 1") && database_->run("PRAGMA synchronous = OFF") &&
        database_->run(
            "CREATE TABLE IF NOT EXISTS qvdata(url TEXT PRIMARY KEY, data BLOB, firsttime LONG, lasttime LONG)");
    if (!ready) database_.reset();
    return ready;
}

void HttpCacheManager::setItem(std::string_view url, std::string_view data) {
    if (!database_) return;
    const int64_t now = Clock::nowSeconds();
    // Replacing a row renews firsttime too, so it tells when this data was stored, not when the
    // URL was first seen.
    database_->run("REPLACE INTO qvdata(url, data, firsttime, lasttime) VALUES(?, ?, ?, ?)",
                   {url, EncryptedDatabase::Blob(data), now, now});
    checkMemory();
}

std::optional<HttpCacheManager::Entry> HttpCacheManager::getItem(std::string_view url) {
    if (!database_) return std::nullopt;
    database_->run("UPDATE qvdata SET lasttime = ? WHERE url = ?", {Clock::nowSeconds(), url});
    auto row = database_->run("SELECT data, firsttime FROM qvdata WHERE url = ?", {url});
    // Empty data counts as a miss, just like a URL that isn't stored.
    if (!row || row->empty() || row->front().empty()) return std::nullopt;
    return Entry{std::move(row->front()), std::strtoll(row->back().c_str(), nullptr, 10)};
}

void HttpCacheManager::removeItem(std::string_view url) {
    if (database_) database_->run("DELETE FROM qvdata WHERE url = ?", {url});
}

void HttpCacheManager::clear() {
    if (database_) database_->run("DELETE FROM qvdata");
}

int64_t HttpCacheManager::getDBSize() const {
    return FileUtils::getFileSize(file_);
}

void HttpCacheManager::checkMemory() {
    // With a limit of 1000, nothing happens up to 900; above that, rows go until the file is at
    // 700 or less. The gap keeps a nearly full cache from being trimmed on every write.
    if (getDBSize() <= sizeLimit_ * kHighMarkPercent / 100) return;
    while (getDBSize() > sizeLimit_ * kLowMarkPercent / 100)
        if (!deleteExpiredData()) return;
}

bool HttpCacheManager::deleteExpiredData() {
    // With the table empty, the subquery yields NULL, nothing matches and changes() is 0; the
    // false then ends the loop in checkMemory(). VACUUM gives the freed pages back, as the loop
    // measures the file and not the rows.
    return database_->run("DELETE FROM qvdata WHERE url = (SELECT url FROM qvdata ORDER BY lasttime LIMIT 1)") &&
           database_->changes() > 0 && database_->run("VACUUM");
}
