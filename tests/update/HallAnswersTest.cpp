#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ChessApplication.h"
#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "data/ChessData.h"
#include "platform/engine/system/UserDefault.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/SmallModule.h"
#include "support/StandInAnswers.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "update/Archive.h"
#include "update/GameHallLayer.h"
#include "update/ModuleFiles.h"

namespace {

using support::Answer;

/// Every request of the hall's first start, from the launch's hall settings to the module list and the banners that
/// follow the login, in the order that they go out. A returning start sends them but the login and its check, as the
/// account it keeps is logged in.
constexpr const char* kHallRequests[] = {
    "/getgamemallinfo",
    "/vlogin2017",
    "/checkversioninfo",
    "/getPlayerInfo",
    "/getmyactivity",
    "/2019/getUserInfo",
    "/getprofile",
    "/ranksys/getUserInfo",
    "/getgamelist",
    "/cloudsave/getpermission",
    "/addiction_prevention/report_online",
};
/// The login and the check of its token, which a returning start does without.
constexpr std::string_view kLogin[] = {"/vlogin2017", "/getPlayerInfo"};
/// The hall settings, which name the modules to download and the banners, asked for by the launch and after the login:
/// where they do not come, those of an earlier run stay, and a first start, which has none, asks for them again.
constexpr std::string_view kSettings = "/getgamemallinfo";
/// Those that the hall has nothing to show without, and the check of the version: its panel says what came, and its
/// Retry asks again.
constexpr std::string_view kAsked[] = {"/vlogin2017", "/checkversioninfo", "/getPlayerInfo", "/getgamelist"};
/// The check of the login's token, whose notice, once a module runs, offers the way on without it.
constexpr std::string_view kTokenCheck = "/getPlayerInfo";
/// Every request of a module's start from the hall: the hall's login into the module, and the module's own check
/// of the token once it runs.
constexpr const char* kModuleRequests[] = {"/gamelogin", "/getPlayerInfo"};

constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

bool among(std::span<const std::string_view> paths, std::string_view path) {
    return std::ranges::find(paths, path) != paths.end();
}

enum class Road { FirstStart, NextStart, ModuleStart };

struct HallCase {
    Road road;
    const char* path;
    Answer answer;
};

std::vector<HallCase> hallCases() {
    std::vector<HallCase> cases;
    for (const Road road : {Road::FirstStart, Road::NextStart})
        for (const char* path : kHallRequests) {
            if (road == Road::NextStart && among(kLogin, path)) continue;
            for (const Answer answer : support::kEveryAnswer) cases.push_back({road, path, answer});
        }
    for (const char* path : kModuleRequests)
        for (const Answer answer : support::kEveryAnswer) cases.push_back({Road::ModuleStart, path, answer});
    return cases;
}

std::string nameOf(const HallCase& c) {
    static constexpr const char* kRoads[] = {"first_", "next_", "module_"};
    std::string path = c.path + 1;
    std::ranges::replace_if(
        path, [](char x) { return x == '/' || x == '.'; }, '_');
    return kRoads[static_cast<int>(c.road)] + path + "_" + support::nameOf(c.answer);
}

/// The test log names the case as its test's name does, not by its bytes.
void PrintTo(const HallCase& c, std::ostream* out) {
    *out << nameOf(c);
}

/// The words that the player reads: the service's own where it refused with them, else the network's.
std::string wordsFor(Answer answer, const std::string& networkWords) {
    return answer == Answer::Refusal ? support::kRefusalWords : networkWords;
}

class HallAnswers : public support::RunningGame, public testing::WithParamInterface<HallCase> {
protected:
    HallAnswers() : RunningGame(Setup{.variant = "hall", .launch = false, .resources = resourcesOf(GetParam())}) {}

    /// The module's size is none of what a module's start checks: the game and its service run on the small one's
    /// content, which the hall's start alone never reads.
    static std::string resourcesOf(const HallCase& c) {
        return c.road == Road::ModuleStart ? support::smallModuleContent("hall").string() : std::string();
    }

    /// Up to the hall, or to a module's start from it, the service answering the case's request as the case says.
    void reachTheRequest(const HallCase& c) {
        start();
        if (c.road == Road::NextStart) keepWhatAnEarlierRunKept();
        if (c.road != Road::ModuleStart) support::answerWith(service(), c.path, c.answer);
        launch();
        play("wait 30");
        ASSERT_TRUE(GameHallLayer::showing()) << "the hall shows, never a black screen";
        if (c.road == Road::NextStart) {
            EXPECT_EQ(service().received("/vlogin2017").size(), 0u) << "the kept login holds";
        }
        if (c.road != Road::ModuleStart) return;
        // The module's package made before the panel checks for it, which a busy machine packed past the check's
        // hold of the screen, and its version 1 installed: its start is what the case checks, and the download
        // before it that of the hall's other tests.
        makeModulePackages();
        hall_test::installVersionOne();
        openTheModule();
        play("expect text Start");
        support::answerWith(service(), c.path, c.answer);
        play("tap Button_1\nwait 30");
    }
    /// A returning player's: the account that the service knows and its login, the agreement accepted, and the hall
    /// settings as the service gave them to that run.
    void keepWhatAnEarlierRunKept() {
        service().withStore([](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken] = {{"createTime", 1}};
        });
        AchievementsManager::getInstance()->setAccountInfo(
            service::Json{{"token", kToken}, {"result_code", kLoginSucceeded}}.dump());
        engine::UserDefault::setBool(GameHallLayer::kAgreedKey, true);
        const service::Json settings = {
            {"code", 1}, {"gameList", {{{"gamePackage", hall_test::kModule}, {"iconFile", "hall/icon_lantern.png"}}}}};
        engine::UserDefault::setString(GameHallLayer::kSettingsKey, settings.dump());
    }
    /// The agreement accepted, the module's entry opens its panel, which names it: the hall is filled.
    void openTheModule() {
        play("if \"Button_dl\" tap Button_dl\nwait 10\ntap com.example.lanternmarch/Image\nwait 10");
        play("expect text \"The Lantern March\"");
    }

    /// The stored login's result that a start takes as logged in.
    static constexpr int kLoginSucceeded = 100;
};

// Whatever comes back to a request of the hall's start, first or returning, the hall shows and can be left: the
// login, the check of its token, the module list and at a first start the hall settings, without which it has nothing
// to show, and the check of the version say what came in its panel alone, the service's words or the network's, and
// Retry fills the hall once the service answers; at a returning start the hall settings of the earlier run stay; the
// others leave the hall as it is. A module's start from the hall goes as far: its login says what came and Retry starts
// it, and its own check of the token asks, and its Cancel lets the title go on without the service.
TEST_P(HallAnswers, ShowTheHallOrTheModuleWithAWayOn) {
    const HallCase& c = GetParam();
    const bool module = c.road == Road::ModuleStart, late = c.answer == Answer::Late;
    reachTheRequest(c);
    if (module && c.path == kTokenCheck && !late) {
        play("wait-for btn_quXiao\nexpect text \"" + wordsFor(c.answer, LL("wanluocuowuqingchongshi")) + "\"");
        shot("asked");
        play("tap btn_quXiao\nwait 10\nexpect not btn_quXiao");
    } else if ((module || among(kAsked, c.path) || (c.road == Road::FirstStart && c.path == kSettings)) && !late) {
        // The module's login tells an answer of the service that is no login in its own words.
        const bool answered = c.answer == Answer::OtherJson && c.path == std::string_view("/gamelogin");
        const std::string words = wordsFor(c.answer, LL(answered ? "dengluyouxishibai" : "hall_service_unreachable"));
        // A call that the service holds times out as the ticks reach its time-out.
        play("wait-for Text_reason\nexpect text \"" + words + "\"\nexpect not text \"" +
             LL("wangluocuowuqingchongshi") + "\"");
        shot("told");
        support::answerNormally(service(), c.path);
        play("tap text Retry\nwait 30");
    }
    support::answerNormally(service(), c.path);
    play("expect not Text_reason");
    if (module)
        play("wait-for Button_ksyx");
    else
        openTheModule();
}

INSTANTIATE_TEST_SUITE_P(Table, HallAnswers, testing::ValuesIn(hallCases()),
                         [](const auto& info) { return nameOf(info.param); });

/// The module's own check of its token, answered each way, with Back for the way on.
class ModuleCheckBack : public HallAnswers {};

std::vector<HallCase> moduleCheckCases() {
    std::vector<HallCase> cases;
    for (const Answer answer : support::kEveryAnswer) cases.push_back({Road::ModuleStart, kModuleRequests[1], answer});
    return cases;
}

// Back is the Cancel of the module's check of its token, as at the game's own start: the notice that says what came
// goes, and the title goes on without the service, whose login it asks for. Back pressed while the check goes leaves
// the start to its answer.
TEST_P(ModuleCheckBack, IsTheNoticesCancel) {
    const HallCase& c = GetParam();
    reachTheRequest(c);
    if (c.answer == Answer::Late) {
        play("key back\nwait 10");
    } else {
        play("wait-for btn_quXiao\nexpect text \"" + wordsFor(c.answer, LL("wanluocuowuqingchongshi")) + "\"");
        play("key back\nwait 10\nexpect not btn_quXiao");
    }
    support::answerNormally(service(), c.path);
    play("wait-for Button_ksyx");
    play("expect not btn_quXiao");
    EXPECT_FALSE(qvData->verifyToken.empty()) << "the title's own login, once the service answers";
}

INSTANTIATE_TEST_SUITE_P(Table, ModuleCheckBack, testing::ValuesIn(moduleCheckCases()),
                         [](const auto& info) { return nameOf(info.param); });

/// The check of the version, which alone found no service, at either start.
class VersionCheckAfterCancel : public HallAnswers {};

// Cancel leaves the check owed: the hall's next try, a tab, asks for it again, and a version that the service has
// retired meanwhile is found and ends the game as it says.
TEST_P(VersionCheckAfterCancel, GoesWithTheNextTry) {
    reachTheRequest(GetParam());
    play("expect Text_reason\ntap Button_2_0\nwait 10\nexpect not Text_reason\nif \"Button_dl\" tap Button_dl");
    support::answerNormally(service(), GetParam().path);
    service().withStore([](service::Store& store) {
        store.section("retiredVersions")[statGetDeviceParams(StatDeviceParamType::VersionName)] = true;
    });
    play("tap Button_lan\nwait 10\nexpect text \"" + LL("banbenguodi") + "\"");
    shot("too-old");
}

INSTANTIATE_TEST_SUITE_P(Table, VersionCheckAfterCancel,
                         testing::Values(HallCase{Road::FirstStart, "/checkversioninfo", Answer::None},
                                         HallCase{Road::NextStart, "/checkversioninfo", Answer::None}),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
