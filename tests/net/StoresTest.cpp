/*
 * Checks the HTTP cache and the keyed local storage on real database files in a temporary folder.
 * Their contents are also read from outside the program with the sqlite3 and sqlcipher tools, to
 * show that a file gives nothing away without its key. The local storage is shared by the whole
 * process, so it is closed before and after each test.
 */
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "net/store/HttpCacheManager.h"
#include "net/store/LocalStorage.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "support/Paths.h"

namespace {

using engine::FileUtils;

class Stores : public testing::Test {
protected:
    // The process has one keyed store, and a second opening keeps the first file: the achievements store of an earlier
    // test in this process may still hold it open in that test's deleted folder.
    Stores() {
        QVlocalStorageFree();
        FileUtils::setWritablePath(dir.path());
    }
    // Runs before `dir` is destroyed, so the store lets go of its file while the folder still
    // exists.
    ~Stores() override { QVlocalStorageFree(); }

    /// Whether a command-line tool finds the text in the table.
    static bool finds(const std::string& tool, const std::string& file, const std::string& key,
                      const std::string& table) {
        const std::string pragma =
            key.empty() ? "" : "PRAGMA key='" + key + settings::get(settings::kStoreKeySuffix) + "';";
        // The pipeline's status is grep's: 0 means the tool printed the word hidden, while an
        // error message of the tool counts as not found.
        return std::system(
                   fmt::format("echo \"{} SELECT * FROM {};\" | {} {} 2>&1 | grep -q hidden", pragma, table, tool, file)
                       .c_str()) == 0;
    }

    support::TempDir dir;
    const std::string folder = dir.path() / "";
};

TEST_F(Stores, OnlyTheKeyOpensThem) {
    HttpCacheManager(folder).setItem("url", "hidden");
    ASSERT_TRUE(QVlocalStorageInit("right", folder + "local.db"));
    // Spliced unescaped into an INSERT, this key would end the statement and drop the table.
    ASSERT_TRUE(QVlocalStorageSetItem("a'); DROP TABLE data;--", "hidden"));
    // An opening while the store is open would keep that file, and the wrong key below would not
    // be tried.
    QVlocalStorageFree();

    EXPECT_FALSE(finds("sqlite3", folder + "qvdata.db", "", "qvdata"));
    EXPECT_FALSE(finds("sqlite3", folder + "local.db", "", "data"));
    EXPECT_TRUE(finds("sqlcipher", folder + "qvdata.db", EncryptedDatabase::keyCandidates()[0], "qvdata"));
    EXPECT_TRUE(finds("sqlcipher", folder + "local.db", "right", "data"));

    std::string value = "unchanged";
    EXPECT_FALSE(QVlocalStorageInit("wrong", folder + "local.db"));
    ASSERT_TRUE(QVlocalStorageInit("right", folder + "local.db"));
    EXPECT_FALSE(QVlocalStorageGetItem("absent", value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_TRUE(QVlocalStorageGetItem("a'); DROP TABLE data;--", value));
    EXPECT_EQ(value, "hidden");
}

TEST_F(Stores, ACacheWithAForeignKeyIsMovedAside) {
    EncryptedDatabase::open(folder + "qvdata.db", "foreign")->run("CREATE TABLE other(x)");
    HttpCacheManager(folder).setItem("url", "fresh");
    EXPECT_TRUE(EncryptedDatabase::open(folder + "qvdata_back.db", "foreign"));
    EXPECT_EQ(HttpCacheManager(folder).getItem("url").value().data, "fresh");
}

// Twelve items of 20'000 bytes make 240'000, over the limit of 200'000. Item 0 is read after each
// insert, which leaves item 1 unused the longest.
TEST_F(Stores, TrimmingDropsWhatWasUsedLongestAgo) {
    engine::Clock::drive(1000);
    HttpCacheManager cache(folder, 200'000);
    for (int i = 0; i < 12; ++i) {
        engine::Clock::skip(1000);
        cache.setItem(std::to_string(i), std::string(20'000, 'x'));
        EXPECT_TRUE(cache.getItem("0"));
    }
    EXPECT_FALSE(cache.getItem("1"));
    EXPECT_TRUE(cache.getItem("11"));
    EXPECT_LE(cache.getDBSize(), 180'000);
}

}  // namespace
