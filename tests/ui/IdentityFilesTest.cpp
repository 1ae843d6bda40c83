#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "core/Digest.h"
#include "net/FormPost.h"
#include "net/store/EncryptedDatabase.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/UserDefault.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/DeviceAccount.h"
#include "support/GameProcess.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "ui/account/login/IdentityRecords.h"
#include "ui/account/login/LoginViewController.h"

namespace {

using support::Purse;

/// How a file of the device is damaged between two starts. Another device's is a whole file of the same form that
/// names another device's id or account.
/// Another device's with its copy is the device's id and its checked copy both naming another device's, as they agree.
enum class Damage { Missing, Emptied, Cut, ByteChanged, AnotherDevices, AnotherDevicesWithItsCopy };

const char* nameOf(Damage damage) {
    constexpr const char* kNames[] = {"missing",      "emptied",         "cut",
                                      "byte_changed", "another_devices", "another_devices_with_its_copy"};
    return kNames[static_cast<int>(damage)];
}

/// A file damaged before the next start, and whether the settings went with it. The settings themselves are damaged
/// while a login's try waits for the service's word.
struct Case {
    Purse purse;
    const char* file;
    Damage damage;
    bool settingsLost = false;
};

constexpr const char* kSettings = "settings.plist";

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.purse.variant << " " << c.file << " " << nameOf(c.damage) << (c.settingsLost ? " settings lost" : "");
}

std::vector<Case> cases() {
    std::vector<Purse> roads(std::begin(support::kPurses), std::end(support::kPurses));
    roads.push_back(support::kHall);
    std::vector<Case> all;
    for (const Purse& purse : roads) {
        for (const char* file : {LoginViewController::kVisitorFile, "device_id"})
            for (Damage damage :
                 {Damage::Missing, Damage::Emptied, Damage::Cut, Damage::ByteChanged, Damage::AnotherDevices})
                for (bool settingsLost : {false, true}) all.push_back({purse, file, damage, settingsLost});
        for (Damage damage : {Damage::Missing, Damage::Emptied, Damage::Cut, Damage::ByteChanged})
            all.push_back({purse, kSettings, damage});
    }
    for (const Purse& purse : support::kPurses)
        all.push_back({purse, "device_id", Damage::AnotherDevicesWithItsCopy, true});
    return all;
}

/// The line of the notice of the device's files that tells of `file`, in the frame that says what became of it.
std::string lineOf(const char* frame, const char* file, const char* words) {
    return checkedFormat(LL(frame), file, LL(words));
}

/// Another device's id, and the number of its account.
constexpr const char* kOtherDevice = "0123456789abcdef";
constexpr const char* kOtherNumber = "19955501234";

/// An item of the achievement store, which the device's own id opens: none where no key of that id opens it.
constexpr const char* kKeptItem = "achievements.kept";

std::optional<std::string> itemOfTheStore(const std::filesystem::path& folder, const std::string& device) {
    for (const std::string& key : EncryptedDatabase::keysOf(device))
        if (const auto store = EncryptedDatabase::open((folder / "achievement.db").string(), key)) {
            const auto row = store->run("SELECT value FROM data WHERE key = ?", {std::string_view(kKeptItem)});
            return row && !row->empty() ? std::optional(row->front()) : std::nullopt;
        }
    return std::nullopt;
}

/// Keeps the item in the store as the game keeps its achievements.
void keepInTheStore(const std::filesystem::path& folder, const std::string& device, const std::string& value) {
    for (const std::string& key : EncryptedDatabase::keysOf(device))
        if (const auto store = EncryptedDatabase::open((folder / "achievement.db").string(), key)) {
            ASSERT_TRUE(store->run("REPLACE INTO data(key, value) VALUES(?, ?)",
                                   {std::string_view(kKeptItem), std::string_view(value)}));
            return;
        }
    FAIL() << "no key of the device's id opens the store";
}

/// Another device's id in the device's two files of it, which agree and check out.
void writeAnotherDevicesIds(const support::TempDir& folder) {
    folder.write("device_id", kOtherDevice);
    folder.write("device_id.copy", fmt::format("{}\n{}\n", kOtherDevice,
                                               sha256Hex(fmt::format("device id\n{}", kOtherDevice)).substr(0, 16)));
}

/// The bytes with their last letter or digit changed into another of its kind.
std::string withAByteChanged(std::string bytes) {
    const auto at = std::find_if(bytes.rbegin(), bytes.rend(), [](char c) { return isalnum(static_cast<uint8_t>(c)); });
    if (at == bytes.rend()) {
        bytes.back() = static_cast<char>(bytes.back() ^ 0x5a);
        return bytes;
    }
    *at = isdigit(static_cast<uint8_t>(*at)) ? static_cast<char>('0' + (*at - '0' + 1) % 10)
                                             : static_cast<char>(*at == 'z' ? 'a' : *at + 1);
    return bytes;
}

class IdentityFilesTest : public support::RunningGame, public testing::WithParamInterface<Case> {
protected:
    IdentityFilesTest() : RunningGame(Setup{.variant = GetParam().purse.variant, .launch = false}) {}
    static const Case& kase() { return GetParam(); }
    static bool settingsDamaged() { return std::string_view(kase().file) == kSettings; }

    /// What the next start tells of the file, or nothing.
    /// A file that still reads, as one that the variant keeps plain does with a byte changed, names another value,
    /// which the device's other records outweigh; one that does not read is damaged.
    static std::string told(bool plainFile) {
        if (settingsDamaged())
            return kase().damage == Damage::Missing
                       ? ""
                       : checkedFormat(LL("device_file_damaged"), kSettings, LL("device_settings_damaged"));
        if (kase().damage == Damage::AnotherDevicesWithItsCopy)
            return checkedFormat(LL("device_file_outweighed"), kase().file, LL("device_id_given_back"));
        const bool number = std::string_view(kase().file) == LoginViewController::kVisitorFile;
        const bool missing = kase().damage == Damage::Missing;
        const bool reads = kase().damage == Damage::AnotherDevices ||
                           (plainFile && kase().damage == Damage::ByteChanged) ||
                           (!number && kase().damage == Damage::Cut);
        const char* words = number ? (missing ? "visitor_record_restored" : "visitor_record_mended")
                                   : (missing ? "device_id_restored" : "device_id_mended");
        const char* frame = missing ? "device_file_missing" : reads ? "device_file_outweighed" : "device_file_damaged";
        return checkedFormat(LL(frame), kase().file, LL(words));
    }

    /// What no start tells: that the store that the device's id opens is damaged.
    static std::string storeDamaged() {
        return checkedFormat(LL("device_file_damaged"), "achievement.db", LL("achievements_store_damaged"));
    }

    /// The device's data folder, which its starts share; the test's own holds only its service.
    const support::TempDir folder;

    void damage() {
        const std::filesystem::path file = folder.path() / kase().file;
        const std::string bytes = support::readFile(file);
        switch (kase().damage) {
            case Damage::Missing: std::filesystem::remove(file); break;
            case Damage::Emptied: folder.write(kase().file, ""); break;
            case Damage::Cut: folder.write(kase().file, bytes.substr(0, bytes.size() / 2)); break;
            case Damage::ByteChanged: folder.write(kase().file, withAByteChanged(bytes)); break;
            case Damage::AnotherDevicesWithItsCopy: writeAnotherDevicesIds(folder); break;
            case Damage::AnotherDevices:
                if (std::string_view(kase().file) == "device_id") {
                    folder.write(kase().file, kOtherDevice);
                } else {
                    // As the game writes it, in the container where the variant keeps its files there.
                    const std::string own = engine::FileUtils::getWritablePath();
                    engine::FileUtils::setWritablePath(folder.path().string() + "/");
                    const bool written =
                        ChessWriteFile(LoginViewController::kVisitorFile, std::string(kOtherNumber) + '\0');
                    engine::FileUtils::setWritablePath(own);
                    ASSERT_TRUE(written);
                }
                break;
        }
        if (kase().settingsLost) std::filesystem::remove(folder.path() / kSettings);
    }
};

// The first start makes the device its account (with its answers lost, for a start whose settings go, so that its try
// waits). The file is then damaged, the settings kept or lost, and the next start, a process of its own, tells the
// file once, sets it aside where it held anything, mends it from its copy and logs into the same account, which shows
// its gold; the start after it says nothing. The service keeps the one account of the device, with its gold.
TEST_P(IdentityFilesTest, LeaveTheDeviceItsAccount) {
    start();
    service().withStore([](service::Store& store) {
        service::RowsForTests(store).addAccount("00112233445566778899aabbccddeeff",
                                                {{"createTime", 1}, {"visitorDevice", kOtherDevice}});
        store.entry("visitors", kOtherNumber) = "00112233445566778899aabbccddeeff";
    });
    if (settingsDamaged()) support::answerWith(service(), "/vlogin2017", support::Answer::Lost);
    const support::GameRun first =
        support::runGame(kase().purse.variant, folder.path(), support::toTheLogin(kase().purse), service().address());
    ASSERT_TRUE(first.passed) << first.output;
    support::answerNormally(service(), "/vlogin2017");
    const std::string device = support::readFile(folder.path() / "device_id");
    ASSERT_FALSE(device.empty());
    support::Records before;
    service().withStore([&](service::Store& store) {
        before = support::recordsOf(store, device);
        if (!before.token.empty()) (*service::RowsForTests(store).account(before.token))["gold"] = 777;
    });
    ASSERT_EQ(before.ofTheDevice, 1u);
    const bool idFilesOthers = kase().damage == Damage::AnotherDevicesWithItsCopy;
    if (idFilesOthers) keepInTheStore(folder.path(), device, "the first start's");
    if (settingsDamaged()) {
        ASSERT_NE(support::readFile(folder.path() / kSettings).find("visitorLoginTry"), std::string::npos)
            << "the try waits";
    }

    // The game keeps the number's file in its container in some variants, and plain in others.
    const std::string number = support::readFile(folder.path() / LoginViewController::kVisitorFile);
    const bool plainFile = std::string_view(kase().file) == "device_id" ||
                           (!number.empty() && number.back() == '\0' && number.starts_with(before.number));
    damage();
    const std::string words = told(plainFile);
    const std::string notice =
        words.empty() ? "" : fmt::format("wait-for text \"{}\"\nwait 10\ntap text OK\nwait 20\n", words);
    const std::string untold = fmt::format("\nexpect not text \"{}\"\nexpect not text \"belongs to\"", storeDamaged());
    const support::GameRun next =
        support::runGame(kase().purse.variant, folder.path(), notice + support::toThePurse(kase().purse, 777) + untold,
                         service().address());
    EXPECT_TRUE(next.passed) << next.output;
    const bool heldSomething = kase().damage != Damage::Missing;
    const char* aside = kase().file;
    EXPECT_EQ(support::setAside(folder.path(), aside), heldSomething ? 1u : 0u) << "what support can read";
    EXPECT_EQ(support::readFile(folder.path() / "device_id"), device);
    // Another device's id in both its files, which agree, with the settings gone: no record of the device names the
    // id that opens the store, which the service names at the login by the try that made the account.
    if (idFilesOthers) {
        EXPECT_EQ(support::setAside(folder.path(), "achievement.db"), 0u);
        EXPECT_EQ(itemOfTheStore(folder.path(), device), "the first start's") << "the store's achievements";
    }

    const support::GameRun later =
        support::runGame(kase().purse.variant, folder.path(),
                         support::toThePurse(kase().purse, 777) + untold +
                             (words.empty() ? "" : fmt::format("\nexpect not text \"{}\"", words)),
                         service().address());
    EXPECT_TRUE(later.passed) << later.output;
    EXPECT_EQ(support::setAside(folder.path(), aside), heldSomething ? 1u : 0u) << "set aside once";
    // A number that its copy contradicts never goes: the copy binds it, and the service's refusal is no test of it.
    for (const service::Request& login : service().received("/vlogin2017")) {
        const std::string sent = login.field("visitorphone");
        EXPECT_TRUE(sent.empty() || sent == before.number) << sent;
    }
    service().withStore([&](service::Store& store) {
        const support::Records after = support::recordsOf(store, device);
        EXPECT_EQ(after.accounts, before.accounts) << "accounts made";
        EXPECT_EQ(after.ofTheDevice, 1u);
        EXPECT_EQ(after.token, before.token);
        EXPECT_EQ(after.gold, 777);
        if (!before.number.empty()) {
            EXPECT_EQ(after.number, before.number);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Table, IdentityFilesTest, testing::ValuesIn(cases()), [](const auto& info) {
    std::string name = fmt::format("{}_{}_{}{}", info.param.purse.variant, info.param.file, nameOf(info.param.damage),
                                   info.param.settingsLost ? "_settings_lost" : "");
    std::ranges::replace_if(
        name, [](char c) { return !isalnum(static_cast<uint8_t>(c)); }, '_');
    return name;
});

class StoreSetAsideTest : public support::RunningGame, public testing::WithParamInterface<Purse> {
protected:
    StoreSetAsideTest() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}
    const support::TempDir folder;
};

// Another device's id in both files of the device's, the settings gone, and the next start's login finds no answer:
// no login names the device's id, so the store is set aside, told once, and a new one begins. The start after it, a
// process of its own, logs in by the number and the try that made the account: the service names the device's id,
// which opens the store set aside, and it comes back to its place with what it held; the files of the id take the
// device's own, told once, and the gold of the account shows.
TEST_P(StoreSetAsideTest, ComesBackOnceTheServiceNamesTheDevicesId) {
    start();
    const support::GameRun first =
        support::runGame(GetParam().variant, folder.path(), support::toTheLogin(GetParam()), service().address());
    ASSERT_TRUE(first.passed) << first.output;
    const std::string device = support::readFile(folder.path() / "device_id");
    support::Records before;
    service().withStore([&](service::Store& store) {
        before = support::recordsOf(store, device);
        (*service::RowsForTests(store).account(before.token))["gold"] = 777;
    });
    keepInTheStore(folder.path(), device, "the first start's");
    writeAnotherDevicesIds(folder);
    std::filesystem::remove(folder.path() / kSettings);

    const auto notice = [](const char* frame, const char* file, const char* words) {
        return fmt::format("wait-for text \"{}\"\nwait 10\ntap text OK\nwait 20\n", lineOf(frame, file, words));
    };
    support::answerWith(service(), "/vlogin2017", support::Answer::Lost);
    const support::GameRun offline =
        support::runGame(GetParam().variant, folder.path(),
                         notice("device_file_unopened", "achievement.db", "achievements_store_set_aside") + "wait 30",
                         service().address());
    support::answerNormally(service(), "/vlogin2017");
    ASSERT_TRUE(offline.passed) << offline.output;
    ASSERT_EQ(support::setAside(folder.path(), "achievement.db"), 1u);

    const support::GameRun next = support::runGame(
        GetParam().variant, folder.path(),
        notice("device_file_outweighed", "device_id", "device_id_given_back") + support::toThePurse(GetParam(), 777) +
            fmt::format("\nexpect not text \"{}\"", LL("achievements_store_damaged")),
        service().address());
    EXPECT_TRUE(next.passed) << next.output;
    EXPECT_EQ(support::readFile(folder.path() / "device_id"), device);
    EXPECT_EQ(itemOfTheStore(folder.path(), device), "the first start's") << "the store's achievements";
    EXPECT_EQ(support::setAside(folder.path(), "device_id"), 1u);
    service().withStore([&](service::Store& store) {
        const support::Records after = support::recordsOf(store, device);
        EXPECT_EQ(after.accounts, before.accounts) << "accounts made";
        EXPECT_EQ(after.token, before.token);
        EXPECT_EQ(after.gold, 777);
    });
}

INSTANTIATE_TEST_SUITE_P(Variants, StoreSetAsideTest, testing::Values(support::kPurses[0]),
                         [](const auto& info) { return std::string(info.param.variant); });

/// What the next start finds of the visitor's number: both its places gone; its file gone and the store with a byte
/// changed; or the store gone and the file, as the game writes it, naming a number with a digit changed or another
/// device's.
enum class NumberLoss { BothGone, StoreDamaged, DigitChanged, AnotherDevices };

const char* nameOf(NumberLoss loss) {
    constexpr const char* kNames[] = {"both_gone", "store_damaged", "digit_changed", "another_devices"};
    return kNames[static_cast<int>(loss)];
}

/// The number lost so, and which of the other witnesses of the account went with it: the settings, which keep the
/// try that made the account, and that try's own file. The next start's login may be answered late.
struct WitnessCase {
    Purse purse;
    NumberLoss loss;
    bool settingsLost = false;
    bool accountTryLost = false;
    bool late = false;
};

void PrintTo(const WitnessCase& c, std::ostream* out) {
    *out << c.purse.variant << " " << nameOf(c.loss) << (c.settingsLost ? " settings lost" : "")
         << (c.accountTryLost ? " account_try lost" : "") << (c.late ? " late" : "");
}

constexpr Purse kClassic = support::kPurses[0], kOldest = support::kPurses[1], kModern = support::kPurses[2],
                kNewest = support::kPurses[3];

const WitnessCase kWitnessCases[] = {
    {kClassic, NumberLoss::BothGone},
    {kOldest, NumberLoss::BothGone},
    {kModern, NumberLoss::BothGone},
    {kNewest, NumberLoss::BothGone},
    {support::kHall, NumberLoss::BothGone},
    {kClassic, NumberLoss::BothGone, true},
    {kOldest, NumberLoss::BothGone, false, true},
    {kNewest, NumberLoss::BothGone, true, false, true},
    {support::kHall, NumberLoss::BothGone, true},
    {kOldest, NumberLoss::BothGone, false, false, true},
    {kModern, NumberLoss::StoreDamaged},
    {kClassic, NumberLoss::StoreDamaged, false, true},
    {kClassic, NumberLoss::BothGone, true, true},
    {kOldest, NumberLoss::BothGone, true, true, true},
    {support::kHall, NumberLoss::BothGone, true, true},
    {kNewest, NumberLoss::StoreDamaged, true, true},
    {kClassic, NumberLoss::DigitChanged},
    {kOldest, NumberLoss::DigitChanged, true},
    {support::kHall, NumberLoss::DigitChanged},
    {kClassic, NumberLoss::AnotherDevices},
    {kModern, NumberLoss::AnotherDevices, false, true},
};

class AccountWitnessTest : public support::RunningGame, public testing::WithParamInterface<WitnessCase> {
protected:
    AccountWitnessTest() : RunningGame(Setup{.variant = GetParam().purse.variant, .launch = false}) {}
    static const WitnessCase& kase() { return GetParam(); }
    /// Whether a witness of the account's try stands.
    static bool witnessed() { return !kase().settingsLost || !kase().accountTryLost; }
    static std::string storeDamaged() {
        return checkedFormat(LL("device_file_damaged"), "achievement.db", LL("achievements_store_damaged"));
    }

    const support::TempDir folder;

    /// Writes the number file as the variant's game does, in its container where it packs its files.
    void writeNumber(const std::string& number) {
        const std::string own = engine::FileUtils::getWritablePath();
        engine::FileUtils::setWritablePath(folder.path().string() + "/");
        const bool written = ChessWriteFile(LoginViewController::kVisitorFile, number + '\0');
        engine::FileUtils::setWritablePath(own);
        ASSERT_TRUE(written);
    }

    void lose(const std::string& number) {
        const std::filesystem::path store = folder.path() / "achievement.db";
        switch (kase().loss) {
            case NumberLoss::BothGone:
                std::filesystem::remove(folder.path() / LoginViewController::kVisitorFile);
                std::filesystem::remove(store);
                break;
            case NumberLoss::StoreDamaged: {
                std::filesystem::remove(folder.path() / LoginViewController::kVisitorFile);
                std::string bytes = support::readFile(store);
                ASSERT_GT(bytes.size(), 100u);
                bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
                folder.write("achievement.db", bytes);
                break;
            }
            case NumberLoss::DigitChanged:
                std::filesystem::remove(store);
                writeNumber(withAByteChanged(number));
                break;
            case NumberLoss::AnotherDevices:
                std::filesystem::remove(store);
                writeNumber(kOtherNumber);
                break;
        }
        if (kase().settingsLost) std::filesystem::remove(folder.path() / kSettings);
        if (kase().accountTryLost) std::filesystem::remove(folder.path() / "account_try");
    }
};

// The first start makes the device its account, whose try the settings and `account_try` keep. The number is then
// lost or damaged in both its places, the other witnesses kept or lost, and the next start, a process of its own,
// comes into the same account while any witness of it stands: its gold shows, the service keeps the one account of the
// device, and no login sent it a number that another account holds. Where none stands, the service makes the device
// a new account, and the player reads that it begins.
TEST_P(AccountWitnessTest, KeepsTheAccountWhileAWitnessStands) {
    start();
    service().withStore([](service::Store& store) {
        service::RowsForTests(store).addAccount("00112233445566778899aabbccddeeff",
                                                {{"createTime", 1}, {"visitorDevice", kOtherDevice}});
        store.entry("visitors", kOtherNumber) = "00112233445566778899aabbccddeeff";
    });
    const support::GameRun first =
        support::runGame(kase().purse.variant, folder.path(), support::toTheLogin(kase().purse), service().address());
    ASSERT_TRUE(first.passed) << first.output;
    ASSERT_TRUE(std::filesystem::exists(folder.path() / "account_try")) << "the try that made the account";
    const std::string device = support::readFile(folder.path() / "device_id");
    support::Records before;
    service().withStore([&](service::Store& store) {
        before = support::recordsOf(store, device);
        (*service::RowsForTests(store).account(before.token))["gold"] = 777;
    });
    ASSERT_EQ(before.ofTheDevice, 1u);
    ASSERT_FALSE(before.number.empty());
    EXPECT_EQ(support::readFile(folder.path() / kSettings).find(before.number), std::string::npos)
        << "a plain copy of the number in the settings";

    lose(before.number);
    if (kase().late) support::answerWith(service(), "/vlogin2017", support::Answer::Late);
    std::string steps;
    if (kase().loss == NumberLoss::StoreDamaged)
        steps = fmt::format("wait-for text \"{}\"\nwait 10\ntap text OK\nwait 20\n", storeDamaged());
    // A number file that names another account than the one that the try made is set aside, and told.
    const bool numberOutweighed =
        witnessed() && (kase().loss == NumberLoss::DigitChanged || kase().loss == NumberLoss::AnotherDevices);
    if (numberOutweighed)
        steps = fmt::format(
            "wait-for text \"{}\"\nwait 10\ntap text OK\nwait 20\n",
            lineOf("device_file_outweighed", LoginViewController::kVisitorFile, "visitor_record_found_by_try"));
    if (witnessed())
        steps += support::toThePurse(kase().purse, 777) + "\nexpect not text \"belongs\"";
    else
        steps += fmt::format("wait-for text \"{}\"\n{}", LL("visitor_new_account"), support::toTheLogin(kase().purse));
    const support::GameRun next = support::runGame(kase().purse.variant, folder.path(), steps, service().address());
    support::answerNormally(service(), "/vlogin2017");
    EXPECT_TRUE(next.passed) << next.output;
    // A number that the service refused for good goes no more: the witness that stands leads the device.
    const std::vector<service::Request> logins = service().received("/vlogin2017");
    EXPECT_LE(std::ranges::count(logins, std::string(kOtherNumber),
                                 [](const service::Request& login) { return login.field("visitorphone"); }),
              1);
    service().withStore([&](service::Store& store) {
        const support::Records after = support::recordsOf(store, device);
        if (witnessed()) {
            EXPECT_EQ(after.accounts, before.accounts) << "accounts made";
            EXPECT_EQ(after.ofTheDevice, 1u);
            EXPECT_EQ(after.token, before.token);
            EXPECT_EQ(after.gold, 777);
        } else {
            EXPECT_EQ(after.accounts, before.accounts + 1) << "accounts made";
            EXPECT_EQ(after.ofTheDevice, 2u);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Table, AccountWitnessTest, testing::ValuesIn(kWitnessCases), [](const auto& info) {
    std::string name =
        fmt::format("{}_{}{}{}{}", info.param.purse.variant, nameOf(info.param.loss),
                    info.param.settingsLost ? "_settings_lost" : "",
                    info.param.accountTryLost ? "_account_try_lost" : "", info.param.late ? "_late" : "");
    return name;
});

class DeviceIdNoticeTest : public support::RunningGame, public testing::WithParamInterface<Purse> {
protected:
    DeviceIdNoticeTest() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}
    const support::TempDir folder;
};

// The notice of the device's id, told as the game starts before any screen, closes by Back as by its OK, though the
// first screen opened after it, beneath it.
TEST_P(DeviceIdNoticeTest, HearsBack) {
    start();
    const support::GameRun first =
        support::runGame(GetParam().variant, folder.path(), support::toTheLogin(GetParam()), service().address());
    ASSERT_TRUE(first.passed) << first.output;
    std::filesystem::remove(folder.path() / "device_id");
    const std::string words = checkedFormat(LL("device_file_missing"), "device_id", LL("device_id_restored"));
    const support::GameRun next = support::runGame(
        GetParam().variant, folder.path(),
        fmt::format("wait-for text \"{0}\"\nwait 10\nkey back\nwait 20\nexpect not text \"{0}\"", words),
        service().address());
    EXPECT_TRUE(next.passed) << next.output;
}

INSTANTIATE_TEST_SUITE_P(Variants, DeviceIdNoticeTest, testing::ValuesIn(support::kPurses),
                         [](const auto& info) { return std::string(info.param.variant); });

/// What a device's next start finds of the records that name its account, each set as the issue of a player found
/// them: another device's two files of its id, with the settings and `account_id.dat` lost; another device's store
/// and its `device_id` over the device's own, all else kept; every copy of the id lost with the settings; and every
/// record lost but the number's file.
enum class Witnesses { AnotherDevicesIds, AnotherDevicesStore, EveryIdLost, OnlyTheNumber };

const char* nameOf(Witnesses witnesses) {
    constexpr const char* kNames[] = {"another_devices_ids", "another_devices_store", "every_id_lost",
                                      "only_the_number"};
    return kNames[static_cast<int>(witnesses)];
}

/// How the service answers the next start's login: at once, not at all (the start after it finds it), or late.
enum class Road { Online, OfflineThenOnline, Late };

const char* nameOf(Road road) {
    constexpr const char* kNames[] = {"online", "offline_then_online", "late"};
    return kNames[static_cast<int>(road)];
}

struct WeighCase {
    Purse purse;
    Witnesses witnesses;
    Road road = Road::Online;
};

void PrintTo(const WeighCase& c, std::ostream* out) {
    *out << c.purse.variant << " " << nameOf(c.witnesses) << " " << nameOf(c.road);
}

std::vector<WeighCase> weighCases() {
    std::vector<Purse> roads(std::begin(support::kPurses), std::end(support::kPurses));
    roads.push_back(support::kHall);
    std::vector<WeighCase> all;
    for (const Purse& purse : roads)
        for (Witnesses witnesses : {Witnesses::AnotherDevicesIds, Witnesses::AnotherDevicesStore,
                                    Witnesses::EveryIdLost, Witnesses::OnlyTheNumber})
            all.push_back({purse, witnesses});
    const Purse classic = support::kPurses[0], oldest = support::kPurses[1], modern = support::kPurses[2],
                newest = support::kPurses[3];
    for (const WeighCase road : std::initializer_list<WeighCase>{
             {classic, Witnesses::AnotherDevicesIds, Road::OfflineThenOnline},
             {support::kHall, Witnesses::AnotherDevicesIds, Road::OfflineThenOnline},
             {oldest, Witnesses::AnotherDevicesStore, Road::OfflineThenOnline},
             {modern, Witnesses::EveryIdLost, Road::OfflineThenOnline},
             {support::kHall, Witnesses::EveryIdLost, Road::OfflineThenOnline},
             {newest, Witnesses::OnlyTheNumber, Road::OfflineThenOnline},
             {oldest, Witnesses::AnotherDevicesIds, Road::Late},
             {support::kHall, Witnesses::AnotherDevicesIds, Road::Late},
             {newest, Witnesses::EveryIdLost, Road::Late},
             {classic, Witnesses::OnlyTheNumber, Road::Late},
         })
        all.push_back(road);
    return all;
}

class WitnessesWeighTest : public support::RunningGame, public testing::WithParamInterface<WeighCase> {
protected:
    WitnessesWeighTest() : RunningGame(Setup{.variant = GetParam().purse.variant, .launch = false}) {}
    static const WeighCase& kase() { return GetParam(); }
    /// Whether a record of the account stands beside the number: its try, which the service answers.
    static bool witnessed() { return kase().witnesses != Witnesses::OnlyTheNumber; }

    /// The line that the start that comes into the account, or begins the new one, tells; one start tells it and no
    /// other.
    static std::string told() {
        switch (kase().witnesses) {
            case Witnesses::AnotherDevicesIds:
                return lineOf("device_file_outweighed", "device_id", "device_id_given_back");
            case Witnesses::AnotherDevicesStore:
                return lineOf("device_file_outweighed", "achievement.db", "achievements_store_outweighed");
            case Witnesses::EveryIdLost:
                return lineOf("device_file_missing", "device_id", "device_id_found_by_the_service");
            case Witnesses::OnlyTheNumber:
                return lineOf("device_file_refused", LoginViewController::kVisitorFile, "visitor_number_led_nowhere");
        }
        return {};
    }

    /// The device's data folder and another device's, each with an id that the starts of a seeded game do not make.
    const support::TempDir folder, others;
    static constexpr const char* kOwnId = "1111222233334444";
    static constexpr const char* kOthersId = "5555666677778888";

    void weigh() {
        const std::filesystem::path own = folder.path(), other = others.path();
        const auto copy = [&](const char* file) {
            std::filesystem::copy_file(other / file, own / file, std::filesystem::copy_options::overwrite_existing);
        };
        const auto remove = [&](const char* file) { std::filesystem::remove(own / file); };
        switch (kase().witnesses) {
            case Witnesses::AnotherDevicesIds:
                copy("device_id");
                copy("device_id.copy");
                remove(kSettings);
                remove("account_id.dat");
                break;
            case Witnesses::AnotherDevicesStore:
                copy("achievement.db");
                copy("device_id");
                break;
            case Witnesses::EveryIdLost:
                for (const char* file : {"device_id", "device_id.copy", kSettings}) remove(file);
                break;
            case Witnesses::OnlyTheNumber:
                for (const char* file : {"device_id", "device_id.copy", kSettings, "account_id.dat", "achievement.db",
                                         "account_try", "login_try"})
                    remove(file);
                break;
        }
    }
};

// Device A's first start makes its account (its gold set to 777 and an achievement kept in its store), device B's
// its own; A's records are then lost or replaced by B's, and A starts again, each start a process of its own. While
// a record of A's account stands beside its number, its try, A comes into that account, shows its gold, gets its own
// id back with the store that it opens, and is told once in words that call nothing damaged; the service holds no
// other account. Where the number is all that stands, the service refuses it for good, and A goes on online in a new
// account, told once, and never refused again. The start after the one that told says nothing.
TEST_P(WitnessesWeighTest, TheAccountThatTheDevicesRecordsNameWins) {
    start();
    folder.write("device_id", kOwnId);
    others.write("device_id", kOthersId);
    const std::string toTheLogin = support::toTheLogin(kase().purse);
    const support::GameRun first =
        support::runGame(kase().purse.variant, folder.path(), toTheLogin, service().address());
    ASSERT_TRUE(first.passed) << first.output;
    const support::GameRun another =
        support::runGame(kase().purse.variant, others.path(), toTheLogin, service().address());
    ASSERT_TRUE(another.passed) << another.output;
    support::Records before;
    service().withStore([&](service::Store& store) {
        before = support::recordsOf(store, kOwnId);
        (*service::RowsForTests(store).account(before.token))["gold"] = 777;
    });
    ASSERT_EQ(before.ofTheDevice, 1u);
    ASSERT_FALSE(before.number.empty());
    keepInTheStore(folder.path(), kOwnId, "the first start's");
    weigh();

    const std::string words = told();
    const std::string tell = fmt::format("wait-for text \"{}\"\nwait 10\ntap text OK\nwait 20\n", words);
    const std::string ofTheAccount = witnessed() ? support::toThePurse(kase().purse, 777) : toTheLogin + "\nwait 60";
    std::string untold = fmt::format("\nexpect not text \"belongs to\"\nexpect not text \"is damaged\"");
    if (witnessed()) untold += fmt::format("\nexpect not text \"{}\"", LL("visitor_new_account"));
    const std::string silent = fmt::format("{}{}\nexpect not text \"{}\"", ofTheAccount, untold, words);

    // The start that finds the service: the next, or the one after a start that found none.
    const bool offline = kase().road == Road::OfflineThenOnline;
    if (offline) {
        support::answerWith(service(), "/vlogin2017", support::Answer::Lost);
        // What the device decides alone it tells as it starts; the store that waits for the service's word goes
        // aside until a later login names the id that opens it.
        std::string steps;
        if (kase().witnesses == Witnesses::AnotherDevicesStore)
            steps = tell;
        else if (witnessed())
            steps = fmt::format("wait-for text \"{}\"\nwait 10\ntap text OK\nwait 20\n",
                                lineOf("device_file_unopened", "achievement.db", "achievements_store_set_aside"));
        const support::GameRun away =
            support::runGame(kase().purse.variant, folder.path(), steps + "wait 60" + untold, service().address());
        support::answerNormally(service(), "/vlogin2017");
        ASSERT_TRUE(away.passed) << away.output;
    }
    if (kase().road == Road::Late) support::answerWith(service(), "/vlogin2017", support::Answer::Late);
    const bool toldAway = offline && kase().witnesses == Witnesses::AnotherDevicesStore;
    const support::GameRun next = support::runGame(
        kase().purse.variant, folder.path(), toldAway ? silent : tell + ofTheAccount + untold, service().address());
    support::answerNormally(service(), "/vlogin2017");
    EXPECT_TRUE(next.passed) << next.output;

    const support::GameRun later = support::runGame(kase().purse.variant, folder.path(), silent, service().address());
    EXPECT_TRUE(later.passed) << later.output;

    // A number refused for good goes once a run at most, and never at a start after the one that told.
    const std::vector<service::Request> logins = service().received("/vlogin2017");
    EXPECT_LE(std::ranges::count(logins, before.number,
                                 [](const service::Request& login) { return login.field("visitorphone"); }),
              witnessed() ? 5
              : offline   ? 3
                          : 2);
    service().withStore([&](service::Store& store) {
        const support::Records after = support::recordsOf(store, kOwnId);
        if (!witnessed()) {
            EXPECT_EQ(after.accounts, before.accounts + 1) << "accounts made";
            return;
        }
        EXPECT_EQ(after.accounts, before.accounts) << "accounts made";
        EXPECT_EQ(after.ofTheDevice, 1u);
        EXPECT_EQ(after.token, before.token);
        EXPECT_EQ(after.gold, 777);
    });
    if (!witnessed()) return;
    EXPECT_EQ(support::readFile(folder.path() / "device_id"), kOwnId);
    if (kase().witnesses != Witnesses::AnotherDevicesStore) {
        EXPECT_EQ(itemOfTheStore(folder.path(), kOwnId), "the first start's") << "the store's achievements";
    }
    // The hall keeps no account id.
    if (kase().purse.node) {
        EXPECT_EQ(support::readFile(folder.path() / "account_id.dat"), before.id) << "the device's account id";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WitnessesWeighTest, testing::ValuesIn(weighCases()), [](const auto& info) {
    return fmt::format("{}_{}_{}", info.param.purse.variant, nameOf(info.param.witnesses), nameOf(info.param.road));
});

class ChangedAccountTryTest : public support::RunningGame, public testing::WithParamInterface<Purse> {
protected:
    ChangedAccountTryTest() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}
    const support::TempDir folder;
};

// A file of the account's try changed into another try, with a check that holds: the next start, a process of its
// own, tells it once, sets it aside and takes its copy in the settings, and the start after it says nothing.
TEST_P(ChangedAccountTryTest, IsToldAndMended) {
    start();
    const support::GameRun first =
        support::runGame(GetParam().variant, folder.path(), support::toTheLogin(GetParam()), service().address());
    ASSERT_TRUE(first.passed) << first.output;
    const std::string kept = support::readFile(folder.path() / "account_try");
    ASSERT_FALSE(kept.empty());
    const std::string other = "00112233445566778899aabbccddeeff";
    folder.write("account_try", fmt::format("{}\n{}\n", other, sha256Hex("account's try\n" + other).substr(0, 16)));
    const std::string words = checkedFormat(LL("device_file_outweighed"), "account_try", LL("login_try_mended"));
    const support::GameRun next = support::runGame(
        GetParam().variant, folder.path(), fmt::format("wait-for text \"{}\"\nwait 10\ntap text OK\nwait 20", words),
        service().address());
    EXPECT_TRUE(next.passed) << next.output;
    EXPECT_EQ(support::readFile(folder.path() / "account_try"), kept);
    EXPECT_EQ(support::setAside(folder.path(), "account_try"), 1u);
    const support::GameRun later =
        support::runGame(GetParam().variant, folder.path(),
                         fmt::format("{}\nwait 60\nexpect not text \"{}\"", support::toTheLogin(GetParam()), words),
                         service().address());
    EXPECT_TRUE(later.passed) << later.output;
}

INSTANTIATE_TEST_SUITE_P(Variants, ChangedAccountTryTest, testing::Values(support::kPurses[0], support::kHall),
                         [](const auto& info) { return std::string(info.param.variant); });

/// A value of the record's form, for the walk of the table.
std::string sampleOf(identity_records::Record record) {
    switch (record) {
        case identity_records::Record::DeviceId: return online::deviceId();
        case identity_records::Record::VisitorNumber: return "19912345678";
        case identity_records::Record::LoginTry:
        case identity_records::Record::AccountTry: return "00112233445566778899aabbccddeeff";
    }
    return {};
}

class IdentityRecordsTest : public support::RunningGame {};

// Every record of the table, kept, outlives the loss or damage of any one of its places: the rule reads its value
// from the others, and the place holds it again. A record added to the table is walked here as well.
TEST_F(IdentityRecordsTest, EachOutlivesTheLossOfAnyOneOfItsPlaces) {
    using identity_records::Where;
    for (const identity_records::RecordRow& row : identity_records::table()) {
        EXPECT_GE(row.places.size(), 2u) << row.name;
        for (const char* words : {row.mended, row.restored, row.lost}) EXPECT_NE(LL(words), words) << row.name;
        const std::string value = sampleOf(row.record);
        for (const identity_records::Place& place : row.places)
            for (const char* bytes : {"", "\x7f\x01 damaged"}) {
                ASSERT_TRUE(identity_records::keep(row.record, value)) << row.name;
                const std::filesystem::path file = data.path() / place.name;
                switch (place.where) {
                    case Where::Setting: engine::UserDefault::remove(place.name); break;
                    case Where::StoreItem: AchievementsManager::getInstance()->set(place.name, bytes); break;
                    default:
                        if (*bytes)
                            data.write(place.name, bytes);
                        else
                            std::filesystem::remove(file);
                }
                EXPECT_EQ(identity_records::read(row.record), value) << row.name << " without " << place.name;
                for (const identity_records::Place& other : row.places) {
                    if (other.where != Where::Setting) continue;
                    EXPECT_EQ(engine::UserDefault::getString(other.name), value) << row.name << " in " << other.name;
                }
                if (place.where != Where::Setting && place.where != Where::StoreItem) {
                    EXPECT_TRUE(std::filesystem::exists(file)) << place.name << " made again";
                }
            }
        // A file of the record as another device wrote it, sound and with its own check, as a data folder copied
        // from that device brings it: the device's own settings, or the store that only its id opens, hold.
        const bool bound = std::ranges::any_of(row.places, [](const identity_records::Place& place) {
            return place.where == Where::Setting || place.where == Where::StoreItem;
        });
        for (const identity_records::Place& place : row.places) {
            if (!bound || place.where == Where::Setting || place.where == Where::StoreItem) continue;
            std::string other = value;
            other.back() = other.back() == '1' ? '2' : '1';
            ASSERT_TRUE(identity_records::keep(row.record, other)) << row.name;
            const std::string anothers = support::readFile(data.path() / place.name);
            ASSERT_TRUE(identity_records::keep(row.record, value)) << row.name;
            data.write(place.name, anothers);
            EXPECT_EQ(identity_records::read(row.record), value)
                << row.name << ": " << place.name
                << " of another device was taken over the device's own settings; in the record's row of "
                   "identity_records::table() (src/ui/account/login/IdentityRecords.cpp) list its settings before "
                   "its files, or let the rule judge a file by the copies that bind it";
        }
        identity_records::drop(row.record);
        EXPECT_EQ(identity_records::read(row.record), std::nullopt) << row.name;
    }
    identity_records::keep(identity_records::Record::DeviceId, sampleOf(identity_records::Record::DeviceId));
}

}  // namespace
