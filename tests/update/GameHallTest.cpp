#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <string>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/widgets/Widgets.h"
#include "play/Nodes.h"
#include "service/Digests.h"
#include "service/Service.h"
#include "support/PatientClient.h"
#include "support/RecordingSink.h"
#include "support/RunningGame.h"
#include "support/SmallModule.h"
#include "support/StandInAnswers.h"
#include "update/Archive.h"
#include "update/AutoUpdateWorker.h"
#include "update/GameHallLayer.h"
#include "update/ModuleFiles.h"
#include "update/hall/HallRequests.h"

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;
using service::Json;

constexpr const char* kStart = "Start";
constexpr const char* kDownload = "Download";

using hall_test::archiveOf;
using hall_test::kModule;

/// The hall's settings as the service itself gives them.
Json servedSettings(const std::string& address) {
    httplib::Client client(address);
    support::waitForEveryAnswer(client);
    const auto answer = client.Post("/getgamemallinfo", "platForm=1", "application/x-www-form-urlencoded");
    return answer ? Json::parse(answer->body, nullptr, false) : Json();
}

/// The banners that the settings name, by the names that the hall gives their pages.
std::vector<std::string> bannersOf(const Json& settings) {
    std::vector<std::string> names;
    for (const Json& banner : settings.value("bannerList", Json::array()))
        names.push_back("banner_" + banner.value("gamePackage", std::string()));
    return names;
}

/// The modules that the settings offer for download.
std::vector<std::string> modulesOf(const Json& settings) {
    std::vector<std::string> names;
    for (const Json& module : settings.value("gameList", Json::array()))
        names.push_back(module.value("gamePackage", std::string()));
    return names;
}

/// The banners that the hall shows, in their order.
std::vector<std::string> shownBanners() {
    std::vector<std::string> names;
    for (const engine::Node* page :
         widgets::require<widgets::PageView>(GameHallLayer::_masterNode, "bannerPageView")->getChildren())
        if (page->getName().starts_with("banner_")) names.push_back(page->getName());
    return names;
}

/// The modules of the tab that the hall shows, in their order.
std::vector<std::string> shownModules() {
    std::vector<std::string> names;
    for (const widgets::Widget* item :
         widgets::require<widgets::ListView>(GameHallLayer::_masterNode, "ListView_2")->getItems())
        for (const engine::Node* module : item->getChildren()) names.push_back(module->getName());
    return names;
}

/// The content that a test of the hall's downloads plays: the small module's, as the module's size is none of what
/// it checks and each download writes the package, its copy and the installed module, some 33 MB each where the whole
/// module's are 98; the whole module's for the one test that shoots the module's own screens.
std::string hallResources() {
    const std::string_view test = testing::UnitTest::GetInstance()->current_test_info()->name();
    return test == "TheAgreementADownloadWithProgressAndTheModulesTitle" ? std::string()
                                                                         : support::smallModuleContent("hall").string();
}

class GameHall : public support::RunningGame {
protected:
    GameHall() : RunningGame(Setup{.variant = "hall", .resources = hallResources()}) {}
    /// The module's package made before the panel checks for it, which a busy machine packed past the check's
    /// hold of the screen.
    void SetUp() override {
        RunningGame::SetUp();
        makeModulePackages();
    }

    GameHallLayer& hall() { return *ChessApplication::getInstance()->getGameHallLayer(); }
    widgets::Widget* startButton() { return widgets::require<widgets::Widget>(hall().detailNode(), "Button_1"); }
    std::string caption() { return widgets::require<widgets::Text>(startButton(), "Text_3")->getString(); }
    fs::path installed(const std::string& file = "GameResources/function.txt") {
        return fs::path(AutoUpdateWorker::moduleFolder(kModule)) / file;
    }

    void acceptAndOpenTheModule() {
        play("wait 10\ntap Button_dl\nwait 5\ntap com.example.lanternmarch/Image\nwait 10");
    }
    /// Version 1 installed as the hall installs it (`installVersionOne`), and the module's panel opened over it: for a
    /// test whose subject comes once it is, where each downloaded it as the test of the download does.
    void installAndOpenTheModule() {
        hall_test::installVersionOne();
        acceptAndOpenTheModule();
        play("expect text " + std::string(kStart));
    }
    /// The service announces a newer package whose bytes and digest are these.
    void announce(const std::string& bytes, const std::string& digest) {
        service().setHandler("/checkupdate", [=](service::Call&) {
            return service::Reply(Json{{"status", 100},
                                       {"patch_version", 2},
                                       {"file_2", "/modules/next.zip"},
                                       {"size_2", bytes.size()},
                                       {"sha256_2", digest}});
        });
        service().setHandler("/modules/next.zip", [=](service::Call&) { return service::Reply::bytes(bytes); });
    }

    support::RecordingSink analytics;
};

TEST_F(GameHall, TheAgreementADownloadWithProgressAndTheModulesTitle) {
    play("wait 10\nexpect FileNode_xieyi\ntap Button_2\nexpect not Image_3");
    shot("hall-agreement");
    play("tap Button_dl\nexpect Button_dl\ntap Button_2\ntap Button_dl\nexpect not FileNode_xieyi");
    EXPECT_TRUE(UserDefault::getBool(GameHallLayer::kAgreedKey));
    EXPECT_EQ(engine::Audio::currentMusic(), "title.mp3");
    shot("hall");
    // The launch and the hall after its login each read the settings: the banners show once, as the service names them.
    const Json served = servedSettings(service().address());
    EXPECT_EQ(shownBanners(), bannersOf(served));
    EXPECT_EQ(shownModules(), modulesOf(served));

    play("tap com.example.lanternmarch/Image\nwait 10\nexpect text \"The Lantern March\"");
    EXPECT_EQ(caption(), kDownload);
    EXPECT_FALSE(gameHallConst->moduleInGames);
    play("tap Button_1\nwait-for text Download\nexpect text \"The update is\"");
    shot("hall-update-tip");
    play("tap text Download\nwait-for text " + std::string(kStart));
    // The end of the download is reported once, though the progress reached the whole before the file was complete.
    EXPECT_EQ(analytics.named("start_after_hotfix").size(), 1u);
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
    EXPECT_TRUE(fs::exists(installed()));

    hall().updateProgressingCB(0.3795f, 0);
    EXPECT_EQ(caption(), "37%");
    EXPECT_FALSE(startButton()->isEnabled());
    shot("hall-progress");
    hall().updateResultCB(true);

    play("tap Button_1\nwait-for Button_ksyx");
    shot("hall-module-title");
    EXPECT_EQ(UserDefault::getString(GameHallLayer::kLatelyPlayedKey), kModule);
    EXPECT_EQ(funConst->PackageName, kModule);
    EXPECT_TRUE(gameHallConst->moduleStarted);
    const auto logins = service().received("/gamelogin");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].field("gamePackage"), kModule);

    // The hall's nodes went with it; what still reaches it does nothing.
    EXPECT_EQ(GameHallLayer::_masterNode, nullptr);
    EXPECT_EQ(GameHallLayer::showing(), nullptr);
    GameHallLayer::idVerifyBtnShow();
    hall().showErrorMSG("late");
    hall().updateProgressingCB(0.5f, 0);
    hall().loadIcons(0);
    hall().processGame(kModule);
    step(5);
    EXPECT_EQ(service().received("/checkupdate").size(), 2u);
}

TEST_F(GameHall, AFailedUpdateLeavesTheHallUsableAndTheInstalledModuleWhole) {
    installAndOpenTheModule();
    const auto before = fs::file_size(installed());

    const std::string hostile = archiveOf({{"GameResources/function.txt", "{}"}, {"../escaped.txt", "out"}});
    const std::string good = archiveOf({{"GameResources/function.txt", "{}"}});
    const struct {
        const char* what;
        std::string bytes, digest;
        const char* message;
    } failures[] = {
        {"a wrong digest", good, service::sha256("something else"), "The download failed."},
        {"a cut download", good.substr(0, good.size() / 2), service::sha256(good), "The download failed."},
        {"a hostile archive", hostile, service::sha256(hostile), "outside its folder"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        announce(failure.bytes, failure.digest);
        play("tap Button_1\nwait-for text Download\ntap text Download\nwait 5\nwait-for text \"" +
             std::string(failure.message) + "\"");
        EXPECT_EQ(UserDefault::getInt(kModule), 1);
        EXPECT_EQ(fs::file_size(installed()), before);
        EXPECT_FALSE(fs::exists(installed("../escaped.txt")));
        EXPECT_TRUE(startButton()->isEnabled());
        EXPECT_EQ(caption(), kStart);
    }
    shot("hall-failed-update");

    // When the check had no answer at all, the panel asks again or closes. The host offers a package that the hall
    // has not refused, whose tip the check brings.
    announce(good, service::sha256(good));
    const size_t checks = service().received("/checkupdate").size();
    hall().showRequestFail();
    hall().showRequestFail();
    play("wait 100\nexpect Button_2_0\nexpect not errorMessage");
    shot("hall-request-failed");
    play("tap Button_2_0\nwait 2\nexpect not Button_2_0");
    hall().showRequestFail();
    play("wait 2\ntap text Retry\nwait 5\nexpect not Button_2_0");
    EXPECT_EQ(service().received("/checkupdate").size(), checks + 1);
}

TEST_F(GameHall, ListsDropUnsafeNamesAndPutTheModulePlayedLastFirst) {
    const Json list = {{"code", 1},
                       {"gameList",
                        {{{"gamePackage", "../../outside"}, {"gameName", "Outside"}, {"isDownload", 1}},
                         {{"gamePackage", "first"}, {"gameName", "First"}, {"isDownload", 1}},
                         {{"gamePackage", "second"}, {"gameName", "Second"}, {"isDownload", 1}}}}};
    UserDefault::setString(GameHallLayer::kGameListKey, list.dump());
    UserDefault::setInt("first", 1);
    UserDefault::setInt("second", 2);
    UserDefault::setString(GameHallLayer::kLatelyPlayedKey, "second");
    hall().loadGameInfos();
    hall().loadIcons(0);
    const auto* view = widgets::require<widgets::ListView>(GameHallLayer::_masterNode, "ListView_2");
    ASSERT_EQ(view->getItems().size(), 2u);
    EXPECT_EQ(view->getItem(0)->getChildAt<widgets::Widget>(0)->getName(), "second");
    EXPECT_EQ(view->getItem(1)->getChildAt<widgets::Widget>(0)->getName(), "first");
    EXPECT_FALSE(hall().gameInfos().contains("../../outside"));
    EXPECT_EQ(hall().gameInfos().at("second").name, "Second");
}

TEST_F(GameHall, EachTouchFindsAnewWhereTheModuleLies) {
    play("wait 10\ntap Button_dl");
    // One module lies in the hall's older download folder, the other is to be downloaded.
    fs::create_directories(engine::FileUtils::getWritablePath() + "gamehall/gamehall/older.module");
    const Json settings = {{"gameList",
                            {{{"gamePackage", "older.module"}, {"iconFile", "hall/icon_lantern.png"}},
                             {{"gamePackage", kModule}, {"iconFile", "hall/icon_lantern.png"}}}}};
    UserDefault::setString(GameHallLayer::kSettingsKey, settings.dump());
    hall().loadIcons(1);
    play("wait 2\ntap older.module/Image\nwait 5");
    EXPECT_TRUE(gameHallConst->moduleInGames);
    play("tap Button_2\nwait 5\ntap com.example.lanternmarch/Image\nwait 5");
    EXPECT_FALSE(gameHallConst->moduleInGames);
    EXPECT_FALSE(qvData->hallModuleFromPackage);
    EXPECT_FALSE(qvData->hallModuleFromWritable);
}

TEST_F(GameHall, ABannerOfAnInstalledModuleWithAnUpdateShowsTheTipOverItsDetail) {
    installAndOpenTheModule();
    play("tap Button_2\nwait 10");
    announce(archiveOf({{"GameResources/function.txt", "{}"}}), "");
    play("tap banner_com.example.lanternmarch\nwait 5\nwait-for text Download\nexpect text \"The Lantern March\"");
}

TEST_F(GameHall, AVerifiedIdentityLetsHaltedPlayGoOn) {
    play(
        "wait 10\ntap Button_dl\ntap Button_smrz\nwait 3\ntap Button_qd\nwait 3\nexpect text \"Please fill in both "
        "fields.\"");
    service().setHandler("/2019/bscheck", [](service::Call&) {
        return service::Reply(Json{{"code", 1}, {"msg", "ok"}});
    });
    Chess::getInstance()->isPlayAllowed = false;
    hall().httpSendIdentityVerify("Li Si", "110101199003070000");
    step(4);
    EXPECT_TRUE(Chess::getInstance()->isPlayAllowed);
    EXPECT_TRUE(UserDefault::getBool("identityVerified"));
    play("expect not Button_smrz");
    EXPECT_EQ(service().received("/2019/bscheck")[0].field("name"), "TGkgU2k=");
}

TEST_F(GameHall, AModuleLoginWhoseAnswerCannotBeReadCanBeAskedForAgain) {
    installAndOpenTheModule();
    service().setFault("/gamelogin", service::Service::Fault::Garbage);
    play("tap Button_1\nwait-for text \"cannot be reached\"");
    service().setFault("/gamelogin", service::Service::Fault::None);
    play("tap text Retry\nwait-for Button_ksyx");
}

/// How much of its brightness a shade leaves the hall beneath it, at most.
constexpr float kShade = 0.6f;

/// The mean of the colours of the frame's pixels about the middle of the visible node of that name.
float brightness(const engine::Image& frame, const char* name) {
    constexpr int kReach = 4;
    const engine::Node* node = play::findNode(name);
    if (!node) return 0;
    const engine::Vec2 middle = play::pixelOf(*node);
    float sum = 0;
    int count = 0;
    for (int y = -kReach; y <= kReach; ++y)
        for (int x = -kReach; x <= kReach; ++x, ++count) {
            const engine::Color4B pixel = frame.at(static_cast<int>(middle.x) + x, static_cast<int>(middle.y) + y);
            sum += (pixel.r + pixel.g + pixel.b) / 3.0f;
        }
    return sum / static_cast<float>(count);
}

class HallWithoutService : public support::RunningGame {
protected:
    HallWithoutService() : RunningGame(Setup{.variant = "hall", .noService = true}) {}
};

// The hall says it once, in its panel, which shades the agreement beneath it and holds its taps as the hall's other
// panels do, where a toast said the same meanwhile and the agreement stood bright and open to taps.
TEST_F(HallWithoutService, AFirstStartShowsTheHallSaysWhyOnceAndTriesAgain) {
    const std::string networkError = "expect not text \"" + LL("wangluocuowuqingchongshi") + "\"";
    play("wait 60\nexpect FileNode_xieyi\nexpect text \"cannot be reached\"\n" + networkError);
    const float shaded = brightness(shotPicture("hall-offline"), "Button_dl");
    play("tap Button_dl\nexpect FileNode_xieyi\ntap text Retry\nwait 60\nexpect text \"cannot be reached\"\n" +
         networkError);
    play("tap Button_2_0\nwait 30\nexpect not Text_reason");
    EXPECT_LT(shaded, brightness(shotPicture("hall-offline-cancelled"), "Button_dl") * kShade);
    play("tap Button_dl\nexpect not FileNode_xieyi\ntap Button_1\nwait 5");
    play("expect node Text_2 text \"Welcome to the Lantern Hall\"");
}

class HallWithAFailingList : public support::RunningGame {
protected:
    HallWithAFailingList() : RunningGame(Setup{.variant = "hall", .launch = false}) {}
};

TEST_F(HallWithAFailingList, TheHallSaysWhyAndAsksForTheListAgain) {
    start();
    service().setFault("/getgamelist", service::Service::Fault::ServerError);
    launch();
    play("wait 10\nexpect text \"failing on request\"");
    service().setFault("/getgamelist", service::Service::Fault::None);
    play("tap text Retry\nwait 10\nexpect not Text_reason\ntap Button_dl\ntap com.example.lanternmarch/Image\nwait 10");
    play("expect text \"The Lantern March\"");
    EXPECT_EQ(service().received("/getgamelist").size(), 2u);
}

class HallWhoseLoginIsOut : public support::RunningGame {
protected:
    HallWhoseLoginIsOut() : RunningGame(Setup{.variant = "hall", .launch = false, .resources = hallResources()}) {}
};

// The hall shows as it is built, its agreement over it, while the login that fills it is still out, where the window
// stayed black until the login answered or gave up; a login that never answers brings the hall's Retry, which fills it.
TEST_F(HallWhoseLoginIsOut, TheHallShowsAtOnceAndFillsOnceTheLoginComes) {
    start();
    support::answerWith(service(), "/vlogin2017", support::Answer::TimeOut);
    for (int tick = 0; !ChessApplication::getInstance()->getGameHallLayer(); ++tick) {
        ASSERT_LT(tick, 600) << "no hall";
        step();
    }
    EXPECT_TRUE(service().received("/getgamelist").empty()) << "the login is still out";
    ASSERT_TRUE(GameHallLayer::showing());
    play("expect FileNode_xieyi\nwait-for Text_reason");
    support::answerNormally(service(), "/vlogin2017");
    play("tap text Retry\nwait 30\nexpect not Text_reason\ntap Button_dl\ntap com.example.lanternmarch/Image\nwait 10");
    play("expect text \"The Lantern March\"");
}

// A first start's Download pressed before the login that brings the list has landed is kept, and told, and tries
// the login again where it found no service: once it lands the module's update check goes, and the module downloads
// and starts, where the press was dropped without a word.
TEST_F(HallWhoseLoginIsOut, AnEarlyDownloadIsKeptAndCarriedOutOnceTheLoginLands) {
    start();
    // The module's package made before the panel checks for it, which a busy machine packed past the check's hold of
    // the screen.
    makeModulePackages();
    support::answerWith(service(), "/vlogin2017", support::Answer::None);
    launch();
    play("wait-for Text_reason\ntap Button_2_0\nwait 5\ntap Button_dl\nexpect not FileNode_xieyi");
    support::answerNormally(service(), "/vlogin2017");
    play("tap com.example.lanternmarch/Image\nwait 10\nexpect text \"The Lantern March\"");
    EXPECT_TRUE(service().received("/getgamelist").empty());
    play("tap Button_1\nexpect text \"once your account has logged in\"");
    shot("hall-download-kept");
    play("wait-for text \"The update is\"\ntap text Download\nwait-for text " + std::string(kStart));
    EXPECT_EQ(service().received("/checkupdate").size(), 1u);
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
    play("tap Button_1\nwait-for Button_ksyx");
}

/// A road by which the player of a first start without the service asks for it again: what he does while it is
/// still gone, and what he does once it is back.
struct ComingBack {
    const char* name;
    const char* whileGone;
    const char* onceBack;
};

void PrintTo(const ComingBack& road, std::ostream* out) {
    *out << road.name;
}

/// A first start without the service, the agreement accepted, and then the service back.
class HallWhoseServiceComesBack : public support::RunningGame, public testing::WithParamInterface<ComingBack> {
protected:
    HallWhoseServiceComesBack()
        : RunningGame(Setup{.variant = "hall", .serviceDown = true, .resources = hallResources()}) {}
    /// The module's package made before the panel checks for it, which a busy machine packed past the check's hold of
    /// the screen.
    void SetUp() override {
        RunningGame::SetUp();
        makeModulePackages();
    }
};

// The hall's lists and banners come from the service: whether the player asks again at once, too soon and then again,
// or cancels and tries later by a tab, the hall fills as on a first start with the service, with the service's own
// banners and modules, and its module downloads and starts. The check of the version, which found no service either,
// goes with the try that reaches it, the tab's after a Cancel too, so that a version too old is still found.
TEST_P(HallWhoseServiceComesBack, TheTryThatReachesItFillsTheHallAsAFirstStartOnline) {
    const std::string address = service().address();
    play("wait 60\nexpect FileNode_xieyi\nexpect text \"cannot be reached\"");
    EXPECT_TRUE(shownBanners().empty());
    EXPECT_TRUE(shownModules().empty());
    play(GetParam().whileGone);
    ASSERT_TRUE(service().start(std::stoi(address.substr(address.rfind(':') + 1))));

    play(GetParam().onceBack);
    // What the failed tries said goes as the hall fills: no word that the network failed stands over it.
    play("wait-for banner_com.example.lanternmarch\nexpect not Text_reason\nexpect not text \"" +
         LL("wangluocuowuqingchongshi") + "\"\nif FileNode_xieyi tap Button_dl\nwait 5");
    EXPECT_EQ(service().received("/checkversioninfo").size(), 1u) << "the check that joined the panel";
    shot("hall-filled");
    const Json served = servedSettings(service().address());
    ASSERT_FALSE(bannersOf(served).empty());
    EXPECT_EQ(shownBanners(), bannersOf(served));
    EXPECT_EQ(shownModules(), modulesOf(served));
    EXPECT_TRUE(ChessApplication::getInstance()->getGameHallLayer()->gameInfos().contains(kModule));
    play("tap banner_com.example.lanternmarch\nwait 10\nexpect text \"The Lantern March\"");
    play("tap Button_1\nwait 5\nwait-for text Download\ntap text Download\nwait-for text " + std::string(kStart));
    play("tap Button_1\nwait-for Button_ksyx");
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
}

INSTANTIATE_TEST_SUITE_P(
    , HallWhoseServiceComesBack,
    testing::Values(ComingBack{"Retry", "", "tap text Retry"},
                    ComingBack{"RetryTooSoonThenRetry", "tap text Retry\nwait 60\nexpect text \"cannot be reached\"",
                               "tap text Retry"},
                    ComingBack{"CancelThenATab", "tap Button_2_0\nwait 5\nexpect not Text_reason\ntap Button_dl",
                               "tap Button_lan"},
                    ComingBack{"CancelATabTooSoonThenTheOther",
                               "tap Button_2_0\nwait 5\ntap Button_dl\ntap Button_huang\nwait 60\nexpect text "
                               "\"cannot be reached\""
                               "\ntap Button_2_0\nwait 5",
                               "tap Button_lan"}),
    [](const testing::TestParamInfo<ComingBack>& info) { return std::string(info.param.name); });

TEST(GameHallRules, DesignSizesAndTypeLists) {
    EXPECT_EQ(GameHallLayer::designSizeFor(1024, 768), std::pair(2400, 1700));
    EXPECT_EQ(GameHallLayer::designSizeFor(134, 100), std::pair(2431, 1700));
    EXPECT_EQ(GameHallLayer::designSizeFor(150, 100), std::pair(2588, 1454));
    EXPECT_EQ(GameHallLayer::designSizeFor(180, 100), std::pair(2688, 1244));
    EXPECT_TRUE(GameHallLayer::inGameType("1,3,5", 3));
    EXPECT_FALSE(GameHallLayer::inGameType("1,3,5", 2));
    EXPECT_FALSE(GameHallLayer::inGameType("", 0));
    EXPECT_FALSE(GameHallLayer::inGameType("10,2", 2));
    EXPECT_TRUE(GameHallLayer::inGameType("12", 12));
}

}  // namespace
