#include <fmt/format.h>
#include <json/value.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/Digest.h"
#include "core/JsonAccess.h"
#include "net/PaymentReports.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/UserDefault.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

namespace {

/// A file that the game keeps on the device, damaged on the disk before the game starts, what the player is told he
/// can do about it, and the road to the screen that reads it: none for a file read as the game starts, whose notice
/// shows over the title.
struct DamagedFile {
    const char* name;
    const char* bytes;
    const char* whatToDo;
    const char* variant = "classic";
    const char* opens = "";
    /// Where the damaged bytes are kept for support to read: beside it, or in its place.
    const char* keptAs = ".damaged";
    /// What tells a case from another of the same file in its test's name.
    const char* how = "";
};

/// From the launch to the variant's menu, the steps that open a screen of it after.
std::string toTheMenu(const std::string& variant) {
    return "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string() +
           fmt::format(R"(
until "awaits choice" if "awaits talk" tap 675 300
choose 1
until "{}" if "awaits talk" tap 675 300
wait 30
)",
                       variant == "classic" ? "awaits menu" : "btn_zhuXianJuQing");
}

constexpr DamagedFile kFiles[] = {
    {"achievement.db", "\x5a\x5a\x5a\x5a not a store", "achievements_store_damaged", "classic", "", ""},
    {"account_id.dat", "\x7f\x01 no id", "account_id_damaged"},
    {"fake_phone_num", "13\x7f\x01", "visitor_record_lost"},
    // Read as the game starts.
    {"setting_flag.dat", "[{\"setting_flag0\": 1, \x7f", "settings_file_damaged"},
    // A byte changed in a key's name, which leaves the document whole: the game writes no key of that name.
    {"setting_flag.dat", "[{\"setting_flag0\": 1, \"setting_flaf1\": 0}]\n", "settings_file_damaged", "classic", "",
     ".damaged", "KeyName"},
    // A byte changed in the device id, which leaves the document whole, but not its check.
    {"settings.plist",
     "<?xml version=\"1.0\"?>\n<plist><dict><key>deviceId</key><string>0123456789abcdeg</string>"
     "<key>settings_check</key><string>69dd97da684de430</string></dict></plist>\n",
     "device_settings_damaged", "classic", "", ".damaged", "DeviceId"},
    {"custom_name.dat", "\x9c\x01 no names", "custom_names_damaged"},
    {"banner.dat", "{\"id\": 3", "banner_file_damaged"},
    {"exchange_gift.dat", "[{\"giftID\": 2, \x7f", "exchange_gift_file_damaged"},
    {"game_config.dat", "{\"display\": tru", "game_config_file_damaged"},
    // Read at the login.
    {"pay_record.dat", "{\"record\": \"\x01", "pay_record_file_damaged"},
    // Read at the login, which reports again the payments that wait for the service's word.
    {"payments_to_confirm.json", "[{\"payId\": \"P1\", \x7f", "pay_record_damaged"},
    {"failrecord.info", "\x9c\x01\xfe\x7f no list", "pay_record_damaged"},
    // Read as the game starts, before the login sends again the receipts that an earlier answer never confirmed.
    {"owed_receipts.json", "[{\"goldId\": 1001, \x01", "owed_receipts_damaged", "modern"},
    {"activity_orders.json", "{\"buyer\": 0 \x7f", "activity_orders_damaged", "modern", "tap btn_huoDong"},
    // Read as the activities of the classic menu open, with the group buy's claims.
    {"gcpt.dat", "\x01\x02 no time", "claim_time_damaged", "classic", "tap Button_py_0"},
    {"gybt.dat", "\x01\x02 no time", "claim_time_damaged", "classic", "tap Button_py_0"},
};

void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.name << (*file.how ? " " : "") << file.how;
}

class DamagedDeviceFiles : public support::RunningGame,
                           public testing::WithParamInterface<std::tuple<DamagedFile, std::pair<int, int>>> {
protected:
    DamagedDeviceFiles()
        : RunningGame(Setup{.variant = std::get<0>(GetParam()).variant,
                            .width = std::get<1>(GetParam()).first,
                            .height = std::get<1>(GetParam()).second,
                            .launch = false}) {}
    static const DamagedFile& file() { return std::get<0>(GetParam()); }
};

// Each file damaged before the start is named in the notice over the title, or over the screen that reads it, with
// what the player can do, once; and the game goes on online.
TEST_P(DamagedDeviceFiles, IsToldByItsNameWithWhatThePlayerCanDo) {
    data.write(file().name, file().bytes);
    launch();
    if (*file().opens) play(toTheMenu(file().variant) + file().opens);
    const std::string told = checkedFormat(LL("device_file_damaged"), file().name, LL(file().whatToDo));
    play("wait-for text \"" + told + "\"\nwait 10");
    shot(std::string("damaged-") + file().name);
    std::ifstream kept(data.path() / (std::string(file().name) + file().keptAs), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), file().bytes) << "what support can read";
    play("tap text OK\nwait 30\nexpect not text \"" + told + "\"\nexpect not text \"" + LL("yididenglu") + "\"");
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedDeviceFiles,
                         testing::Combine(testing::ValuesIn(kFiles),
                                          testing::Values(std::pair(1350, 600), std::pair(1024, 768))),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + std::get<0>(info.param).how + "_" +
                                    std::to_string(std::get<1>(info.param).first);
                         });

class OlderDeviceFiles : public support::RunningGame {
protected:
    OlderDeviceFiles() : RunningGame(Setup{.noService = true, .launch = false}) {}
};

// The settings of an older game carry no check: the first start that reads them, offline and changing none, gives them
// one, every value as it read, so that a byte changed in them later is found at the next start, and they are named and
// set aside as damaged ones are, the changed id copied nowhere.
TEST_F(OlderDeviceFiles, SettingsWithoutTheirCheckGainItAtTheFirstStart) {
    constexpr std::string_view kId = "0123456789abcdef";
    data.write("settings.plist",
               fmt::format("<?xml version=\"1.0\"?>\n<plist><dict><key>deviceId</key><string>{}</string>"
                           "<key>cloud_saves_waiting</key><string>2 3</string></dict></plist>\n",
                           kId));
    launch();
    EXPECT_EQ(engine::UserDefault::getString("deviceId"), kId);
    EXPECT_EQ(engine::UserDefault::getString("cloud_saves_waiting"), "2 3");
    const std::string file = (data.path() / "settings.plist").string();
    std::string damaged = engine::FileUtils::readText(file).value();
    ASSERT_NE(damaged.find("settings_check"), std::string::npos) << damaged;

    damaged[damaged.find(kId) + kId.size() - 1] = 'e';
    data.write("settings.plist", damaged);
    engine::UserDefault::reload();
    EXPECT_EQ(engine::UserDefault::getString("cloud_saves_waiting"), "");
    const std::string told = checkedFormat(LL("device_file_damaged"), "settings.plist", LL("device_settings_damaged"));
    play("wait-for text \"" + told + "\"\nwait 10");
    EXPECT_EQ(engine::FileUtils::readText(file + ".damaged"), damaged) << "what support can read";
    EXPECT_EQ(engine::FileUtils::readText((data.path() / "device_id").string()), std::string(kId));
}

// The payments that an older game kept carry no check of their own: the first start that reads them, offline, gives
// each its check, every entry as it read, another account's as the player's own; a byte changed in one later is
// found at the next read, which sets the file aside for support and keeps the payments that still check, to be
// reported as before.
TEST_F(OlderDeviceFiles, PaymentsKeptWithoutTheirCheckGainItAtTheFirstStart) {
    const std::string owner = sha256Hex("another account's token");
    data.write("payments_to_confirm.json",
               fmt::format(R"([{{"goldId":1001,"owner":"","payid":"P1"}},{{"goldId":1003,"owner":"{}","payid":"P2"}}])",
                           owner));
    launch();
    const std::string file = (data.path() / "payments_to_confirm.json").string();
    Json::Value kept;
    ASSERT_TRUE(js::parse(engine::FileUtils::readText(file).value_or(""), kept) && kept.isArray());
    ASSERT_EQ(kept.size(), 2u) << js::dump(kept);
    const std::tuple<const char*, int, std::string> written[] = {{"P1", 1001, ""}, {"P2", 1003, owner}};
    for (Json::ArrayIndex i = 0; i < 2; ++i) {
        const auto& [payId, goldId, ownerHash] = written[i];
        EXPECT_EQ(js::getString(kept[i], "payid"), payId);
        EXPECT_EQ(js::getInt(kept[i], "goldId"), goldId);
        EXPECT_EQ(js::getString(kept[i], "owner"), ownerHash);
        EXPECT_FALSE(js::getString(kept[i], "check").empty()) << payId;
    }
    EXPECT_EQ(payment_reports::waiting(), 2);

    std::string damaged = engine::FileUtils::readText(file).value();
    const size_t digit = damaged.find(owner);
    damaged[digit] = damaged[digit] == '0' ? '1' : '0';
    data.write("payments_to_confirm.json", damaged);
    EXPECT_EQ(payment_reports::waiting(), 1) << "the entry that no longer checks is set aside";
    EXPECT_EQ(engine::FileUtils::readText(file + ".damaged"), damaged) << "what support can read";
    EXPECT_NE(engine::FileUtils::readText(file).value_or("").find("\"P1\""), std::string::npos);
}

}  // namespace
