#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "service/Digests.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/PatientClient.h"
#include "support/ServiceProgram.h"
#include "support/WaitUntil.h"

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

/// The service's answer to the module's update check.
Json checkTheModule(const std::string& address) {
    httplib::Client client(address);
    support::waitForEveryAnswer(client);
    const auto announced =
        client.Post("/checkupdate", Json{{"package_name", kModule}, {"version", "0.1"}}.dump(), "application/json");
    return announced ? Json::parse(announced->body, nullptr, false) : Json();
}

// The service run alone packs the modules that it serves before it says where it listens, so that no check waits while
// hundreds of MB are packed; the check then answers from that package, which it leaves as it was made.
TEST(ModulePackages, AreMadeBeforeTheServiceSaysItIsUpAndAnsweredFromThere) {
    const support::TempDir folder;
    const fs::path data = folder.path() / "service", package = data / "packages" / (std::string(kModule) + ".zip");
    const support::ServiceProgram program(data, support::contentDir("hall"));
    ASSERT_FALSE(program.address().empty());
    ASSERT_TRUE(fs::exists(package)) << "not packed before its address was printed";
    EXPECT_EQ(halfMade(package.parent_path()), std::vector<std::string>());
    const auto made = fs::last_write_time(package);

    const Json answer = checkTheModule(program.address());
    ASSERT_TRUE(answer.contains("size_2")) << answer.dump();
    EXPECT_EQ(fs::file_size(package), answer["size_2"].get<uintmax_t>());
    const int read = ::open(package.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(read, 0);
    EXPECT_EQ(answer["sha256_2"], service::sha256OfFile(read));
    ::close(read);
    EXPECT_EQ(fs::last_write_time(package), made) << "packed again by the check";
}

// A service killed while it makes a module's package, as it starts, leaves the archive half written beside the
// packages; its next start removes it, and the package that it makes then is whole.
TEST(ModulePackages, WhatAServiceKilledWhileItMadeAPackageLeftIsRemovedAtItsNextStart) {
    const support::TempDir folder;
    const fs::path data = folder.path() / "service", packages = data / "packages";
    std::vector<std::string> left;
    // The kill must come while the archive is written; a try that comes too late makes the package whole.
    for (int tries = 0; tries < 20 && left.empty(); ++tries) {
        fs::remove_all(packages);
        auto killed = std::make_unique<support::ServiceProgram>(data, support::contentDir("hall"), fs::path(),
                                                                support::ServiceProgram::Await::Nothing);
        ASSERT_GT(killed->pid(), 0);
        support::waitUntil(
            [&] { return !halfMade(packages).empty() || fs::exists(packages / (std::string(kModule) + ".zip")); },
            std::chrono::milliseconds(1));
        killed->end(SIGKILL);
        killed.reset();
        left = halfMade(packages);
    }
    ASSERT_FALSE(left.empty()) << "no kill came while the package was written";

    const support::ServiceProgram next(data, support::contentDir("hall"));
    ASSERT_FALSE(next.address().empty());
    EXPECT_EQ(halfMade(packages), std::vector<std::string>());
    const Json answer = checkTheModule(next.address());
    ASSERT_TRUE(answer.contains("size_2")) << answer.dump();
    EXPECT_EQ(fs::file_size(packages / (std::string(kModule) + ".zip")), answer["size_2"].get<uintmax_t>());
    EXPECT_EQ(halfMade(packages), std::vector<std::string>());
}

// A start on a data folder that holds the package of a module's folder as it stands keeps it, the file untouched, where
// each start packed the module again; a package whose module changed since, or that no longer reads whole, is made
// again, and answered with its own digest.
TEST(ModulePackages, AStartKeepsThePackageOfTheModuleAsItStandsAndMakesAChangedOrDamagedOneAgain) {
    const support::TempDir folder;
    const fs::path data = folder.path() / "service", package = data / "packages" / (std::string(kModule) + ".zip");
    // The hall's game, and a module of a few files of its own that the test may change.
    const fs::path resources = folder.path() / "hall", module = resources / "modules" / kModule;
    fs::create_directories(module / "GameResources");
    fs::create_directory_symlink(support::contentDir("hall") / "GameResources", resources / "GameResources");
    fs::copy_file(support::contentDir("hall") / "modules" / kModule / "GameResources/function.txt",
                  module / "GameResources/function.txt");
    std::ofstream(module / "GameResources/next.txt") << "1";
    const auto startAndCheck = [&] {
        const support::ServiceProgram program(data, resources);
        EXPECT_FALSE(program.address().empty());
        return checkTheModule(program.address());
    };
    const auto digestOfThePackage = [&] {
        const int read = ::open(package.c_str(), O_RDONLY | O_CLOEXEC);
        const std::string digest = read >= 0 ? service::sha256OfFile(read) : std::string();
        if (read >= 0) ::close(read);
        return digest;
    };
    const Json first = startAndCheck();
    ASSERT_TRUE(first.contains("sha256_2")) << first.dump();
    const auto made = fs::last_write_time(package);

    EXPECT_EQ(startAndCheck(), first);
    EXPECT_EQ(fs::last_write_time(package), made) << "packed again";

    fs::resize_file(package, fs::file_size(package) / 2);
    EXPECT_EQ(startAndCheck(), first) << "the damaged package kept";
    EXPECT_EQ(digestOfThePackage(), first["sha256_2"]);

    fs::remove(module / "GameResources/next.txt");
    std::ofstream(module / "GameResources/next.txt") << "22";
    const Json changed = startAndCheck();
    ASSERT_TRUE(changed.contains("sha256_2")) << changed.dump();
    EXPECT_NE(changed["sha256_2"], first["sha256_2"]) << "the package of the module as it stood kept";
    EXPECT_EQ(changed["sha256_2"], digestOfThePackage());
    EXPECT_EQ(changed["size_2"].get<uintmax_t>(), fs::file_size(package));
}

}  // namespace
