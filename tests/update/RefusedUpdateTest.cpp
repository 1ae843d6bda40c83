#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "support/GameProcess.h"
#include "support/ModulePackages.h"
#include "support/Paths.h"
#include "support/SmallModule.h"
#include "update/Archive.h"
#include "update/ModuleFiles.h"

namespace {

namespace fs = std::filesystem;
using hall_test::digestsBelow;
using hall_test::kModule;
using hall_test::readWhole;
using service::Json;

/// Writes a file anew, never into the one that stood there, which may be a link to the installed version's.
void writeWhole(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

/// A version 2 that the hall refuses, made from the installed version 1 in the folder `next`: its entries beside.
struct RefusedPackage {
    const char* name;
    std::function<void(const fs::path& installed, const fs::path& next)> make;
    std::vector<std::pair<std::string, std::string>> beside;
};

void PrintTo(const RefusedPackage& package, std::ostream* out) {
    *out << package.name;
}

/// Version 1's files as links, changed only by `writeWhole`, removed or renamed.
void copyOf(const fs::path& installed, const fs::path& next) {
    fs::copy(installed, next, fs::copy_options::recursive | fs::copy_options::create_hard_links);
}

/// Version 1 as another game: its game folder and the feature file's name of it changed, and the module's name too.
void asAnotherGame(const fs::path& installed, const fs::path& next, const std::string& package) {
    copyOf(installed, next);
    fs::rename(next / "GameResources/lantern", next / "GameResources/lamplight");
    std::string features = readWhole(installed / "GameResources/function.txt");
    features.replace(features.find("\"lantern\""), 9, "\"lamplight\"");
    features.replace(features.find(kModule), std::string_view(kModule).size(), package);
    writeWhole(next / "GameResources/function.txt", features);
}

const RefusedPackage kRefused[] = {
    {"ConstantsDamaged",
     [](const fs::path& installed, const fs::path& next) {
         copyOf(installed, next);
         const fs::path constants = next / "GameResources/lantern/json/const.json";
         std::string bytes = readWhole(constants);
         bytes.replace(bytes.size() / 2, 4, std::string(4, '"'));
         writeWhole(constants, bytes);
     }},
    {"ABattleSceneMissing",
     [](const fs::path& installed, const fs::path& next) {
         copyOf(installed, next);
         fs::remove(next / "GameResources/lantern/Scenes/S_00.eex_new");
     }},
    {"TheFiveFilesAlone",
     [](const fs::path& installed, const fs::path& next) {
         for (const char* file : {"function.txt", "lantern/json/const.json", "lantern/json/dic_hero.json",
                                  "lantern/Scenes/R_00.eex_new", "lantern/logo.jpg"})
             writeWhole(next / "GameResources" / file, readWhole(installed / "GameResources" / file));
     }},
    {"AnotherModule",
     [](const fs::path& installed, const fs::path& next) { asAnotherGame(installed, next, "com.example.lamplight"); }},
    {"ThisModulesNameOnAnotherGame",
     [](const fs::path& installed, const fs::path& next) { asAnotherGame(installed, next, kModule); }},
    {"AnEntryOutsideItsFolder", copyOf, {{"../escaped.txt", "out"}}},
};

constexpr const char* kPackagePath = "/modules/whole.zip";
const std::string kToTheModule = "wait 10\ntap com.example.lanternmarch/Image\nwait 10\n";

/// The game's own program on a data folder of its own, against a stand-in service that is its update host too.
class HallAndHost : public testing::Test {
protected:
    /// The module's package made before the hall checks for it, which a busy machine packed past the check's hold of
    /// the screen.
    HallAndHost() {
        EXPECT_TRUE(host.start()) << host.fault();
        support::linkModulePackages(support::smallModuleContent("hall"), hostData.path());
        host.makeModulePackages();
    }

    fs::path installed() const { return data.path() / "games" / kModule; }
    /// The game's own program on the data folder, against the stand-in service and update host.
    void run(const std::string& steps) {
        const support::GameRun run = support::runGame("hall", data.path(), steps, host.address());
        ASSERT_TRUE(run.passed) << run.output;
    }
    /// The host announces version 2 as this package, with its right size and digest.
    void announce(const RefusedPackage& package) {
        const fs::path next = made.path() / "next";
        package.make(installed(), next);
        const std::string bytes = hall_test::folderArchive(next, package.beside);
        ASSERT_FALSE(bytes.empty());
        const Json announcement = {{"status", 100},
                                   {"patch_version", 2},
                                   {"file_2", kPackagePath},
                                   {"size_2", bytes.size()},
                                   {"sha256_2", service::sha256(bytes)}};
        const auto file = std::make_shared<const hall_test::MemoryFile>(bytes);
        host.setHandler("/checkupdate", [announcement](service::Call&) { return service::Reply(announcement); });
        host.setHandler(kPackagePath, [file](service::Call&) {
            return service::Reply::fromFile(
                std::shared_ptr<std::FILE>(std::fopen(file->path().c_str(), "rb"), &std::fclose));
        });
    }
    size_t fetched() const { return host.received(kPackagePath).size(); }

    /// Version 1 installed, and version 2 as this package refused.
    void installAndRefuse(const RefusedPackage& package) {
        run("wait 10\ntap Button_dl\nwait 5\n" + kToTheModule +
            "tap Button_1\nwait-for text Download\ntap text Download\nwait-for text Start");
        announce(package);
        run(kToTheModule + "tap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait 5\n" +
            "wait-for Button_gengxin\nexpect errorMessage\ntap Button_1\nwait-for Button_ksyx");
    }

    support::TempDir data, made, hostData;
    // The module's size is none of what these tests check: the host offers the small one.
    service::Service host{{hostData.path(), support::smallModuleContent("hall"), service::gameSecrets()}};
};

class RefusedUpdate : public HallAndHost, public testing::WithParamInterface<RefusedPackage> {};

// While the host goes on offering a version 2 that the hall refused, the version installed plays: the refusal is told
// once, Start then reaches version 1's title at once in the same run and in the next process, and the package is
// fetched once, where every Start showed the update's tip again and each Download fetched and refused it anew.
TEST_P(RefusedUpdate, StartPlaysVersionOneInTheSameRunAndTheNext) {
    installAndRefuse(GetParam());
    const auto versionOne = digestsBelow(installed());
    EXPECT_EQ(fetched(), 1u);
    EXPECT_EQ(digestsBelow(installed()), versionOne);
    EXPECT_FALSE(fs::exists(data.path() / "games/escaped.txt"));

    run(kToTheModule + "expect text Start\nexpect Button_gengxin\ntap Button_1\nwait-for Button_ksyx\n" +
        "expect not text \"The update is\"");
    EXPECT_EQ(fetched(), 1u);
    EXPECT_EQ(host.received("/gamelogin").size(), 2u);
    EXPECT_EQ(digestsBelow(installed()), versionOne);
}

INSTANTIATE_TEST_SUITE_P(Packages, RefusedUpdate, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

/// How the hall's settings are lost: each sets the whole file aside, or finds none.
struct SettingsLoss {
    const char* name;
    std::function<void(const fs::path& settings)> lose;
};

void PrintTo(const SettingsLoss& loss, std::ostream* out) {
    *out << loss.name;
}

/// One letter of the value that follows the key changed, as by a hand that edits the file.
void editByHand(const fs::path& settings, const std::string& key) {
    std::string text = readWhole(settings);
    const size_t at = text.find("<string>", text.find("<key>" + key + "</key>"));
    ASSERT_NE(at, std::string::npos) << text;
    char& letter = text[at + std::string_view("<string>").size()];
    letter = letter == 'a' ? 'b' : 'a';
    writeWhole(settings, text);
}

const SettingsLoss kLosses[] = {
    {"TheRefusalEditedByHand",
     [](const fs::path& settings) { editByHand(settings, std::string("refused_package_") + kModule); }},
    {"TheVersionEditedByHand", [](const fs::path& settings) { editByHand(settings, kModule); }},
    {"CutShort",
     [](const fs::path& settings) {
         const std::string text = readWhole(settings);
         writeWhole(settings, text.substr(0, text.size() / 2));
     }},
    {"Gone", [](const fs::path& settings) { fs::remove(settings); }},
};

class LostSettings : public HallAndHost, public testing::WithParamInterface<SettingsLoss> {};

// The hall's settings lost, while version 2 is still offered and was refused: version 1 is known from its own folder
// and its record, listed as installed and started, and the refusal that went with the settings costs one more download
// of version 2, after which Start plays version 1 at once, as before the loss. Version 1 was listed to download, its
// files and saves on the disk, and no road started it.
TEST_P(LostSettings, LeaveTheInstalledModuleStartingWithTheRefusedVersionStillOffered) {
    installAndRefuse(kRefused[0]);
    const auto versionOne = digestsBelow(installed());
    GetParam().lose(data.path() / "settings.plist");

    // The player reads that the settings were set aside, and the agreement again.
    run("wait 10\nif \"view_erJi\" tap text OK\nwait 10\ntap Button_dl\nwait 5\n" + kToTheModule +
        "expect text Start\ntap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait 5\n" +
        "wait-for Button_gengxin\ntap Button_1\nwait-for Button_ksyx");
    EXPECT_EQ(fetched(), 2u);
    run(kToTheModule + "expect text Start\ntap Button_1\nwait-for Button_ksyx\nexpect not text \"The update is\"");
    EXPECT_EQ(fetched(), 2u);
    EXPECT_EQ(digestsBelow(installed()), versionOne);
}

INSTANTIATE_TEST_SUITE_P(Packages, LostSettings, testing::ValuesIn(kLosses),
                         [](const auto& info) { return std::string(info.param.name); });

// With the hall's settings gone, a record whose first line says version 9 while its files are those of version 1 does
// not prove 9: the module is offered for download, and the genuine version 2 is fetched and installed, where the hall
// believed the record, never fetched version 2 and played version 1 for good.
TEST_F(HallAndHost, ARecordThatClaimsAHigherVersionWithTheSettingsLostFetchesTheGenuineOne) {
    run("wait 10\ntap Button_dl\nwait 5\n" + kToTheModule +
        "tap Button_1\nwait-for text Download\ntap text Download\nwait-for text Start");
    const fs::path record = installed() / "files.record";
    std::string text = readWhole(record);
    const size_t version = text.find(' ') + 1;
    ASSERT_EQ(text[version], '1') << text.substr(0, text.find('\n'));
    text[version] = '9';
    writeWhole(record, text);
    fs::remove(data.path() / "settings.plist");
    announce({"Whole", copyOf, {{"GameResources/next.txt", "2"}}});

    run("wait 10\nif \"view_erJi\" tap text OK\nwait 10\ntap Button_dl\nwait 5\n" + kToTheModule +
        "expect text Download\ntap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait 5\n" +
        "wait-for text Start\ntap Button_1\nwait-for Button_ksyx");
    EXPECT_EQ(fetched(), 1u);
    EXPECT_EQ(readWhole(installed() / "GameResources/next.txt"), "2");
    EXPECT_EQ(readWhole(record)[version], '2');
}

}  // namespace
