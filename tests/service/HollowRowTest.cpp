#include <fmt/format.h>
#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "service/Database.h"
#include "service/Digests.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/ServiceProgram.h"

namespace {

using service::Json;

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// The accounts' rows of the service's file, by token.
std::map<std::string, std::string> rowsOf(const std::filesystem::path& file) {
    std::map<std::string, std::string> rows;
    EXPECT_TRUE(service::Database(file).run("SELECT token, data FROM accounts", {},
                                            [&](const service::Database::Row& row) { rows[row[0]] = row[1]; }));
    return rows;
}

// The game's first start, a program of its own against the service as its own program, makes the device's account;
// the service stopped, a hand empties its row in the service's file, cuts it down to its time, or sets an entry of its
// won playthroughs to null, and the service starts again on the folder. The game's next start is refused: the
// operator's log names the row and what it lacks, by the account's mark and never its token, the row stays as the hand
// left it, with nothing that the service writes as it opens nor a new player's letters and boxes, and no account is
// made in its place.
TEST(HollowRow, TheGamesNextStartIsRefusedAndTheRowNamedForTheOperator) {
    const struct {
        const char* what;
        std::function<std::string(Json kept)> row;
        const char* logged;
        const char* words = "This account cannot be read now.";
    } cases[] = {
        {"emptied", [](const Json&) { return std::string("{}"); }, "row is empty"},
        {"one member left", [](const Json&) { return std::string(R"({"createTime":1})"); },
         "row names no visitorDevice"},
        {"a playthrough's wins null",
         [](Json kept) {
             kept["gameWins"] = Json::array({Json()});
             return kept.dump();
         },
         "gameWins is of another shape than the service writes",
         "This account's record of its won stages cannot be read now."},
    };
    for (const auto& hollow : cases) {
        SCOPED_TRACE(hollow.what);
        const support::TempDir data, device;
        const std::filesystem::path file = data.path() / "service.db";
        {
            support::ServiceProgram first(data.path(), support::contentDir("classic"), data.path() / "first.log");
            ASSERT_FALSE(first.address().empty()) << readText(data.path() / "first.log");
            const support::GameRun made =
                support::runGame("classic", device.path(), "wait-for bglayer\nwait 60", first.address());
            ASSERT_TRUE(made.passed) << made.output;
            first.end(SIGTERM);
        }
        std::map<std::string, std::string> rows = rowsOf(file);
        ASSERT_EQ(rows.size(), 1u);
        const std::string token = rows.begin()->first;
        const std::string left = hollow.row(Json::parse(rows.begin()->second));
        ASSERT_TRUE(service::Database(file).run("UPDATE accounts SET data = ? WHERE token = ?", {left, token}));

        const std::filesystem::path log = data.path() / "again.log";
        {
            support::ServiceProgram again(data.path(), support::contentDir("classic"), log);
            ASSERT_FALSE(again.address().empty()) << readText(log);
            const support::GameRun next = support::runGame(
                "classic", device.path(),
                std::string("wait-for bglayer\nwait 60\nexpect text \"") + hollow.words + "\"", again.address());
            EXPECT_TRUE(next.passed) << next.output;
            again.end(SIGTERM);
        }
        const std::string logged = readText(log);
        EXPECT_THAT(logged, testing::HasSubstr(fmt::format("[service] to mend by hand: the account {}'s {}",
                                                           service::tokenMark(token), hollow.logged)));
        EXPECT_THAT(logged, testing::HasSubstr("/vlogin2017 refused until it is mended"));
        EXPECT_THAT(logged, testing::Not(testing::HasSubstr(token)));
        rows = rowsOf(file);
        EXPECT_EQ(rows.size(), 1u) << "no new player in its place";
        EXPECT_EQ(rows[token], left) << "the row as the hand left it";
    }
}

}  // namespace
