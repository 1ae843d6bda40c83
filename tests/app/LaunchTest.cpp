#include <fmt/format.h>

#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "app/SkeletalAnimationLayer.h"
#include "core/BakedGame.h"
#include "core/ChessFile.h"
#include "core/ChessMD5.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "platform/engine/Director.h"
#include "platform/engine/system/Base64.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "ui/account/achievements/AchievementsManager.h"

namespace {

class Launch : public support::RunningGame {
protected:
    Launch() : RunningGame(Setup{.launch = false}) {}
    static engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }
};

TEST_F(Launch, RunsNoticeUpdateAndMainSceneEvenWithoutAService) {
    setup.noService = true;
    start();
    // Not the usual port, where another game's service may answer.
    EXPECT_EQ(settings::get(settings::kCloudDataHost), desktop::kClosedHost);
    play("tap 600 300\nwait 165");
    EXPECT_EQ(scene()->getName(), "AntiAddictionScene");
    for (int tick = 0; tick < 20 && scene()->getName() == "AntiAddictionScene"; ++tick) step();
    EXPECT_EQ(scene()->getName(), "AutoUpdateScene");
    EXPECT_EQ(qvData->dicHero.size(), 0);
    launch();
    EXPECT_GT(qvData->dicHero.size(), 0);
}

// A service run alone, named by the API host's variable alone, serves every host that no variable names, as the game's
// own would, rather than the usual port, where another game's service may answer for accounts that are not this one's.
TEST_F(Launch, AServiceNamedByTheApiHostAloneServesEveryHost) {
    support::TempDir folder;
    service::Service alone(
        {.dataFolder = folder.path(), .resources = support::contentDir(), .secrets = service::gameSecrets()});
    ASSERT_TRUE(alone.start());
    setenv("QVGAME_API_HOST", alone.address().c_str(), 1);
    launch();
    for (const settings::Setting* host :
         {&settings::kCommunityHost, &settings::kAccountIdHost, &settings::kCloudDataHost, &settings::kRankingHost,
          &settings::kAntiAddictionHost, &settings::kUpdateHost})
        EXPECT_EQ(settings::get(*host), alone.address()) << host->name;
    EXPECT_EQ(alone.received("/getaccountid").size(), 1u);
    EXPECT_EQ(alone.received("/vlogin2017").size(), 1u);
    alone.withStore(
        [](service::Store& store) { EXPECT_TRUE(service::RowsForTests(store).peekAccount(qvData->playerToken)); });
    unsetenv("QVGAME_API_HOST");
}

TEST_F(Launch, PatchedFilesWinAndTextsFallBackOnTheSharedOnes) {
    data.write("patch_dir/GameResources/lantern/strings.xml",
               "<plist><dict><key>queding</key><string>Aye</string></dict></plist>");
    launch();
    EXPECT_EQ(LL("queding"), "Aye");
    EXPECT_EQ(LL("shengyujinqian"), "Money left: ");
    EXPECT_EQ(LL("no such key"), "no such key");
}

TEST_F(Launch, TheLogoPlaysItsMovementsInTurn) {
    launch();
    funConst->OpenSkeletalAnimation = 2;
    auto* logo = SkeletalAnimationLayer::create();
    ChessApplication::getInstance()->addLayer(logo);
    step(90);
    EXPECT_EQ(logo->getCount(), 1);
    step(60);
    EXPECT_EQ(logo->getCount(), 0);
}

TEST_F(Launch, JudgesTheStoredAccount) {
    launch();
    const auto account = [](const std::string& token, const char* rest) {
        return "{\"token\":\"" + token + "\"" + rest + "}";
    };
    const char* accepted = ",\"result_code\":100";
    const std::pair<std::string, bool> cases[] = {
        {account(std::string(30, 'a'), accepted), true},
        {account(std::string(29, 'a'), accepted), false},
        {account("", accepted), false},
        {account("\\u000b" + std::string(40, 'a'), accepted), false},
        {account(std::string(30, 'a'), ""), false},
        {"{", false},
    };
    for (const auto& [text, valid] : cases) {
        AchievementsManager::getInstance()->setAccountInfo(text);
        EXPECT_EQ(chess().checkAccount(), valid) << text;
    }
    EXPECT_TRUE(chess().isDataValid);

    const std::string oldFile = data.write("account.info", account(std::string(40, 'b'), accepted));
    EXPECT_TRUE(chess().checkAccount());
    EXPECT_EQ(qvData->playerToken, std::string(40, 'b'));
    EXPECT_FALSE(std::filesystem::exists(oldFile));

    data.write("account.info", "{");
    EXPECT_FALSE(chess().checkAccount());
    EXPECT_FALSE(chess().isDataValid);
}

// A store that cannot be read, a folder in its place too, is damaged: the player hears it, once, and it stays as it is.
TEST_F(Launch, KeepsTheOldAccountFileWhileTheStoreCannotBeOpened) {
    data.write("achievement.db/in the way", "x");
    const std::string oldFile = data.write("account.info", "{}");
    launch();
    play("wait-for text \"" + LL("achievements_store_damaged") + "\"");
    shot("achievements-store-damaged");
    EXPECT_FALSE(chess().checkAccount());
    std::string stored;
    EXPECT_NE(std::filesystem::exists(oldFile), AchievementsManager::getInstance()->getAccountInfo(stored));
    play("tap text OK\nwait 20");
    EXPECT_FALSE(chess().checkAccount());
    play("wait 20\nexpect not text \"" + LL("achievements_store_damaged") + "\"");
}

TEST_F(Launch, SaysThatADamagedStoreCannotBeReadAndLeavesIt) {
    const std::string damaged(4096, '\x5a');
    const std::string file = data.write("achievement.db", damaged);
    launch();
    play("wait-for text \"" + LL("achievements_store_damaged") + "\"");
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

/// Runs the game headless on the folder's data, as a player starts it, through the steps; gives its log.
std::string runGame(const support::TempDir& folder, const char* name, const std::string& steps,
                    const char* options = "") {
    const std::string log = folder.path() / (std::string(name) + ".txt");
    const std::string command = fmt::format("'{}' --headless --seed 1 {} --data '{}' --play '{}' >'{}' 2>&1",
                                            (support::binaryDir() / "qvgame").string(), options,
                                            (folder.path() / "data").string(), folder.write(name, steps), log);
    EXPECT_EQ(std::system(command.c_str()), 0) << name;
    std::ifstream lines(log);
    return std::string(std::istreambuf_iterator<char>(lines), {});
}

// A store that opens and fails only as a page further in is read is as damaged as one that does not open: the next
// start names it in the notice, once, says so once in the log, and leaves its bytes as they are.
TEST(Start, AStoreDamagedFurtherInIsNamedOnceAndLeftAsItIs) {
    const support::TempDir folder;
    const auto run = [&](const char* name, const std::string& steps) { return runGame(folder, name, steps); };
    run("first.play", "wait-for Button_ksyx\nwait 300\n");
    const std::string path = folder.path() / "data" / "achievement.db";
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first page, which the start reads as it opens the store, stays whole.
    constexpr size_t kFirstPage = 1024;
    ASSERT_GT(bytes.size(), kFirstPage);
    for (size_t at = kFirstPage + 100; at < bytes.size(); at += 7) bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    const std::string log = run("next.play",
                                "wait-for text achievement.db\nwait 10\ntap text OK\nwait 30\n"
                                "expect not text achievement.db\nwait 600\nexpect not text achievement.db\n");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << "left as it is";
    size_t malformed = 0;
    for (size_t at = log.find("malformed"); at != std::string::npos; at = log.find("malformed", at + 1)) ++malformed;
    EXPECT_EQ(malformed, 1u) << log;
}

// A damaged settings file forgets that the slots hold the player's token, and the next opening of the slots writes it
// again: a save that holds it already keeps its bytes, and so stays its cloud copy, and a load on the player's only
// device takes it without a word of another device.
TEST(Start, ADamagedSettingsFileLeavesEachSlotItsCloudCopy) {
    const support::TempDir folder;
    const std::string steps = (support::sourceDir() / "tests/play/steps").string();
    runGame(folder, "first.play",
            "include " + steps + "/new-game.play\nuntil \"awaits choice\" include " + steps +
                "/read.play\nchoose 1\nuntil \"awaits menu\" include " + steps +
                "/read.play\nwait 30\ntap Button_bc\nwait-for text \"Empty slot\"\nwait 60\ntap text No.2\n"
                "wait 40\nif \"text OK\" tap text OK\nwait-for not text \"Empty slot\"\nwait 60\n");
    std::ofstream(folder.path() / "data" / "setting_flag.dat", std::ios::trunc) << "[{\"setting_fl";
    const std::string log = runGame(folder, "next.play",
                                    "wait-for text setting_flag.dat\nwait 10\ntap text OK\nwait 30\n"
                                    "if \"login_notice\" tap n18\nwait 60\ntap Button_dqjd\nwait-for img_zb\n"
                                    "wait 120\ntap text No.2\nwait 40\nif \"text OK\" tap text OK\nwait 5\n"
                                    "expect not text \"saved later on another device\"\nwait-for screen RedeScreen\n");
    EXPECT_EQ(log.find("/cloudsave/download"), std::string::npos) << "loaded from the cloud";
}

/// The newer kind of the sample's file of slot 2.
constexpr const char* kSampleSlot2File = "New_lantern_Sav2.LM";

/// How a variant's menus reach its slots, as play steps: the title and the story's menu, each as the node that shows
/// it; the way from a new game's first story to the menu, where `{steps}` is the folder of the shared steps; a save
/// into slot 2 from the menu; the list of loads from the title and from the menu; the load of slot 2 from a list,
/// answering its question; and the row of slot 2 as `look` prints it, its time caught.
struct SlotRoad {
    const char* variant;
    const char* title;
    const char* menu;
    const char* toTheMenu;
    const char* saveSlot2;
    const char* titleLoads;
    const char* menuLoads;
    const char* loadSlot2;
    const char* rowOfSlot2;
};

/// The story's menu of the classic and oldest variants.
constexpr SlotRoad kMenuButtons = {
    .title = "Button_dqjd",
    .menu = "awaits menu",
    .toTheMenu =
        "until \"awaits choice\" include {steps}/read.play\nchoose 1\n"
        "until \"awaits menu\" include {steps}/read.play\nwait 30\n",
    .saveSlot2 =
        "tap Button_bc\nwait-for text No.2\nwait 60\ntap text No.2\nwait 40\nif \"text OK\" tap text OK\nwait 60\n",
    .titleLoads = "tap Button_dqjd\nwait-for img_zb\nwait 120\n",
    .menuLoads = "tap Button_dq\nwait-for text No.2\nwait 60\n",
    .loadSlot2 = "tap text No.2\nwait 40\nif \"text OK\" tap text OK\n",
    .rowOfSlot2 = R"re(Text_10 "No\.2" Text_11 "[^"]*" Text_12 "[^"]*" Text_10_0 "([^"]*)")re",
};

/// The package menu bar of the modern and newest variants.
constexpr SlotRoad kMenuBar = {
    .title = "btn_loadFile",
    .menu = "btn_zhuXianJuQing",
    .toTheMenu =
        "until \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\n"
        "until \"btn_zhuXianJuQing\" if \"awaits talk\" tap 675 300\nwait 30\n",
    .saveSlot2 =
        "tap btn_baoCun\nwait-for list_items\nwait 60\ntap list_items text NO.2\nwait-for view_erJi\nwait 20\n"
        "tap view_erJi/btn_queDing\nwait-for not node list_items\nwait 60\n",
    .titleLoads = "tap btn_loadFile\nwait-for list_items\nwait 120\n",
    .menuLoads = "tap btn_duQu\nwait-for list_items\nwait 60\n",
    .loadSlot2 = "tap list_items text NO.2\nwait 40\nif \"view_erJi\" tap view_erJi/btn_queDing\n",
    .rowOfSlot2 = R"re(text_id "NO\.2" text_lv "[^"]*" text_name "[^"]*" text_time "([^"]*)")re",
};

constexpr SlotRoad inVariant(const char* variant, SlotRoad road) {
    road.variant = variant;
    return road;
}

/// The oldest variant's title is drawn, and its slots open from a spot of the picture.
constexpr SlotRoad drawnTitle(SlotRoad road) {
    road.title = "screen LogoScreen";
    road.titleLoads = "tap-control 10\nwait-for text No.2\nwait 120\n";
    return road;
}

constexpr SlotRoad kSlotRoads[] = {inVariant("classic", kMenuButtons), inVariant("oldest", drawnTitle(kMenuButtons)),
                                   inVariant("modern", kMenuBar), inVariant("newest", kMenuBar)};

void PrintTo(const SlotRoad& road, std::ostream* out) {
    *out << road.variant;
}

/// The times that the slot lists of a run's log show of slot 2, as its `look` steps print them.
std::vector<std::string> shownTimesOfSlot2(const SlotRoad& road, const std::string& log) {
    const std::regex shown(road.rowOfSlot2);
    std::vector<std::string> times;
    for (auto found = std::sregex_iterator(log.begin(), log.end(), shown); found != std::sregex_iterator(); ++found)
        times.push_back((*found)[1]);
    return times;
}

/// The cloud's record of slot 2 in the service that the runs in the folder spoke to.
nlohmann::json cloudRecordOfSlot2(const support::TempDir& folder) {
    service::Service kept({.dataFolder = folder.path() / "data" / "service",
                           .resources = support::contentDir(),
                           .secrets = service::gameSecrets()});
    nlohmann::json record;
    kept.withStore([&](service::Store& store) {
        for (auto& [token, account] : service::RowsForTests(store).accounts().items())
            for (auto& [package, saves] : account["cloudSaves"].items()) record = saves["2"];
    });
    return record;
}

class SaveMadeOffline : public testing::TestWithParam<SlotRoad> {
protected:
    static const SlotRoad& road() { return GetParam(); }

    /// Runs the game of the variant in the folder with the steps, their `{steps}` and `{...}` of the road filled in.
    std::string run(const char* name, const std::string& steps, const char* options = "") {
        const std::string filled =
            fmt::format(fmt::runtime(steps), fmt::arg("steps", (support::sourceDir() / "tests/play/steps").string()),
                        fmt::arg("title", road().title), fmt::arg("menu", road().menu));
        return runGame(folder, name, filled, fmt::format("--variant {} {}", road().variant, options).c_str());
    }

    const support::TempDir folder;
};

// A save made without the network over one that went up, then a damaged settings file: the first opening of the
// slots writes the account's token into the later save, which stays the save made then, as the cloud keeps it too.
// The list shows the later save, and its load says no word of another device, as there is none.
TEST_P(SaveMadeOffline, StaysTheLaterOneAfterTheSettingsAreLost) {
    run("online.play", std::string("include {steps}/new-game.play\n") + road().toTheMenu + road().saveSlot2);
    const nlohmann::json online = cloudRecordOfSlot2(folder);
    ASSERT_TRUE(online.contains("saveTime")) << online.dump();

    // Two minutes of play later, with no network, the same slot is saved again: the list shows a save's time to the
    // minute, and the game's clock moves only by its frames, each of which the menu paints.
    const std::string offline =
        run("offline.play",
            std::string("wait-for {title}\nwait 30\nif \"login_notice\" tap n18\nwait 30\n") + road().titleLoads +
                "look\n" + road().loadSlot2 + "wait-for {menu}\nwait 7200\n" + road().saveSlot2 + road().menuLoads +
                "look\nkey back\nwait 30\n",
            "--no-service");
    const std::vector<std::string> shown = shownTimesOfSlot2(road(), offline);
    ASSERT_GE(shown.size(), 2u) << offline;
    const std::string later = shown.back();
    ASSERT_NE(shown.front(), later) << "two minutes on";

    std::ofstream(folder.path() / "data" / "setting_flag.dat", std::ios::trunc) << "[{\"setting_fl";
    const std::string noOtherDevice =
        "expect not text \"saved later on another device\"\nexpect not text \"newer than its cloud copy\"\n";
    const std::string log =
        run("next.play",
            "wait-for text setting_flag.dat\nwait 10\ntap text OK\nwait 30\n"
            "if \"login_notice\" tap n18\nwait 60\n" +
                std::string(road().titleLoads) + "look\nexpect text \"" + later + "\"\n" + road().loadSlot2 +
                "wait 5\n" + noOtherDevice + "wait-for screen RedeScreen\nwait 120\n" + noOtherDevice);
    const std::vector<std::string> shownNext = shownTimesOfSlot2(road(), log);
    ASSERT_FALSE(shownNext.empty()) << log;
    EXPECT_EQ(shownNext.back(), later);

    // The cloud keeps the later save, as this device now holds it.
    const nlohmann::json cloud = cloudRecordOfSlot2(folder);
    EXPECT_GT(cloud.value("saveTime", int64_t{0}), online.value("saveTime", int64_t{0})) << cloud.dump();
    std::ifstream device(folder.path() / "data" / kSampleSlot2File, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(device), {});
    EXPECT_EQ(cloud.value("fileMd5", ""), ChessMD5::ToKqMD5(engine::base64Encode(bytes)));
}

INSTANTIATE_TEST_SUITE_P(Variants, SaveMadeOffline, testing::ValuesIn(kSlotRoads),
                         [](const auto& info) { return std::string(info.param.variant); });

/// A headless start draws nothing and opens no store, so of the libraries that the game maps when first needed it maps
/// only the transfer library, for the requests that it sends as it launches.
TEST(Start, AHeadlessStartToTheTitleMapsOnlyTheTransferLibrary) {
    const support::TempDir folder;
    const std::string log = folder.path() / "log.txt";
    const std::string command =
        fmt::format("'{}' --headless --seed 1 --verbose --data '{}' --play '{}' >'{}' 2>&1",
                    (support::binaryDir() / "qvgame").string(), (folder.path() / "data").string(),
                    folder.write("title.play", "wait-for Button_ksyx\n"), log);
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::regex mapped(R"(\[debug\] mapped (\S+) for .*)");
    std::vector<std::string> libraries;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (std::smatch found; std::regex_match(line, found, mapped)) libraries.push_back(found[1]);
    EXPECT_THAT(libraries, testing::ElementsAre("libcurl.so.4"));
}

}  // namespace

namespace {

/// The baked sample in a folder of the test's own, by links, without the file at `lacking` (a path below
/// the folder) or with these bytes in its place.
void copyBakeWithout(const std::filesystem::path& to, const std::string& lacking,
                     const std::optional<std::string>& damaged = std::nullopt) {
    namespace fs = std::filesystem;
    const fs::path from = support::contentDir("classic");
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / entry.path().lexically_relative(from);
        if (entry.is_directory())
            fs::create_directories(target);
        else if (entry.path().lexically_relative(from) != lacking)
            fs::create_symlink(entry.path(), target);
    }
    if (damaged) std::ofstream(to / lacking, std::ios::binary) << *damaged;
}

struct Ended {
    int status = 0;
    bool aborted = false;
    std::string log;
};

/// Starts the game headless on the folder, which a start that goes on to its title never ends.
Ended startOn(const std::filesystem::path& resources, const std::filesystem::path& folder) {
    const std::string log = folder / "log.txt";
    const std::string command =
        fmt::format("timeout 600 '{}' --headless --seed 1 --no-service --resources '{}' --data '{}' >'{}' 2>&1",
                    (support::binaryDir() / "qvgame").string(), resources.string(), (folder / "data").string(), log);
    const int status = std::system(command.c_str());
    std::ifstream lines(log);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) || WEXITSTATUS(status) == 134,
            std::string(std::istreambuf_iterator<char>(lines), {})};
}

}  // namespace

// Each file that the start reads first, missing from a bake, is named in the words that the player reads, and the
// game ends with a status of its own rather than an abort; so does a layout of the start that cannot be read.
TEST(Start, AFolderThatLacksWhatTheStartReadsIsToldInWords) {
    std::ifstream features(support::contentDir("classic") / baked_game::kFeatureFile);
    const auto game = baked_game::gameFolder(std::string(std::istreambuf_iterator<char>(features), {}));
    ASSERT_TRUE(game);
    std::vector<std::string> lacking;
    for (const std::string_view file : baked_game::kSharedStartFiles)
        lacking.push_back(std::string(baked_game::kSharedFolder) + std::string(file));
    for (const std::string_view file : baked_game::kKeyFiles) lacking.push_back(*game + std::string(file));
    for (const std::string& file : lacking) {
        const support::TempDir folder;
        copyBakeWithout(folder.path() / "content", file);
        const Ended ended = startOn(folder.path() / "content", folder.path());
        EXPECT_FALSE(ended.aborted) << file << "\n" << ended.log;
        EXPECT_NE(ended.status, 0) << file;
        EXPECT_THAT(ended.log, testing::HasSubstr("The game cannot start: its folder lacks " + file)) << file;
    }

    const support::TempDir folder;
    copyBakeWithout(folder.path() / "content", "GameResources/globalres/ty_DengLuZhuJieMian.csb", "not a layout");
    const Ended ended = startOn(folder.path() / "content", folder.path());
    EXPECT_FALSE(ended.aborted) << ended.log;
    EXPECT_EQ(ended.status, ChessApplication::kCannotStartStatus) << ended.log;
    EXPECT_THAT(ended.log, testing::HasSubstr("The game cannot start: The layout ty_DengLuZhuJieMian.csb cannot be "
                                              "loaded"));
}
