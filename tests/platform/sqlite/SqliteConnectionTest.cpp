/*
 * Checks how SqliteConnection passes parameters in and rows out, and what it reports when a
 * statement or an opening fails. The connection answers with SQLite's own result codes, hands each
 * row to a reader as strings, and goes on until the reader returns false. The last test takes the
 * same road through service::Database, whose run answers only true or false and leaves the reason
 * in error().
 */
#include <gmock/gmock.h>
#include <sqlite3.h>

#include "platform/sqlite/SqliteConnection.h"
#include "service/Database.h"
#include "support/Paths.h"

namespace {

using testing::ElementsAre;
using Row = SqliteConnection::Row;

TEST(SqliteConnection, RowsGoToTheReaderUntilItHasEnoughAndEveryValueComesBackAsItsBytes) {
    SqliteConnection db("", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_TRUE(db.isOpen()) << db.error();
    ASSERT_EQ(db.run("CREATE TABLE t(a, b)", {}), SQLITE_DONE);
    const char bytes[] = {'x', '\0', 'y'};
    // A default string_view has a null data pointer, which sqlite3_bind_text would store as NULL.
    // The 0 expected below from "a IS NULL" asks for an empty text instead.
    const SqliteConnection::Parameter first[] = {std::string_view(), int64_t{-7}};
    // The zero byte in the middle shows that the length travels with the value: read as a C
    // string, the blob would come back as "x".
    const SqliteConnection::Parameter second[] = {SqliteConnection::Blob(bytes), std::string_view("two")};
    ASSERT_EQ(db.run("INSERT INTO t VALUES(?, ?)", first), SQLITE_DONE);
    ASSERT_EQ(db.run("INSERT INTO t VALUES(?, ?)", second), SQLITE_DONE);
    EXPECT_EQ(db.changes(), 1);

    std::vector<Row> rows;
    const auto keep = [&](const Row& row) {
        rows.push_back(row);
        return true;
    };
    EXPECT_EQ(db.run("SELECT a, b, a IS NULL FROM t ORDER BY rowid", {}, keep), SQLITE_DONE);
    EXPECT_THAT(rows, ElementsAre(ElementsAre("", "-7", "0"), ElementsAre(std::string(bytes, 3), "two", "0")))
        << "an empty text is no NULL";

    rows.clear();
    EXPECT_EQ(db.run("SELECT b FROM t ORDER BY rowid", {},
                     [&](const Row& row) {
                         rows.push_back(row);
                         // False after the first row ends the run with SQLITE_ROW, so "two" is
                         // never read.
                         return false;
                     }),
              SQLITE_ROW);
    EXPECT_THAT(rows, ElementsAre(ElementsAre("-7")));
    rows.clear();
    EXPECT_EQ(db.run("SELECT count(*) FROM t", {}, keep), SQLITE_DONE) << "the stopped statement was reset";
    EXPECT_THAT(rows, ElementsAre(ElementsAre("2")));
}

TEST(SqliteConnection, AFailureSaysWhyAndLeavesTheConnectionUsable) {
    SqliteConnection db("", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    EXPECT_NE(db.run("SELECT * FROM missing", {}), SQLITE_DONE);
    EXPECT_THAT(db.error(), testing::HasSubstr("missing"));
    const SqliteConnection::Parameter tooMany[] = {int64_t{1}, int64_t{2}};
    EXPECT_EQ(db.run("SELECT ?", tooMany), SQLITE_RANGE) << "nothing runs with a parameter that found no place";
    EXPECT_EQ(db.run("SELECT 1", {}), SQLITE_DONE);

    const support::TempDir dir;
    // Without SQLITE_OPEN_CREATE, and in a directory that does not exist, the opening has to fail,
    // and error() must still name the file.
    const SqliteConnection absent((dir.path() / "no" / "such.db").string(), SQLITE_OPEN_READWRITE);
    EXPECT_FALSE(absent.isOpen());
    EXPECT_THAT(absent.error(), testing::HasSubstr("such.db"));
}

TEST(SqliteConnection, TheServicesDatabaseKeepsItsTextsAndItsLastError) {
    const support::TempDir dir;
    service::Database db(dir.path() / "service.db");
    ASSERT_TRUE(db.isOpen()) << db.error();
    ASSERT_TRUE(db.run("CREATE TABLE t(k, v)"));
    ASSERT_TRUE(db.run("INSERT INTO t VALUES(?, ?)", {"a", ""}));
    ASSERT_TRUE(db.run("INSERT INTO t VALUES(?, ?)", {"b", "2"}));
    std::vector<Row> rows;
    EXPECT_TRUE(db.run("SELECT k, v, v IS NULL FROM t ORDER BY k", {}, [&](const Row& row) { rows.push_back(row); }));
    EXPECT_THAT(rows, ElementsAre(ElementsAre("a", "", "0"), ElementsAre("b", "2", "0")));
    EXPECT_FALSE(db.run("INSERT INTO nowhere VALUES(?)", {"x"}));
    EXPECT_THAT(db.error(), testing::AllOf(testing::HasSubstr("nowhere"), testing::HasSubstr("INSERT")));
}

}  // namespace
