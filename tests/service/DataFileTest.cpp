#include <gmock/gmock.h>
#include <httplib.h>

#include <unistd.h>

#include <fstream>
#include <functional>

#include "service/Database.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "support/Paths.h"

namespace {

using service::Json;
namespace fs = std::filesystem;

constexpr const char* kNumber = "19912345678";

/// A data folder that a service kept: accounts, one of them a visitor's with a cloud save's file, written and closed.
fs::path keptFolder(const support::TempDir& folder) {
    const fs::path data = folder.path() / "service";
    service::Store store(data);
    for (int account = 0; account < 200; ++account)
        store.addAccount("token-" + std::to_string(account), {{"gold", account}, {"name", std::string(200, 'x')}});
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
    const std::string text =
        "qvid=1&gamePackage=com.example.lanternmarch&phone=" + std::string(kNumber) + "&visitorphone=" + kNumber;
    const httplib::Result login =
        client.Post("/vlogin2017", text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text),
                    "application/x-www-form-urlencoded");
    service.stop();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_THAT(logged, testing::HasSubstr("token-7"));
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

}  // namespace
