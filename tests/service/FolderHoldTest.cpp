#include <gmock/gmock.h>
#include <httplib.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/PatientClient.h"
#include "support/ServiceProgram.h"

namespace {

using service::Json;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// A visitor's login, as the game sends it, from the device "LCdevice".
Json logIn(const std::string& address, const std::string& number) {
    httplib::Client client(address);
    support::waitForEveryAnswer(client);
    const std::string text = "qvid=LCdevice&visitorphone=" + number;
    const httplib::Result result =
        client.Post("/vlogin2017", text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text),
                    "application/x-www-form-urlencoded");
    return result ? Json::parse(result->body, nullptr, false) : Json();
}

std::string textOf(const fs::path& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), {}};
}

// A folder serves one service at a time, however it is started: a second program on it, and a service made in a
// process of its own (the game's, a test's), are refused with the folder and the process that holds it, and the one
// that holds it goes on answering. What it acknowledged is there for the next service once it ends, killed or not.
TEST(FolderHold, ASecondServiceOnAFolderIsRefusedNamingTheFolderAndTheOtherProcess) {
    const support::TempDir folder;
    const fs::path data = folder.path() / "service";
    auto first = std::make_unique<support::ServiceProgram>(data);
    ASSERT_FALSE(first->address().empty()) << "the first service printed no address";
    const Json made = logIn(first->address(), "");
    const std::string number = made.value("visitorphone", ""), token = made.value("token", "");
    ASSERT_FALSE(token.empty()) << made;
    const std::string holder = std::to_string(first->pid());

    support::ServiceProgram second(data, {}, folder.path() / "second.log");
    EXPECT_TRUE(second.address().empty()) << "a second service listens on the folder at " << second.address();
    second.awaitEnd();
    EXPECT_TRUE(WIFEXITED(second.status()) && WEXITSTATUS(second.status()) == 1) << "status " << second.status();
    const std::string said = textOf(folder.path() / "second.log");
    EXPECT_THAT(said, testing::HasSubstr("qvservice does not start: " + data.string()));
    EXPECT_THAT(said, testing::HasSubstr("process " + holder));

    {
        service::Service inProcess(
            {data, support::contentDir("classic"), service::gameSecrets(), [] { return int64_t{1'748'865'600}; }});
        EXPECT_FALSE(inProcess.start());
        EXPECT_THAT(inProcess.fault(), testing::HasSubstr(data.string()));
        EXPECT_THAT(inProcess.fault(), testing::HasSubstr("process " + holder));
    }
    EXPECT_EQ(logIn(first->address(), number).value("token", ""), token);

    // A kill lets go of the folder at once, and loses nothing that was answered.
    first->end(SIGKILL);
    first.reset();
    const support::ServiceProgram next(data);
    ASSERT_FALSE(next.address().empty()) << "the folder stays held after its service was killed";
    EXPECT_EQ(logIn(next.address(), number).value("token", ""), token);
}

}  // namespace
