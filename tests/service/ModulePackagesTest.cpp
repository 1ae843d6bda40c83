#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <future>
#include <thread>

#include "ServiceProgram.h"
#include "service/Service.h"
#include "support/Paths.h"

namespace {

using service::Json;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kModule = "com.example.lanternmarch";

/// The files of the folder that are not whole packages.
std::vector<std::string> halfMade(const fs::path& packages) {
    std::vector<std::string> found;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(packages, missing))
        if (!entry.path().filename().string().ends_with(".zip")) found.push_back(entry.path().filename().string());
    return found;
}

// A service killed while it makes a module's package leaves the archive half written beside the packages; its next
// start removes it, and the package that it makes then is whole.
TEST(ModulePackages, WhatAServiceKilledWhileItMadeAPackageLeftIsRemovedAtItsNextStart) {
    const support::TempDir folder;
    const fs::path data = folder.path() / "service", packages = data / "packages";
    std::vector<std::string> left;
    // The kill must come while the archive is written; a try that comes too late makes the package again.
    for (int tries = 0; tries < 20 && left.empty(); ++tries) {
        fs::remove_all(packages);
        auto killed = std::make_unique<support::ServiceProgram>(data, support::contentDir("hall"));
        ASSERT_FALSE(killed->address().empty());
        auto asked = std::async(std::launch::async, [address = killed->address()] {
            httplib::Client client(address);
            client.Post("/checkupdate", Json{{"package_name", kModule}, {"version", "0.1"}}.dump(), "application/json");
        });
        for (int looks = 0;
             looks < 200'000 && halfMade(packages).empty() && !fs::exists(packages / (std::string(kModule) + ".zip"));
             ++looks)
            std::this_thread::yield();
        ASSERT_TRUE(killed->signal(SIGKILL, 30s));
        killed.reset();
        asked.wait();
        left = halfMade(packages);
    }
    ASSERT_FALSE(left.empty()) << "no kill came while the package was written";

    const support::ServiceProgram next(data, support::contentDir("hall"));
    ASSERT_FALSE(next.address().empty());
    EXPECT_EQ(halfMade(packages), std::vector<std::string>());
    httplib::Client client(next.address());
    const auto announced =
        client.Post("/checkupdate", Json{{"package_name", kModule}, {"version", "0.1"}}.dump(), "application/json");
    ASSERT_TRUE(announced);
    const Json answer = Json::parse(announced->body, nullptr, false);
    ASSERT_TRUE(answer.contains("size_2")) << announced->body;
    EXPECT_EQ(fs::file_size(packages / (std::string(kModule) + ".zip")), answer["size_2"].get<uintmax_t>());
    EXPECT_EQ(halfMade(packages), std::vector<std::string>());
}

}  // namespace
