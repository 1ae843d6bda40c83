#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <httplib.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "service/Database.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/PatientClient.h"
#include "support/RowsForTests.h"
#include "support/ServiceProgram.h"
#include "support/WaitUntil.h"

namespace {

using service::Json;
namespace fs = std::filesystem;

constexpr const char* kNumber = "19912345678";

/// A data folder that a service kept: accounts, one of them a visitor's with a cloud save's file, written and closed.
fs::path keptFolder(const support::TempDir& folder) {
    const fs::path data = folder.path() / "service";
    service::Store store(data);
    for (int account = 0; account < 200; ++account)
        service::RowsForTests(store).addAccount("token-" + std::to_string(account),
                                                {{"gold", account}, {"name", std::string(200, 'x')}});
    store.entry("visitors", kNumber) = "token-7";
    EXPECT_TRUE(store.putBlobAtCommit("cloudsave/token-7/slot", "the save", ""));
    EXPECT_TRUE(store.commit());
    return data;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

service::Config configOf(const fs::path& data) {
    return {data, support::contentDir("classic"), service::gameSecrets(), [] { return int64_t{1'748'865'600}; }};
}

// A database that it cannot read is not served as an empty one, nor is a database lost beside its accounts' files: the
// service does not start, and says which file and why, and leaves the file as it was for whoever mends it.
TEST(DataFile, ThatCannotBeReadOrIsLostBesideItsAccountsFilesKeepsTheServiceFromStarting) {
    const struct {
        const char* name;
        std::function<void(const fs::path& file)> spoil;
        const char* why;
    } cases[] = {
        {"cut in half", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }, ""},
        {"random bytes",
         [](const fs::path& file) {
             std::string bytes(fs::file_size(file), '\0');
             for (size_t at = 0; at < bytes.size(); ++at) bytes[at] = static_cast<char>((at * 2654435761u) >> 13);
             writeBytes(file, bytes);
         },
         ""},
        {"its header zeroed",
         [](const fs::path& file) {
             std::string bytes = bytesOf(file);
             std::fill_n(bytes.begin(), 100, '\0');
             writeBytes(file, bytes);
         },
         ""},
        {"a folder in its place",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         },
         "is no file"},
        {"empty", [](const fs::path& file) { fs::resize_file(file, 0); }, "is empty"},
        {"gone", [](const fs::path& file) { fs::remove(file); }, "is missing"},
    };
    for (const auto& [name, spoil, why] : cases) {
        SCOPED_TRACE(name);
        const support::TempDir folder;
        const fs::path data = keptFolder(folder), file = data / "service.db";
        spoil(file);
        const bool wasFile = fs::is_regular_file(file);
        const std::string before = wasFile ? bytesOf(file) : "";
        {
            service::Service service(configOf(data));
            EXPECT_FALSE(service.start());
            EXPECT_THAT(service.fault(), testing::HasSubstr(file.string()));
            EXPECT_THAT(service.fault(), testing::HasSubstr(why));
        }
        if (wasFile) {
            EXPECT_EQ(bytesOf(file), before);
        }
        EXPECT_TRUE(fs::exists(data / "blobs"));
    }
    // A folder with nothing kept in it starts afresh, as does one whose files were moved away.
    const support::TempDir folder;
    EXPECT_TRUE(service::Service(configOf(folder.path() / "new")).start());
    const fs::path data = keptFolder(folder);
    fs::remove(data / "service.db");
    fs::remove_all(data / "blobs");
    EXPECT_TRUE(service::Service(configOf(data)).start());
}

/// A folder that a service has served: its accounts, a paid order, a ranking name and a board's score, and every
/// table that the service keeps beside them.
fs::path servedFolder(const support::TempDir& folder) {
    const fs::path data = keptFolder(folder);
    {
        service::Store store(data);
        store.order("token-7", "order-1") = {{"paid", true}, {"goldId", 1}};
        service::RowsForTests(store).addAccount(
            "token-ranked",
            {{"rankingName", "Aren"}, {"boardScores", {{"1", {{"best", 900}, {"at", 1'748'865'000}}}}}});
        EXPECT_TRUE(store.commit());
    }
    service::Service service(configOf(data));
    EXPECT_TRUE(service.start()) << service.fault();
    return data;
}

/// The rows of a table, each as one text, in order.
std::multiset<std::string> rowsOf(const fs::path& file, const std::string& table) {
    std::multiset<std::string> rows;
    service::Database(file).run("SELECT * FROM " + table, {}, [&](const service::Database::Row& row) {
        std::string text;
        for (const std::string& value : row) text += value + '|';
        rows.insert(text);
    });
    return rows;
}

// A folder that takes no more bytes keeps the service from starting, as the database cannot make its log: the reason
// is the room, not a file that cannot be read. A service whose process may write no file that large stands in for one
// on a full disk; the limit is the child's alone, set around its start.
TEST(DataFile, ThatCannotBeWrittenForWantOfRoomIsToldSo) {
    // A folder that a service kept, and a new one, with no byte to spare or a few pages.
    for (const bool kept : {true, false})
        for (const rlim_t room : {rlim_t{0}, rlim_t{16 << 10}}) {
            SCOPED_TRACE(fmt::format("{} folder, {} KiB", kept ? "a kept" : "a new", room >> 10));
            const support::TempDir folder;
            const fs::path data = kept ? keptFolder(folder) : folder.path() / "service";
            // Read through a pipe, which no limit of the size of files bounds, as a log on another disk.
            const fs::path log = folder.path() / "service.log";
            ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
            std::string said;
            std::thread reader([&] { said = bytesOf(log); });
            rlimit before{};
            getrlimit(RLIMIT_FSIZE, &before);
            const rlimit tiny{room, before.rlim_max};
            std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &tiny);
            support::ServiceProgram limited(data, support::contentDir("classic"), log);
            setrlimit(RLIMIT_FSIZE, &before);
            EXPECT_TRUE(limited.address().empty());
            // One that started all the same would never end by itself.
            if (limited.address().empty())
                limited.awaitEnd();
            else
                limited.end(SIGKILL);
            reader.join();
            EXPECT_THAT(said, testing::HasSubstr("qvservice does not start: " + data.string() + " takes no file of"))
                << said;
            EXPECT_THAT(said, testing::Not(testing::HasSubstr("ROLLBACK"))) << said;
            EXPECT_FALSE(fs::exists(data / ".qvgame-room"));
            service::Service roomy(configOf(data));
            EXPECT_TRUE(roomy.start()) << roomy.fault();
        }
}

// The baked game that the service is to serve must be one: a folder without its feature table or its game's tables,
// as the game's own GameResources folder named in place of the one that holds it, keeps the service from starting,
// naming what it lacks, where it would otherwise serve no game without a word.
TEST(Resources, ThatHoldNoBakedGameKeepTheServiceFromStartingNamingWhatTheyLack) {
    const support::TempDir folder;
    const fs::path variant = support::contentDir("classic");
    const fs::path tablesless = folder.path() / "tables gone";
    fs::create_directories(tablesless / "GameResources");
    fs::copy_file(variant / "GameResources" / "function.txt", tablesless / "GameResources" / "function.txt");
    const struct {
        const char* name;
        fs::path resources;
        std::string lacks;
    } cases[] = {
        {"the game's own folder", variant / "GameResources",
         "it is the game's own folder, and the folder to name is " + variant.string()},
        {"an empty folder", folder.path(), "lacks GameResources/function.txt"},
        {"no tables", tablesless, "lacks GameResources/lantern/json/const.json"},
        {"no folder", folder.path() / "gone", "is no folder of a baked game"},
    };
    for (const auto& [name, resources, lacks] : cases) {
        SCOPED_TRACE(name);
        service::Config config = configOf(folder.path() / name);
        config.resources = resources;
        service::Service service(std::move(config));
        EXPECT_FALSE(service.start());
        EXPECT_THAT(service.fault(), testing::HasSubstr(resources.string()));
        EXPECT_THAT(service.fault(), testing::HasSubstr(lacks));
    }
    service::Config none = configOf(folder.path() / "no game");
    none.resources.clear();
    EXPECT_TRUE(service::Service(std::move(none)).start());
    EXPECT_TRUE(service::Service(configOf(folder.path() / "the variant")).start());
}

// One account's row that is no JSON is logged, kept as it is, and its number goes to no new account: a visitor who
// comes back with it is told that his account cannot be read, and is given another's account no more than a new one.
TEST(DataFile, AnAccountsRowThatIsNoJsonIsLoggedAndItsNumberGoesToNoOneElse) {
    const support::TempDir folder;
    const fs::path data = keptFolder(folder);
    const std::string damaged = "{\"gold\": 7, \"na";
    service::Database(data / "service.db").run("UPDATE accounts SET data = ? WHERE token = 'token-7'", {damaged});

    testing::internal::CaptureStderr();
    service::Service service(configOf(data));
    ASSERT_TRUE(service.start());
    httplib::Client client(service.address());
    support::waitForEveryAnswer(client);
    const std::string text =
        "qvid=1&gamePackage=com.example.lanternmarch&phone=" + std::string(kNumber) + "&visitorphone=" + kNumber;
    const httplib::Result login =
        client.Post("/vlogin2017", text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text),
                    "application/x-www-form-urlencoded");
    service.stop();
    const std::string logged = testing::internal::GetCapturedStderr();
    // The account by its token's mark, never by the token, which is its login.
    EXPECT_THAT(logged, testing::HasSubstr(service::tokenMark("token-7")));
    EXPECT_THAT(logged, testing::Not(testing::HasSubstr("token-7")));
    EXPECT_THAT(logged, testing::HasSubstr((data / "service.db").string()));

    ASSERT_TRUE(login);
    const Json reply = Json::parse(login->body, nullptr, false);
    EXPECT_EQ(reply.value("code", 0), -1) << login->body;
    EXPECT_FALSE(reply.contains("token")) << login->body;
    std::string row, number;
    service::Database rows(data / "service.db");
    rows.run("SELECT data FROM accounts WHERE token = 'token-7'", {},
             [&](const service::Database::Row& found) { row = found[0]; });
    rows.run("SELECT data FROM members WHERE section = 'visitors' AND key = ?", {kNumber},
             [&](const service::Database::Row& found) { number = found[0]; });
    EXPECT_EQ(row, damaged);
    EXPECT_EQ(number, "\"token-7\"");
}

/// A client of a service that logs a visitor in from a device of his own and keeps a save of his, as the game does.
class Visitor {
public:
    explicit Visitor(const std::string& address) : client_(address) { support::waitForEveryAnswer(client_); }

    /// The token, or empty when refused.
    std::string logIn(const std::string& number, const std::string& device, const std::string& accountId = {}) {
        const std::string text = "qvid=" + (accountId.empty() ? "LC" + device : accountId) + "&visitorphone=" + number;
        const Json reply = post("/vlogin2017", text + "&validateCode=" + md5(secrets_.md5Salt + text), {});
        number_ = reply.value("visitorphone", "");
        return reply.value("token", "");
    }
    const std::string& number() const { return number_; }
    /// The id that "/getaccountid" gives the device.
    std::string accountIdOf(const std::string& device) {
        return post("/getaccountid?device=" + device, "", {}).value("qvid", "");
    }

    /// Keeps a save for inspection in slot 1, a file of the account's.
    bool keepSave(const std::string& token, const std::string& content) {
        const std::string coded = "gamePackage=com.example.lanternmarch&gameToken=" + token + "&platform=1";
        const std::string body = "index=1&content=" + content + "&validateCode=" + md5(secrets_.kqMd5Salt + coded);
        return post("/userGameDownload", body,
                    {{"token", token},
                     {"gamepackage", "com.example.lanternmarch"},
                     {"platform", "1"},
                     {"signature", service::sha256("/userGameDownload" + token + body + secrets_.signing)}})
                   .value("status", 0) == 1;
    }

private:
    static std::string md5(const std::string& text) { return service::md5(text); }
    Json post(const std::string& path, const std::string& body, const httplib::Headers& headers) {
        const httplib::Result result = client_.Post(path, headers, body, "application/x-www-form-urlencoded");
        const Json reply = result ? Json::parse(result->body, nullptr, false) : Json();
        return reply.is_object() ? reply : Json::object();
    }

    httplib::Client client_;
    service::Secrets secrets_ = service::gameSecrets();
    std::string number_;
};

/// The folder as a copy that leaves its database's log behind: the database's file and the files of the accounts.
fs::path copyWithoutLog(const fs::path& data, const fs::path& copy) {
    fs::create_directories(copy);
    fs::copy_file(data / "service.db", copy / "service.db");
    fs::copy(data / "blobs", copy / "blobs", fs::copy_options::recursive);
    return copy;
}

service::Config restingAfter(const fs::path& data, int64_t seconds) {
    service::Config config = configOf(data);
    config.restSeconds = seconds;
    return config;
}

// A database that holds less than its folder's files show is refused, whatever way it came to lack it: copied without
// its log from a service at work, or put back from an older copy beside newer files. It names the file and what it
// lacks. A service that rests, or that was stopped, keeps everything in the file, so that a copy of it and the
// accounts' files is whole: each visitor comes back to his account with his save, as the rows and the files agree.
TEST(DataFile, ThatHoldsLessThanItsFoldersFilesShowIsRefusedAndOneAtRestIsWhole) {
    const support::TempDir folder;
    const fs::path data = folder.path() / "service";
    std::vector<std::pair<std::string, std::string>> visitors;  // number and token
    const auto comeBack = [&](const fs::path& copy) {
        service::Service again(configOf(copy));
        ASSERT_TRUE(again.start()) << again.fault();
        Visitor visitor(again.address());
        for (size_t at = 0; at < visitors.size(); ++at) {
            const auto& [number, token] = visitors[at];
            EXPECT_EQ(visitor.logIn(number, "device-" + std::to_string(at)), token) << number;
            again.withStore([&](service::Store& store) {
                const Json& account = *service::RowsForTests(store).peekAccount(token);
                const std::string kept = account["inspectedSaves"].value("1", "");
                EXPECT_EQ(store.blob(kept), "save of " + number) << number;
            });
        }
    };
    {
        service::Service atWork(restingAfter(data, 3600));
        ASSERT_TRUE(atWork.start());
        Visitor visitor(atWork.address());
        for (int at = 0; at < 3; ++at) {
            const std::string token = visitor.logIn("", "device-" + std::to_string(at));
            ASSERT_FALSE(token.empty());
            visitors.emplace_back(visitor.number(), token);
            ASSERT_TRUE(visitor.keepSave(token, "save of " + visitor.number()));
        }
        ASSERT_GT(fs::file_size(data / "service.db-wal"), 0u) << "the service at work wrote nothing to its log";
        const fs::path copy = copyWithoutLog(data, folder.path() / "copied at work");
        const std::string before = bytesOf(copy / "service.db");
        service::Service fromCopy(configOf(copy));
        EXPECT_FALSE(fromCopy.start());
        EXPECT_THAT(fromCopy.fault(), testing::HasSubstr((copy / "service.db").string()));
        EXPECT_THAT(fromCopy.fault(), testing::AnyOf(testing::HasSubstr("holds no account while"),
                                                     testing::HasSubstr("3 of the 3 files in")));
        EXPECT_EQ(bytesOf(copy / "service.db"), before) << "the refused copy was written to";
    }
    // Stopped, the service left all in its file.
    const fs::path stopped = copyWithoutLog(data, folder.path() / "copied once stopped");
    comeBack(stopped);
    {
        service::Service resting(restingAfter(data, 1));
        ASSERT_TRUE(resting.start());
        Visitor visitor(resting.address());
        const std::string token = visitor.logIn("", "device-3");
        ASSERT_TRUE(visitor.keepSave(token, "save of " + visitor.number()));
        visitors.emplace_back(visitor.number(), token);
        // It rests once no call has come for a second: its log is then empty.
        support::waitUntil([&] { return fs::file_size(data / "service.db-wal") == 0; }, std::chrono::milliseconds(50));
        comeBack(copyWithoutLog(data, folder.path() / "copied at rest"));
    }
    // The copy made once it had stopped is older than the folder's files now.
    fs::copy_file(stopped / "service.db", data / "service.db", fs::copy_options::overwrite_existing);
    service::Service older(configOf(data));
    EXPECT_FALSE(older.start());
    EXPECT_THAT(older.fault(), testing::HasSubstr((data / "service.db").string() + " is older than the files"));
    EXPECT_THAT(older.fault(), testing::HasSubstr("1 of the 4 files in " + (data / "blobs").string() +
                                                  " are named by no row of its table files"));
}

// A file written for a commit that never came, as when the service is killed in the middle of an upload, is removed at
// the next start, which it does not keep from starting.
TEST(DataFile, AFileOfACallThatAKillCutShortIsRemovedAtTheNextStart) {
    const support::TempDir folder;
    const fs::path data = keptFolder(folder);
    {
        service::Store store(data);
        service::RowsForTests(store).addAccount("uploader", {{"file", "kept"}});
        ASSERT_TRUE(store.putBlobAtCommit("kept", "kept bytes", "") && store.commit());
        ASSERT_TRUE(store.putBlobAtCommit("cut short", "bytes", "kept"));
        (*service::RowsForTests(store).account("uploader"))["file"] = "cut short";
        // No commit: the store goes as a kill would end it.
    }
    service::Store again(data);
    EXPECT_TRUE(again.fault().empty()) << again.fault();
    EXPECT_EQ(again.blob("cut short"), std::nullopt);
    EXPECT_EQ(again.blob("kept"), "kept bytes");
    EXPECT_EQ(service::RowsForTests(again).account("uploader")->value("file", ""), "kept");
}

/// A folder that players came back to, as the game calls: three visitors, each from a device of his own, one of whom
/// paid an order and left another open, beside a served folder's accounts, ranking name, board score and cloud save.
struct Played {
    struct Player {
        std::string device, number, token, accountId;
    };
    std::vector<Player> players;
    std::vector<std::string> orders;  // the buyer's: paid, then open
};

Played play(const fs::path& data) {
    Played played;
    service::Service service(configOf(data));
    EXPECT_TRUE(service.start()) << service.fault();
    Visitor visitor(service.address());
    for (const char* device : {"device-a", "device-b", "device-c"}) {
        const std::string accountId = visitor.accountIdOf(device);
        EXPECT_FALSE(accountId.empty());
        const std::string token = visitor.logIn("", device, accountId);
        played.players.push_back({device, visitor.number(), token, accountId});
    }
    httplib::Client client(service.address());
    support::waitForEveryAnswer(client);
    const std::string buyer = played.players.front().token;
    const auto form = [&](const std::string& path, const std::string& fields) {
        const std::string text = "qvid=1&gameToken=" + buyer + fields;
        const httplib::Result result = client.Post(
            path, "playerToken=verify&" + text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text),
            "application/x-www-form-urlencoded");
        return result ? Json::parse(result->body, nullptr, false) : Json();
    };
    for (int order = 0; order < 2; ++order)
        played.orders.push_back(form("/createpay", "&paymoney=600&paytype=qdpay").value("payid", ""));
    form("/recordpayinfo2017",
         "&payid=" + played.orders.front() + "&buyid=1001&goldNum=1&goldID=1001&chargeID=charge1&price=600&paytype=1");
    EXPECT_EQ(form("/setClentResult", "&payid=" + played.orders.front()).value("code", 0), 1);
    return played;
}

/// Ways an operator's hand, a bad copy or a restore from a partial dump damages a table.
enum class Damage { Dropped, Emptied, OfAnotherShape, ARowNotReadable };

std::string nameOf(Damage damage) {
    constexpr const char* kNames[] = {"dropped", "emptied", "of another shape", "a row not readable"};
    return kNames[static_cast<int>(damage)];
}

/// Damages the table of the stopped service's file as SQLite's shell would.
void spoil(const fs::path& file, const std::string& table, Damage damage) {
    service::Database rows(file);
    std::vector<std::string> columns;
    rows.run("PRAGMA table_info(" + table + ")", {},
             [&](const service::Database::Row& row) { columns.push_back(row[1]); });
    ASSERT_FALSE(columns.empty());
    if (damage == Damage::Dropped) {
        ASSERT_TRUE(rows.run("DROP TABLE " + table));
    }
    if (damage == Damage::Emptied) {
        ASSERT_TRUE(rows.run("DELETE FROM " + table));
    }
    if (damage == Damage::OfAnotherShape) {
        // Made again by hand with its last column under another name, and no key.
        columns.back() += " AS lost";
        ASSERT_TRUE(
            rows.run(fmt::format("CREATE TABLE reshaped AS SELECT {} FROM {}", fmt::join(columns, ", "), table)));
        ASSERT_TRUE(rows.run("DROP TABLE " + table) && rows.run("ALTER TABLE reshaped RENAME TO " + table));
    }
    if (damage == Damage::ARowNotReadable) {
        // Of the row last by its key: a text cut short where the service keeps JSON, a word where it keeps a number.
        const bool keepsJson = std::ranges::find(columns, "data") != columns.end();
        const std::string column = keepsJson ? "data" : table == "standings" ? "score" : columns.back();
        ASSERT_TRUE(rows.run(fmt::format("UPDATE {0} SET {1} = ? WHERE {2} = (SELECT max({2}) FROM {0})", table, column,
                                         columns.front()),
                             {"{\"cut"}));
    }
}

// Each table and index of the database, damaged each way that a stopped service's file may be: a table whose rows
// nothing else holds (the accounts, the sections and their members, the orders) is refused, naming the file and the
// table, wherever what is left shows that rows are gone; one whose rows are read again from the others and from the
// folder's files is made again as it was. Where the service starts, every returning player comes into his own account
// and the orders are known; none is served as new.
TEST(DataFile, ThatADamagedTableIsRefusedNamingItOrMadeAgain) {
    enum Outcome { Refused, MadeAgain, Kept };
    using enum Damage;
    const struct {
        const char* table;
        Damage damage;
        Outcome outcome;
    } cases[] = {
        {"accounts", Dropped, Refused},
        {"accounts", Emptied, Refused},
        {"accounts", OfAnotherShape, Refused},
        // Logged and left as it is: its visitor's login is refused until it is mended (above).
        {"accounts", ARowNotReadable, Kept},
        {"sections", Dropped, Refused},
        {"sections", Emptied, Refused},
        {"sections", OfAnotherShape, Refused},
        {"sections", ARowNotReadable, Refused},
        {"members", Dropped, Refused},
        {"members", Emptied, Refused},
        {"members", OfAnotherShape, Refused},
        {"members", ARowNotReadable, Refused},
        {"orders", Dropped, Refused},
        {"orders", Emptied, Refused},
        {"orders", OfAnotherShape, Refused},
        {"orders", ARowNotReadable, Refused},
        {"accountMembers", Dropped, MadeAgain},
        {"accountMembers", Emptied, MadeAgain},
        {"accountMembers", OfAnotherShape, MadeAgain},
        {"accountMembers", ARowNotReadable, MadeAgain},
        {"accountNames", Dropped, MadeAgain},
        {"accountNames", Emptied, MadeAgain},
        {"accountNames", OfAnotherShape, MadeAgain},
        {"standings", Dropped, MadeAgain},
        {"standings", Emptied, MadeAgain},
        {"standings", OfAnotherShape, MadeAgain},
        {"standings", ARowNotReadable, MadeAgain},
        {"standingRule", Dropped, MadeAgain},
        {"standingRule", Emptied, MadeAgain},
        {"standingRule", OfAnotherShape, MadeAgain},
        {"standingRule", ARowNotReadable, MadeAgain},
        {"files", Dropped, MadeAgain},
        // Rows gone beside the files that they name: the database is older than its folder.
        {"files", Emptied, Refused},
        {"files", OfAnotherShape, MadeAgain},
        {"files", ARowNotReadable, MadeAgain},
    };
    const support::TempDir folder;
    const fs::path played = servedFolder(folder);
    const Played players = play(played);
    std::set<std::string> walked;
    for (const auto& [table, damage, outcome] : cases) {
        SCOPED_TRACE(fmt::format("{} {}", table, nameOf(damage)));
        walked.insert(table);
        const fs::path data = folder.path() / fmt::format("{} {}", table, nameOf(damage)), file = data / "service.db";
        fs::copy(played, data, fs::copy_options::recursive);
        const std::multiset<std::string> before = rowsOf(file, table);
        EXPECT_FALSE(before.empty()) << "a table that the played folder holds rows of";
        spoil(file, table, damage);
        const std::multiset<std::string> damaged = rowsOf(file, table);
        service::Service service(configOf(data));
        if (outcome == Refused) {
            EXPECT_FALSE(service.start());
            EXPECT_THAT(service.fault(),
                        testing::AnyOf(testing::HasSubstr(file.string() + "'s table " + table + " "),
                                       testing::HasSubstr(file.string() + " has no table " + table),
                                       testing::HasSubstr("no row of its table " + std::string(table))));
            EXPECT_EQ(rowsOf(file, table), damaged) << "the refused file was written to";
            continue;
        }
        ASSERT_TRUE(service.start()) << service.fault();
        Visitor visitor(service.address());
        for (const auto& [device, number, token, accountId] : players.players)
            EXPECT_EQ(visitor.logIn(number, device, accountId), token);
        service.withStore([&](service::Store& store) {
            EXPECT_EQ(store.accountCount(), 201u + players.players.size());
            for (const std::string& order : players.orders)
                EXPECT_TRUE(store.findOrder(players.players.front().token, order)) << order;
        });
        service.stop();
        EXPECT_EQ(rowsOf(file, table), outcome == MadeAgain ? before : damaged);
    }
    // No table of the database is left out of the walk.
    service::Database(played / "service.db")
        .run("SELECT name FROM sqlite_master WHERE type = 'table'", {},
             [&](const service::Database::Row& row) { EXPECT_TRUE(walked.contains(row[0])) << row[0]; });

    // Each index, dropped alone, is made again; a look-up without it would read every row of its table.
    std::vector<std::string> indexes;
    service::Database(played / "service.db")
        .run("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", {},
             [&](const service::Database::Row& row) { indexes.push_back(row[0]); });
    EXPECT_EQ(indexes.size(), 3u);
    for (const std::string& index : indexes) {
        SCOPED_TRACE(index);
        const fs::path data = folder.path() / index;
        fs::copy(played, data, fs::copy_options::recursive);
        ASSERT_TRUE(service::Database(data / "service.db").run("DROP INDEX " + index));
        service::Service service(configOf(data));
        ASSERT_TRUE(service.start()) << service.fault();
        service.stop();
        bool found = false;
        service::Database(data / "service.db")
            .run("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ?", {index},
                 [&](const service::Database::Row&) { found = true; });
        EXPECT_TRUE(found);
    }

    // One that a first start left before it made any table starts, as a new one does.
    const support::TempDir first;
    const fs::path data = first.path() / "service";
    fs::create_directories(data);
    ASSERT_TRUE(service::Database(data / "service.db").run("PRAGMA journal_mode = WAL"));
    ASSERT_GT(fs::file_size(data / "service.db"), 0u);
    service::Service fresh(configOf(data));
    EXPECT_TRUE(fresh.start()) << fresh.fault();
}

// A row lost alone, whose record another holds, as a partial restore or a slip of an operator's hand leaves the folder:
// each order of a buyer, open or paid, lost alone, keeps the service from starting, naming the table, so that no
// payment that the device kept is refused as an order never made; a section whose members another record holds the
// other way round (a device's account id, the devices' last accounts) is made again from it, and every returning
// player comes into his own account by the id that his device was given; a member of such a pair changed rather than
// lost, or both of the pair lost, is refused by name. No such pair of the played folder is left out of the walk.
TEST(DataFile, ARowLostAloneIsRefusedOrMadeAgainFromTheRecordThatHoldsItToo) {
    const support::TempDir folder;
    const fs::path played = servedFolder(folder);
    const Played players = play(played);
    const std::string buyer = players.players.front().token;
    for (const std::string& order : players.orders) {
        SCOPED_TRACE(order);
        const fs::path data = folder.path() / ("lost " + order), file = data / "service.db";
        fs::copy(played, data, fs::copy_options::recursive);
        ASSERT_TRUE(service::Database(file).run("DELETE FROM orders WHERE id = ?", {order}));
        const std::multiset<std::string> damaged = rowsOf(file, "orders");
        ASSERT_EQ(damaged.size() + 1, rowsOf(played / "service.db", "orders").size());
        service::Service service(configOf(data));
        EXPECT_FALSE(service.start());
        EXPECT_THAT(service.fault(),
                    testing::HasSubstr(file.string() + "'s table orders lacks orders of the account " + buyer));
        EXPECT_EQ(rowsOf(file, "orders"), damaged) << "the refused file was written to";
    }

    // Which sections of the played folder hold what another record holds too, as the walk finds them.
    std::map<std::string, std::map<std::string, std::string>> sections;
    service::Database(played / "service.db")
        .run("SELECT section, key, data FROM members", {}, [&](const service::Database::Row& row) {
            if (const Json value = Json::parse(row[2], nullptr, false); value.is_string())
                sections[row[0]][row[1]] = value.get<std::string>();
        });
    std::map<std::string, Json> accounts;
    service::Database(played / "service.db").run("SELECT token, data FROM accounts", {}, [&](const auto& row) {
        accounts[row[0]] = Json::parse(row[1], nullptr, false);
    });
    std::set<std::string> memberNames;
    for (const auto& [token, account] : accounts)
        for (const auto& [member, ignored] : account.items()) memberNames.insert(member);
    std::set<std::string> found;
    for (const auto& [name, members] : sections) {
        for (const auto& [other, mirror] : sections)
            if (other != name && std::ranges::all_of(members, [&](const auto& member) {
                    const auto back = mirror.find(member.second);
                    return back != mirror.end() && back->second == member.first;
                }))
                found.insert(name + " < " + other);
        for (const std::string& member : memberNames)
            if (std::ranges::all_of(members, [&](const auto& entry) {
                    const auto account = accounts.find(entry.second);
                    return account != accounts.end() && account->second.value(member, Json()) == entry.first;
                }))
                found.insert(name + " < accounts' " + member);
    }
    std::set<std::string> walked;
    for (const service::Store::HeldElsewhere& held : service::Store::kHeldElsewhere) {
        const std::string pair =
            fmt::format("{} < {}", held.section,
                        held.mirror ? std::string(held.mirror) : fmt::format("accounts' {}", held.byAccountMember));
        SCOPED_TRACE(pair);
        walked.insert(pair);
        const fs::path data = folder.path() / pair, file = data / "service.db";
        fs::copy(played, data, fs::copy_options::recursive);
        const std::multiset<std::string> before = rowsOf(file, "members");
        ASSERT_TRUE(sections.contains(held.section)) << "a section that the played folder holds members of";
        ASSERT_TRUE(service::Database(file).run("DELETE FROM members WHERE section = ?", {held.section}));
        {
            service::Service service(configOf(data));
            ASSERT_TRUE(service.start()) << service.fault();
            Visitor visitor(service.address());
            for (const auto& [device, number, token, accountId] : players.players)
                EXPECT_EQ(visitor.logIn(number, device, accountId), token) << device;
        }
        EXPECT_EQ(rowsOf(file, "members"), before);
        if (!held.mirror) continue;
        // A member changed rather than lost disagrees with the other's: which one holds is not the folder's to guess.
        const fs::path changed = folder.path() / (pair + " changed"), changedFile = changed / "service.db";
        fs::copy(played, changed, fs::copy_options::recursive);
        const auto& [key, value] = *sections[held.section].begin();
        ASSERT_TRUE(service::Database(changedFile)
                        .run("UPDATE members SET data = ? WHERE section = ? AND key = ?",
                             {Json(value + "0").dump(), held.section, key}));
        const std::multiset<std::string> damaged = rowsOf(changedFile, "members");
        service::Service service(configOf(changed));
        EXPECT_FALSE(service.start());
        EXPECT_THAT(service.fault(),
                    testing::HasSubstr(fmt::format("section {} has {} lead to {}0", held.section, key, value)));
        EXPECT_EQ(rowsOf(changedFile, "members"), damaged) << "the refused file was written to";
        // Both of the pair lost leave nothing to make either again from.
        const fs::path both = folder.path() / (pair + " both lost"), bothFile = both / "service.db";
        fs::copy(played, both, fs::copy_options::recursive);
        ASSERT_TRUE(service::Database(bothFile).run("DELETE FROM members WHERE section IN (?, ?)",
                                                    {held.section, held.mirror}));
        service::Service bothLost(configOf(both));
        EXPECT_FALSE(bothLost.start());
        EXPECT_THAT(bothLost.fault(), testing::HasSubstr("'s table members lacks every member of the sections"));
    }
    EXPECT_EQ(found, walked) << "a section held against another record that the walk leaves out";
}

}  // namespace
