#include <gmock/gmock.h>
#include <memory>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <ranges>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Localization.h"
#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "data/EndpointPaths.h"
#include "endurance/DosedGame.h"
#include "endurance/Screens.h"
#include "net/FormPost.h"
#include "net/StatConfig.h"
#include "platform/engine/Director.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/text/Label.h"
#include "platform/widgets/Widgets.h"
#include "play/Nodes.h"
#include "play/Step.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/Roads.h"
#include "support/RowsForTests.h"
#include "support/SampleWorld.h"
#include "support/StandInAnswers.h"
#include "ui/activities/ActivityKesuView.h"
#include "ui/activities/ActivityTotalView.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/Popup.h"
#include "ui/common/WaitingView.h"

namespace {

using endurance::Screen;
using support::Answer;

/// The roads of a play past the screens' openings, each from the menu back to it, which send requests of the game's
/// own accord: a save loaded from its slot reads the variables that the service keeps for the account.
const Screen kRoads[] = {
    {"ClassicSaveAndLoad", "classic", "awaits menu", R"(tap Button_bc
wait-for text No.1
wait 60
tap text No.1
wait 40
tap text OK
wait-for not text "Empty slot"
wait 30
tap Button_dq
wait-for text No.1
wait 60
tap text No.1
wait 40
tap text OK
wait-for awaits menu)"},
    endurance::kMallView,
};

/// Every screen of the menus opened from its button, and every road: their requests each meet `answer` in turn.
const std::vector<Screen>& everyRoad() {
    static const std::vector<Screen> roads = [] {
        std::vector<Screen> all;
        for (const Screen& screen : endurance::everyScreen()) {
            // The menu is where each walk starts: the requests made on the way there are the start's own table. A
            // road through battles is no opening that the player makes again.
            const std::string_view open = screen.open;
            if (!open.empty() && open.find("include") == open.npos) all.push_back(screen);
        }
        all.insert(all.end(), std::begin(kRoads), std::end(kRoads));
        return all;
    }();
    return roads;
}

/// A road, and what comes back to each of its requests in turn.
struct WalkCase {
    size_t road;
    Answer answer;
};

const Screen& screenOf(const WalkCase& c) {
    return everyRoad()[c.road];
}

std::vector<WalkCase> walkCases() {
    std::vector<WalkCase> cases;
    for (size_t road = 0; road < everyRoad().size(); ++road)
        for (const Answer answer : support::kEveryAnswer) cases.push_back({road, answer});
    return cases;
}

/// The requests that the game only ever sends of its own accord, to keep what the story set, to read it back for a
/// load or a new game, to count the day of a login, to check the account, to fill the price list and the bar's
/// boards, or to read the sign-ins' status, which their screens show from what was read before: nobody waits on them,
/// and they never hold the player's taps.
const std::set<std::string_view> kUnattended = {
    "/getGlobalVar",         "/updateGlobalVar",           "/userlogin",
    "/checkusergameban",     "/getGamePayGiftInfo",        "/ranksys/lbList",
    "/sign/getNewBieStatus", "/sign/getActivitySignStatus"};

/// The requests whose failure a screen tells, truly, in words that are no failure's: a slot's cloud copy that did not
/// go waits and goes again by itself, and the load of that slot tells that the save on this device is newer.
const std::set<std::string_view> kToldOtherwise = {"/cloudsave/upload"};

std::string nameOf(const WalkCase& c) {
    return std::string(screenOf(c).name) + "_" + support::nameOf(c.answer);
}

void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << nameOf(c);
}

/// What a label shows in place of a figure that it has not been told.
bool standsEmpty(std::string_view text) {
    return text == "---" || text == "--";
}

/// Whether the label is a toast's words, which are heard as they are told and are no part of what a screen shows: the
/// word that the saves on the device are ready comes only with the first opening of a save screen in an installation.
bool inAToast(const engine::Node& label) {
    for (const engine::Node* node = &label; node; node = node->getParent())
        if (dynamic_cast<const GlobalPrompt*>(node)) return true;
    return false;
}

/// The close buttons of the screens that Back does not close, by the names that their layouts and packages give them.
constexpr const char* kCloseButtons[] = {"btn_close",  "Button_close", "button_close", "close",      "close3",
                                         "btn_fanHui", "btnExit",      "Button_back",  "title_back", "info_back"};

/// The visible node of that name at or below `node`, the last in drawing order.
engine::Node* visibleBelow(engine::Node& node, std::string_view name) {
    if (!node.isVisible()) return nullptr;
    engine::Node* found = node.getName() == name ? &node : nullptr;
    for (engine::Node* child : node.getChildren())
        if (engine::Node* below = visibleBelow(*child, name)) found = below;
    return found;
}

std::string withSteps(std::string_view steps) {
    return fmt::format(fmt::runtime(steps), fmt::arg("steps", (support::sourceDir() / "tests/play/steps").string()));
}

/// The steps that tap the close button of the newest screen; Back where it has none of those names.
std::string closeTheNewest() {
    if (Popup* newest = Popup::newestShowing())
        for (const char* name : kCloseButtons)
            if (const engine::Node* close = visibleBelow(*newest, name)) {
                const engine::Vec2 at = play::pixelOf(*close);
                return fmt::format("tap {} {}", static_cast<int>(at.x), static_cast<int>(at.y));
            }
    return "key back";
}

/// The steps that leave the screens that close only by a button of another name (docs/architecture.md lists them), by
/// the name in `endurance::everyScreen`; Back leaves the rest.
constexpr std::string_view kRanksClose = R"(if "text Cancel" tap text Cancel
wait 20
if "view_paiHangBangUI" tap view_paiHangBangUI/n46)";
/// The mall view closes by its own button alone, over the daily tasks that its go-to left open.
constexpr std::string_view kMallViewClose = "if \"view_shop\" tap view_shop/btn_close\nwait 20\ntap n19[0]";
/// The older menus' trials are a story of their own, whose menu's Return leads back to the camp.
constexpr std::string_view kTrialsReturn = R"(until "awaits menu" include {steps}/read.play
wait 30
tap Button_back
wait-for scene 0
until "awaits menu" include {steps}/read.play)";
const std::map<std::string_view, std::string_view> kOwnCloses = {
    {"ClassicTrials", kTrialsReturn},
    {"OldestTrials", kTrialsReturn},
    {"Codex", "tap text Back"},
    {"NewestCodex", "tap text Back"},
    {"TreasureHunt", "tap view_xunLongTanBaoUI/n9"},
    {"Leaderboards", kRanksClose},
    {"NewestRanks", kRanksClose},
    {"NewestTrials", "until \"btn_fanHui\" if \"awaits talk\" tap 675 300\ntap btn_fanHui\nwait-for btn_zhuXianJuQing"},
    {"DailyTasks", "tap n19[0]"},
    {"WorldBoss", "tap view_wb_main/n27"},
    {"Towers", "tap n4"},
    {"Community", "tap n19"},
    {"MallViewExchange", kMallViewClose},
    {"MallView", kMallViewClose},
};

/// The screens that are no popups, by what shows while they stand over the menu: the gift screens of the older menus,
/// and the activity screen on each of its tabs, whose bar of tabs shows while it stands.
const std::map<std::string_view, std::string_view> kStandingScreens = {
    {"GiftPacks", "text \"Recommended Packs\""},
    {"OldestGifts", "text \"Recommended Packs\""},
    {"ClassicOffers", "text \"Limited Packs\""},
    {"OldestOffers", "text \"Limited Packs\""},
    {"ActivityScreen", "tab_button"},
    {"GroupBuy", "tab_button"},
    {"Achievements", "tab_button"},
    {"CreditsExchange", "tab_button"},
    {"OldestEvents", "tab_button"},
};

/// One opening of the screen: the paths of the requests that it sent, and the labels that it shows.
struct Opening {
    std::set<std::string> paths;
    std::multiset<std::string> texts;
    /// The requests of the game's own accord that held the player's taps on the way.
    std::set<std::string> heldTaps;
    /// The step at which the way stopped, where one did.
    std::string stopped;

    size_t emptyFigures() const {
        return static_cast<size_t>(
            std::ranges::count_if(texts, [](const std::string& text) { return standsEmpty(text); }));
    }
};

/// A game that walks one road from its menu: it opens the road's screen, notes what the opening sent and showed, and
/// leaves it as a player does.
class Walk : public endurance::DosedGame {
protected:
    Walk(const Screen& road, bool serviceDown)
        : DosedGame(Setup{.variant = road.variant, .launch = false, .serviceDown = serviceDown}), road_(road) {}
    const Screen& screen() const { return road_; }

    void TearDown() override {
        support::answerNormally(service(), "*");
        DosedGame::TearDown();
    }

    void toTheMenu() {
        start();
        launch();
        play("patience 900");
        play(toTheMenuSteps());
    }

    /// The steps from the launch to the menu, and through the opening.
    std::string toTheMenuSteps() const { return endurance::toTheMenu(screen()); }
    std::string openingSteps() const { return endurance::openingSteps(screen()); }

    bool holds(std::string_view condition) {
        try {
            play("expect " + std::string(condition));
            return true;
        } catch (const play::StepFailure&) {
            return false;
        }
    }

    /// How many requests the service has had of each path.
    std::map<std::string, size_t> requestsSoFar() {
        std::map<std::string, size_t> counts;
        for (const service::Request& request : service().received("*")) ++counts[request.path];
        return counts;
    }
    static std::set<std::string> sentSince(const std::map<std::string, size_t>& before,
                                           const std::map<std::string, size_t>& now) {
        std::set<std::string> sent;
        for (const auto& [path, count] : now)
            if (const auto earlier = before.find(path); earlier == before.end() || earlier->second < count)
                sent.insert(path);
        return sent;
    }

    /// Opens the screen as the service answers, noting as each reply leaves it whether the game holds the player's
    /// taps meanwhile. The requests of the game's own accord are answered a second late, as the answers to the
    /// requests that went after them: by then the game has heard every answer that came before them, and the spinner
    /// that stands is that of a request still out with them, or their own.
    Opening openWatchingTheSpinner() {
        for (const std::string_view path : kUnattended)
            service().setFault(std::string(path), service::Service::Fault::Slow);
        service().setReplyFilter([this](const std::string& path, std::string&) {
            if (WaitingView::getInstance()->isWaiting() == 0) return;
            const std::scoped_lock lock(heldMutex_);
            held_.insert(path);
        });
        Opening seen = open();
        service().setReplyFilter({});
        for (const std::string_view path : kUnattended) support::answerNormally(service(), std::string(path));
        return seen;
    }
    /// The requests that were answered while the spinner held the player's taps, since the last call.
    std::set<std::string> heldTaps() {
        const std::scoped_lock lock(heldMutex_);
        return std::exchange(held_, {});
    }

    /// Opens the screen from its button and lets its answers come.
    Opening open() {
        const std::map<std::string, size_t> before = requestsSoFar();
        opening_ = Popup::openings();
        heldTaps();
        Opening seen;
        // Step by step: a step that sends a request that the player waits on, such as the cloud's copy of a save or
        // a screen's own read as it opens, holds his taps by its spinner, which may stand over the requests of the
        // game's own accord that go with it; a step that sends those alone holds none.
        try {
            for (const auto line : std::views::split(openingSteps() + "\nwait 90", '\n')) {
                const std::map<std::string, size_t> stepBefore = requestsSoFar();
                play(std::string_view(line.begin(), line.end()));
                const std::set<std::string> held = heldTaps();
                const std::set<std::string> sent = sentSince(stepBefore, requestsSoFar());
                if (std::ranges::all_of(sent, [](const std::string& path) { return kUnattended.contains(path); }))
                    seen.heldTaps.insert(held.begin(), held.end());
            }
        } catch (const play::StepFailure& failure) {
            seen.stopped = failure.what();
        }
        seen.paths = sentSince(before, requestsSoFar());
        for (const engine::Node* node : play::visibleNodes())
            if (const auto* label = dynamic_cast<const engine::Label*>(node); label && !inAToast(*label))
                seen.texts.insert(label->getString());
        return seen;
    }

    /// Leaves the notices that stand over the screen, then the screen, as a player does: Back, or the screen's own
    /// button where Back does not close it. Gives the words of the notices.
    std::vector<std::string> leave() {
        std::vector<std::string> notices;
        const auto own = kOwnCloses.find(screen().name);
        for (int tries = 0; tries < 6; ++tries) {
            if (const std::optional<std::string> words = support::noticeWords()) {
                notices.push_back(*words);
                play("key back\nwait 20");
                continue;
            }
            if (leftToTheMenu()) break;
            const std::string steps = tries % 2 == 1            ? "key back"
                                      : own != kOwnCloses.end() ? withSteps(own->second)
                                                                : closeTheNewest();
            play(steps + "\nwait 20");
        }
        EXPECT_TRUE(leftToTheMenu()) << "a screen that the player cannot leave: " << play::describeScene();
        EXPECT_EQ(support::noticeWords(), std::nullopt) << "a notice that comes back as often as it is left";
        return notices;
    }

    /// Whether the menu shows with nothing that the opening brought over it: no popup, and not the screen itself where
    /// it is none.
    bool leftToTheMenu() {
        const auto standing = kStandingScreens.find(screen().name);
        return !Popup::shownSince(opening_, nullptr) && holds(screen().menu) &&
               (standing == kStandingScreens.end() || !holds(standing->second));
    }

    const Screen& road_;
    uint64_t opening_ = 0;
    std::mutex heldMutex_;
    std::set<std::string> held_;
};

class EveryRequestAnswer : public Walk, public testing::WithParamInterface<WalkCase> {
protected:
    EveryRequestAnswer() : Walk(screenOf(GetParam()), false) {}
};

// Whatever comes back to a request of a screen's opening, the screen shows, lets the player's taps through once the
// answer is in or given up, tells him in the service's words or the network's, and is left by Back or its close
// button; once the service answers again, its next opening fills every figure that an opening fills as the service
// answers; and the game's copy of the ledger and of the special goods is the service's.
TEST_P(EveryRequestAnswer, EndsOnAScreenThePlayerCanLeave) {
    const Answer answer = GetParam().answer;
    toTheMenu();
    // The words told as the service answers: a word that only a failed opening tells is a difference too, which the
    // player must hear explained in the right words.
    auto toldAsAnswered = std::make_unique<support::Told>(support::Told::Looking::EveryTick);
    const Opening answered = openWatchingTheSpinner();
    ASSERT_EQ(answered.stopped, "") << "the way to the screen, as the service answers";
    EXPECT_EQ(answered.heldTaps, std::set<std::string>()) << "requests of the game's own accord that held the taps";
    leave();
    const std::vector<std::string> wordsAsAnswered = toldAsAnswered->words();
    toldAsAnswered.reset();
    RecordProperty("requests", fmt::format("{}", fmt::join(answered.paths, " ")));
    for (const std::string& path : answered.paths) {
        SCOPED_TRACE(path);
        support::answerWith(service(), path, answer);
        // A road of several taps may stop where the answer took away what it taps next, such as a tab of an event
        // that the service did not offer: the player leaves from where it stopped.
        const support::Told told(support::Told::Looking::EveryTick);
        const Opening met = open();
        if (!met.stopped.empty()) RecordProperty("stopped", met.stopped);
        EXPECT_EQ(WaitingView::getInstance()->isWaiting(), 0) << "a wait that holds the player's taps";
        const std::vector<std::string> notices = leave();
        const std::vector<std::string> network = support::networkWords();
        const auto toldAnew = [&wordsAsAnswered](const std::vector<std::string>& words) {
            return std::ranges::any_of(words, [&](const std::string& w) {
                return std::ranges::find(wordsAsAnswered, w) == wordsAsAnswered.end();
            });
        };
        for (const std::string& words : notices) {
            if (answer == Answer::Late) continue;
            if (answer == Answer::Refusal)
                EXPECT_EQ(words, support::kRefusalWords) << "the service's own words";
            else
                EXPECT_TRUE(std::ranges::find(network, words) != network.end()) << "the network's words: " << words;
        }
        // A screen that shows less or other than it shows as the service answers, as a list that did not come, tells
        // the player why; one that shows what it kept of an earlier answer needs no word. It may tell it on the page
        // itself, as a hint where the list would stand: words that it shows only now are told as well as a toast's.
        if (answer != Answer::Late && !kUnattended.contains(path) &&
            (met.texts != answered.texts || (!kToldOtherwise.contains(path) && toldAnew(told.words())))) {
            const auto said = [&](const std::string& words) {
                return answer == Answer::Refusal ? words == support::kRefusalWords
                                                 : std::ranges::find(network, words) != network.end();
            };
            const auto shownAnew = [&](const std::string& words) {
                return said(words) && !answered.texts.contains(words);
            };
            EXPECT_TRUE(std::ranges::any_of(told.words(), said) || std::ranges::any_of(met.texts, shownAnew))
                << (answer == Answer::Refusal ? "the service's own words" : "the network's words")
                << ", told: " << fmt::format("{}", fmt::join(told.words(), " | "))
                << "\nshown: " << fmt::format("{}", fmt::join(met.texts, " | "))
                << "\nas answered: " << fmt::format("{}", fmt::join(answered.texts, " | "))
                << "\nstopped: " << met.stopped;
        }
        support::answerNormally(service(), path);
        const Opening again = open();
        EXPECT_LE(again.emptyFigures(), answered.emptyFigures()) << "a figure left unread once the service is back";
        leave();
    }
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Table, EveryRequestAnswer, testing::ValuesIn(walkCases()),
                         [](const auto& info) { return nameOf(info.param); });

/// A road walked in a run whose start found no service, which is back before the road begins.
struct OfflineStart {
    size_t road;
};

void PrintTo(const OfflineStart& c, std::ostream* out) {
    *out << everyRoad()[c.road].name;
}

std::vector<OfflineStart> offlineStarts() {
    std::vector<OfflineStart> cases;
    for (size_t road = 0; road < everyRoad().size(); ++road) cases.push_back({road});
    return cases;
}

class RoadAfterAnOfflineStart : public Walk, public testing::WithParamInterface<OfflineStart> {
protected:
    RoadAfterAnOfflineStart() : Walk(everyRoad()[GetParam().road], true) {}

    /// Lets the game run at the menu, as a player who waits there, until it has found the service back by itself and
    /// the bar has what the service offers.
    void waitForTheServiceToBeFound() {
        constexpr int kSecondsAtMost = 90;
        for (int second = 0; second < kSecondsAtMost && qvData->playerToken.empty(); ++second) play("wait 60");
        ASSERT_FALSE(qvData->playerToken.empty()) << "the service, found back without a tap";
        play("wait 60");
    }

    /// Whether a run whose start found the service shows a label that stands for a figure unread on the same
    /// road: the game as its own program, on a folder of its own.
    bool onlineStartLeavesAFigureUnread() {
        const std::filesystem::path folder = support::ownPath("online");
        std::filesystem::create_directories(folder);
        constexpr std::string_view kCheck = "expect not text --";
        const support::GameRun run = support::runGame(
            screen().variant, folder, toTheMenuSteps() + "\n" + openingSteps() + "\nwait 90\n" + std::string(kCheck));
        if (run.passed) return false;
        EXPECT_NE(run.output.find(kCheck), std::string::npos) << "the online start stopped on its way: " << run.output;
        return true;
    }
};

// The start found no service, which is back while the player waits at the menu: the game finds it by itself and makes
// the login that the start owed, and the bar offers what it offers after a start that found the service. The screen
// opens from its button, fills every figure that an opening after such a start fills, and is left as after any start.
TEST_P(RoadAfterAnOfflineStart, FillsTheScreenOnceTheServiceIsBack) {
    toTheMenu();
    ASSERT_TRUE(support::bringBack(service()));
    waitForTheServiceToBeFound();
    const Opening back = open();
    ASSERT_EQ(back.stopped, "") << "the way to the screen, once the service is back";
    leave();
    if (back.emptyFigures() > 0) {
        EXPECT_TRUE(onlineStartLeavesAFigureUnread())
            << "a figure left unread once the service is back: " << fmt::format("{}", fmt::join(back.texts, " | "));
    }
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Table, RoadAfterAnOfflineStart, testing::ValuesIn(offlineStarts()),
                         [](const auto& info) { return std::string(everyRoad()[info.param.road].name); });

/// How the service comes back after a start that found it gone.
enum class Comeback {
    Back,
    /// Back, and gone again before the game has found it; then back for good.
    BackAndGoneAgain,
    /// Back, and the answer to the first login that the game then tries is lost after the service made it.
    LoginAnswerLost,
    /// Back, and the answer to that login comes only after the game gave up on it.
    LoginAnswerOverdue,
};

/// A start that found no service, and how it comes back: the screen, of everyScreen, whose button only the answers of
/// a start that found the service show, whether the device had started before, and the way back.
struct LateLogin {
    const char* screen;
    const char* button;
    bool next;
    Comeback comeback;
};

std::string nameOf(const LateLogin& c) {
    constexpr const char* kComebacks[] = {"Back", "BackAndGoneAgain", "LoginAnswerLost", "LoginAnswerOverdue"};
    return fmt::format("{}_{}_{}", c.screen, c.next ? "next" : "first", kComebacks[static_cast<int>(c.comeback)]);
}

void PrintTo(const LateLogin& c, std::ostream* out) {
    *out << nameOf(c);
}

std::vector<LateLogin> lateLogins() {
    constexpr std::pair<const char*, const char*> kButtons[] = {{"ClassicSignIn", "Button_qd_0"},
                                                                {"OldestGifts", "Button_lb"},
                                                                {"SignInEvents", "btn_qianDao"},
                                                                {"DailyTasks", "btn_renWuHuoDong"}};
    std::vector<LateLogin> cases;
    for (const auto& [screen, button] : kButtons)
        for (const bool next : {false, true})
            for (const Comeback comeback :
                 {Comeback::Back, Comeback::BackAndGoneAgain, Comeback::LoginAnswerLost, Comeback::LoginAnswerOverdue})
                cases.push_back({screen, button, next, comeback});
    return cases;
}

/// A screen of `everyScreen`, a road of the walk, or one of the endurance screens that only a variant of their own
/// reaches, such as the mall view from the daily tasks' go-to.
const Screen& screenNamed(std::string_view name) {
    const std::vector<Screen>& screens = endurance::everyScreen();
    if (const auto found = std::ranges::find(screens, name, &Screen::name); found != screens.end()) return *found;
    if (const auto road = std::ranges::find(kRoads, name, &Screen::name); road != std::end(kRoads)) return *road;
    const auto other = std::ranges::find(endurance::kScreens, name, &Screen::name);
    if (other == std::end(endurance::kScreens)) throw std::invalid_argument(fmt::format("no screen {}", name));
    return *other;
}

class FoundBack : public endurance::DosedGame, public testing::WithParamInterface<LateLogin> {
protected:
    FoundBack()
        : DosedGame(Setup{.variant = screenNamed(GetParam().screen).variant, .launch = false, .serviceDown = true}) {}

    static constexpr const char* kNumber = "19912345678";
    static constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

    void TearDown() override {
        support::answerNormally(service(), "*");
        DosedGame::TearDown();
    }

    /// Up to the menu with the service gone; at a next start the device keeps the number of a visitor that the
    /// service knows, as the game itself keeps it.
    void toTheMenu() {
        start();
        if (GetParam().next) {
            ASSERT_TRUE(ChessWriteFile("fake_phone_num", std::string(kNumber) + '\0'));
            service().withStore([](service::Store& store) {
                store.document()["visitors"][kNumber] = kToken;
                service::RowsForTests(store).accounts()[kToken] = {{"createTime", 1}};
            });
        }
        launch();
        play("patience 900");
        play(endurance::toTheMenu(screenNamed(GetParam().screen)));
    }

    /// Lets the game run at the menu, as a player who only waits there, for `seconds` or until `until` holds: a try
    /// of the login that still fails says nothing.
    void waitAtTheMenu(int seconds, const std::function<bool()>& until = {}) {
        for (int second = 0; second < seconds && !(until && until()); ++second) {
            play("wait 60");
            ASSERT_EQ(support::noticeWords(), std::nullopt) << "a word of the login that the run tries again";
            ASSERT_EQ(WaitingView::getInstance()->isWaiting(), 0) << "a spinner that holds the player's taps";
            play("expect not text \"You play offline\"");
        }
    }

    static bool loggedIn() { return !qvData->playerToken.empty(); }

    /// The accounts of the service that are bound to the device of the game's own, which the device came into last.
    size_t accountsOfTheDevice() {
        size_t bound = 0;
        service().withStore([&bound](service::Store& store) {
            const service::Json* own = service::RowsForTests(store).account(qvData->playerToken);
            ASSERT_NE(own, nullptr);
            const service::Json device = own->value("visitorDevice", service::Json());
            ASSERT_TRUE(device.is_string());
            EXPECT_EQ(store.peekEntry("visitorDeviceAccounts", device.get<std::string>()), qvData->playerToken)
                << "the account that the device came into last";
            for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items())
                bound += account.value("visitorDevice", service::Json()) == device;
        });
        return bound;
    }
};

// The start found no service, which comes back while the player waits at the menu: the game finds it by itself, makes
// the login that the start owed once and quietly, and the bar shows the button that a start which found the service
// shows, whose screen then opens. A service gone again before the game found it, or a login whose answer was lost,
// is tried again until it lets the player in; nothing more is sent once the login has its token, and the device has
// one account.
TEST_P(FoundBack, LogsInOnceAndTheBarOffersWhatAnOnlineStartOffers) {
    const LateLogin& c = GetParam();
    toTheMenu();
    play(std::string("wait 60\nexpect not ") + c.button);
    ASSERT_FALSE(loggedIn());
    constexpr int kSecondsToFindIt = 90;
    switch (c.comeback) {
        case Comeback::Back: ASSERT_TRUE(support::bringBack(service())); break;
        case Comeback::BackAndGoneAgain:
            ASSERT_TRUE(support::bringBack(service()));
            service().stop();
            waitAtTheMenu(kSecondsToFindIt / 2);
            ASSERT_FALSE(loggedIn());
            ASSERT_TRUE(support::bringBack(service()));
            break;
        case Comeback::LoginAnswerLost:
        case Comeback::LoginAnswerOverdue:
            support::answerWith(service(), "/vlogin2017",
                                c.comeback == Comeback::LoginAnswerLost ? Answer::Lost : Answer::Overdue);
            ASSERT_TRUE(support::bringBack(service()));
            waitAtTheMenu(kSecondsToFindIt, [this] { return !service().received("/vlogin2017").empty(); });
            ASSERT_FALSE(loggedIn());
            support::answerNormally(service(), "/vlogin2017");
            break;
    }
    waitAtTheMenu(kSecondsToFindIt, loggedIn);
    ASSERT_TRUE(loggedIn()) << "the service, found back without a tap";
    play(std::string("wait-for ") + c.button);
    waitAtTheMenu(kSecondsToFindIt);
    const bool answerMissed = c.comeback == Comeback::LoginAnswerLost || c.comeback == Comeback::LoginAnswerOverdue;
    EXPECT_EQ(service().received("/vlogin2017").size(), answerMissed ? 2u : 1u)
        << "no login once the owed one has its token";
    if (c.next) {
        EXPECT_EQ(qvData->playerToken, kToken) << "the device's own account";
    }
    service().withStore([](service::Store& store) {
        EXPECT_EQ(store.peekEntry("accountIds", online::deviceId()),
                  std::string(StatConfig::getInstance()->getAccountName()))
            << "the account id that the service gave the device, as a start that found it has it";
    });
    // The login tried again after its answer was lost is the same try, which comes into the account that it made.
    EXPECT_EQ(accountsOfTheDevice(), 1u);
    play(endurance::openingSteps(screenNamed(c.screen)) + "\nwait 90");
    shot("opened");
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Table, FoundBack, testing::ValuesIn(lateLogins()),
                         [](const auto& info) { return nameOf(info.param); });

class ProfileAtHand : public Walk, public testing::WithParamInterface<const char*> {
protected:
    ProfileAtHand() : Walk(screenNamed(GetParam()), false) {}
};

// The save screens name the player on their cloud panel from the profile that the start read, while it is fresh: a
// read of it that would fail is never made, and the player hears of no network.
TEST_P(ProfileAtHand, TheStartsProfileNamesThePlayerWithoutAWord) {
    toTheMenu();
    support::answerWith(service(), "/getprofile", Answer::ErrorPage);
    const size_t asked = service().received("/getprofile").size();
    const support::Told told(support::Told::Looking::EveryTick);
    const Opening opened = open();
    ASSERT_EQ(opened.stopped, "");
    EXPECT_EQ(service().received("/getprofile").size(), asked) << "the profile, asked again";
    EXPECT_THAT(told.words(), testing::Each(testing::Not(testing::AnyOfArray(support::networkWords()))));
    leave();
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileAtHand, testing::Values("ModernLoad", "NewestLoad", "ModernSave"),
                         [](const auto& info) { return std::string(info.param); });

/// The way to the activity centre's lucky wheel, from its opening.
constexpr const char* kToTheCentresWheel =
    "wait-for text \"The beacons are lit again\"\nwait 20\ntap btn_xinYunZhuanPan\nwait-for text \"Wheel of the "
    "March\"\nwait 20";
/// The way to the activity screen's wheel tab, its ticket counted.
constexpr const char* kToTheScreensWheel = "wait 60\ntap tab_button[3]\nwait-for node Image_146/num_6 text 50\nwait 10";
/// The way to the name typed on the boards' panel, where the player has none.
constexpr const char* kToTheBoardsName = "wait 30\ntap Panel_2/Image_2\ntype Ace\nkey enter\nwait 10";

/// A request that the player makes by a tap of his own, on a screen of `everyScreen`, and the way to it: the request's
/// path, the steps from the screen's opening to where it is offered, and the tap that sends it, none where the tap
/// that opens the screen sends it.
struct PlayersRequest {
    const char* name;
    const char* screen;
    const char* path;
    const char* reach = "";
    const char* tap = "";
    /// What the playthrough holds before the screen opens, where the player's road alone does not lead there; and what
    /// the service keeps for the player.
    void (*prepare)() = nullptr;
    void (*prepareService)(service::Service&) = nullptr;
    /// The steps that close what the way opened over the screen, where Back does not close it.
    const char* close = "";
    /// The node whose words tell the answer where the screen tells it on the page, as a hint where a list would
    /// stand, in place of a toast: what it shows once the answer is in or given up is told, once.
    const char* toldOnThePage = "";
    /// Whether the player hears of an answer that is not the service's, or of none: a read that fills a screen as it
    /// opens may tell the service's refusal alone, and leave the network's failure to the screen, which stays empty.
    bool networkTold = true;
    /// The key of the game's word for the service's refusal that gives no reason: the request's failure, or the
    /// screen's own word for what was not granted.
    const char* refusedWord = "qingqiushibai";
    /// For a purchase paid in yuanbao or an upload of the one cloud save, the key of the word told of an answer that is
    /// not the service's, or of none, in place of the network's: the service may have made the purchase or kept the
    /// copy.
    const char* unheardWord = "";
    /// For a purchase that its form names by a key, the key of the word told in its place where the service's records
    /// show that it never made it.
    const char* notMadeWord = "";
    /// What stands while the request is not granted, such as the sortie whose party has not marched: it holds after
    /// every answer but one that comes late, the service's own that the network lost too.
    const char* ungranted = "";
};

/// The words of the labels below the visible node of that name, none where it does not show.
std::string wordsShownIn(std::string_view name) {
    const engine::Node* within = play::findNode(name);
    std::string words;
    for (const engine::Node* node : play::visibleNodes()) {
        const auto* label = dynamic_cast<const engine::Label*>(node);
        if (!within || !label) continue;
        for (const engine::Node* above = node; above; above = above->getParent())
            if (above == within) words += label->getString();
    }
    return words;
}

/// The sample's group buy past its days of buying, in its days of rebate.
void theGroupBuysRebate() {
    constexpr int64_t kSixDays = 6 * 24 * 3600 * int64_t{1000};
    engine::Clock::skip(kSixDays);
}

/// The start's answer to the player's profile past the age at which the screens take it: they ask again.
void theStartsProfileAged() {
    constexpr int64_t kPastItsAge = 121 * int64_t{1000};
    engine::Clock::skip(kPastItsAge);
}

/// Ten Lantern Tokens of the credits fairs that the service keeps for the player, as a select box of the backpack
/// gives them, and the game's copy of them read again.
void theLanternTokensHeld(service::Service& service) {
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[qvData->playerToken]["specialGoods"]["100001"] = 10;
    });
    qvData->getPlayerCreditsItemList();
}

/// Five pieces of iron ore in the bag, which the forge makes Tide Jade of.
void theIronOreHeld() {
    using support::sample::kIronOre;
    if (qvData->dicItem[kIronOre].useItem)
        history->setConsumeGoodNum(kIronOre, 5, 0);
    else
        for (int piece = 0; piece < 5; ++piece) history->addGood(HistoryGood(kIronOre, 1));
}

/// The requests of the player's taps; those of the game's own accord, which go quietly, are in `kUnattended`.
const PlayersRequest kPlayersRequests[] = {
    // The older menus' leaderboards: the list of boards and the first board's places, which the tap that opens them
    // asks for.
    {.name = "ClassicBoardList", .screen = "ClassicRanks", .path = "/ranksys/lbList"},
    {.name = "ClassicBoard", .screen = "ClassicRanks", .path = "/ranksys/lbInfo"},
    {.name = "NewestBoardList", .screen = "NewestRanks", .path = "/ranksys/lbList"},
    {.name = "NewestBoard", .screen = "NewestRanks", .path = "/ranksys/lbInfoNew"},
    // The name on the boards, which the screens ask for while the player has none.
    {.name = "ClassicBoardName",
     .screen = "ClassicRanks",
     .path = "/ranksys/setUserInfo",
     .reach = kToTheBoardsName,
     .tap = "tap Panel_2/Button_1",
     .refusedWord = "rank_name_refused"},
    {.name = "NewestBoardName",
     .screen = "NewestRanks",
     .path = "/ranksys/setUserInfo",
     .reach = kToTheBoardsName,
     .tap = "tap Panel_2/Button_1",
     .refusedWord = "rank_name_refused"},
    {.name = "DailyTasksList", .screen = "DailyTasks", .path = "/getuserdaytaskactivitylist"},
    // The pay records that the limited packs download as they open, which their cards wait for.
    {.name = "OffersRecords", .screen = "ClassicOffers", .path = "/Download"},
    // The reads of the challenge's groups, the decisive battle's past scores, and the world boss with its board,
    // which the taps that open their screens ask for; and the stages of a group, which its tap asks for.
    {.name = "ChallengeGroups", .screen = "Challenges", .path = "/getChallengeGKGroupConfig"},
    {.name = "ChallengeStages",
     .screen = "Challenges",
     .path = "/getChallengeGKConfig",
     .reach = "wait-for n48/n8\nwait 10",
     .tap = "tap n48/n8"},
    {.name = "DecisiveScores", .screen = "DecisiveBattle", .path = "/getBossBattleHistoryScore"},
    {.name = "BossInfo", .screen = "WorldBoss", .path = "/getMwWorldBoss"},
    {.name = "BossBoard", .screen = "WorldBoss", .path = "/ranksys/getMwWorldBossLb"},
    {.name = "DailyTaskClaim",
     .screen = "DailyTasks",
     .path = "/updateuserdaytasklistreward",
     .reach = "wait-for text \"Reach a new scene of the story\"\nwait 20",
     .tap = "tap n17/item_task[0]/n10",
     .prepare = support::reachANewScene},
    {.name = "MailClaim",
     .screen = "ModernMail",
     .path = "/getemailgoods",
     .reach = "wait-for text \"Welcome to the March\"\nwait 20",
     .tap = "tap Button_collect"},
    {.name = "GiftCode",
     .screen = "ModernCodes",
     .path = "/giftcode/redeem",
     .reach = "wait-for TextField_code\nwait 10\ntap TextField_code\ntype LANTERN\nkey enter\nwait 10",
     .tap = "tap Button_redeem",
     .refusedWord = "giftcode_refused"},
    {.name = "WelcomeDay",
     .screen = "NewbieSignIn",
     .path = "/sign/newBieGetAward",
     .reach = "wait-for view_signIn\nwait 30\ntap btn_day1\nwait-for list_wuPin\nwait 10\nif \"btn_queDing\" tap "
              "btn_queDing\nwait 10",
     .tap = "tap btn_signIn"},
    {.name = "WheelDraw",
     .screen = "ActivityTotal",
     .path = "/userdraw",
     .reach = kToTheCentresWheel,
     .tap = "tap n8/n15",
     .unheardWord = "owed_purchase_unheard",
     .notMadeWord = "purchase_not_made"},
    {.name = "ScreenWheelDraw",
     .screen = "ActivityScreen",
     .path = "/userdraw",
     .reach = kToTheScreensWheel,
     .tap = "tap Button_turn1time",
     .unheardWord = "owed_purchase_unheard",
     .notMadeWord = "purchase_not_made"},
    {.name = "ScreenFreeTicket",
     .screen = "ActivityScreen",
     .path = "/getdrawtick",
     .reach = kToTheScreensWheel,
     .tap = "tap Button_2",
     .refusedWord = "lingqushibai"},
    // The wheels' logs of draws, which their buttons open.
    {.name = "WheelLog",
     .screen = "ActivityCentre",
     .path = "/getuserdrawlog",
     .reach = kToTheCentresWheel,
     .tap = "tap n8/n14"},
    {.name = "ScreenWheelLog",
     .screen = "ActivityScreen",
     .path = "/getuserdrawlog",
     .reach = kToTheScreensWheel,
     .tap = "tap Button_log"},
    // The daily recharges' sums of the player's payments: the centre reads them as it opens, the activity screen as
    // its tab is chosen.
    {.name = "CentreDaySums", .screen = "ActivityCentre", .path = "/getuseractdaynumandsummoney"},
    {.name = "ScreenDaySums",
     .screen = "ActivityScreen",
     .path = "/getuseractdaynumandsummoney",
     .reach = "wait 60",
     .tap = "tap tab_button[2]"},
    // The group buy's ticket of the day, which its days of buying offer, and its cashback, which its days of rebate do.
    {.name = "TeamBuyTicket",
     .screen = "ActivityScreen",
     .path = "/getTickDay",
     .reach = "wait 60\ntap tab_button[4]\nwait-for Button_8\nwait 10",
     .tap = "tap Button_8",
     .refusedWord = "lingqushibai"},
    {.name = "TeamBuyCashback",
     .screen = "ActivityScreen",
     .path = "/getcashback",
     .reach = "wait 60\ntap tab_button[4]\nwait-for Button_8_0\nwait 10",
     .tap = "tap Button_8_0",
     .prepare = theGroupBuysRebate,
     .refusedWord = "lingqushibai"},
    // An exchange of the mall's Lantern Fair, with the Lantern Tokens of the backpack's select box.
    {.name = "MallExchange",
     .screen = "Mall",
     .path = "/siexchange/exchange",
     .reach = "wait-for view_shangChengUI\nwait 20\ntap btn_fanHui\nwait 30\ntap btn_beiBao\nwait-for "
              "view_beiBaoUI\nwait 20\ntap btn_zhenBao\nwait 10\ntap curio_430001\nwait 5\ntap btn_open\nwait-for "
              "view_ziXuanLiBao\ntap item_choice[3]/n2\nwait 5\ntap btn_queDing\nwait-for view_lingQuJieGuo\ntap "
              "view_lingQuJieGuo/btn_queDing\nwait 30\ntap btn_fanHui\nwait 30\ntap btn_shangCheng\nwait-for "
              "view_shangChengUI\nwait 20\ntap btn_duiHuanShangCheng\nwait 20\ntap "
              "item_exchangeEntry[0]/btn_duiHuan\nwait 10",
     .tap = "tap view_duiHuanErJi/btn_queDing",
     .unheardWord = "mall_exchange_unheard",
     .notMadeWord = "purchase_not_made"},
    // The check that a month card may be bought, which the tap on its price asks before the card's page opens.
    {.name = "MonthCardCheck",
     .screen = "MonthCards",
     .path = "/checkuserbuymonthcard",
     .reach = "wait-for card_1\nwait 10",
     .tap = "tap card_1/n10",
     .close = "if \"n0/n12\" tap n0/n12\nwait 10"},
    // An exchange of the activity screen's credits tab, the Lantern Fair's first.
    {.name = "CreditsTabExchange",
     .screen = "CreditsExchange",
     .path = "/siexchange/exchange",
     .reach = "wait-for ListView_4\nwait 20\ntap ListView_4/Panel_1[0]/Button_13\nwait 10",
     .tap = "tap FileNode_jifen/Button_qd",
     .prepareService = theLanternTokensHeld,
     .unheardWord = "older_mall_exchange_unheard",
     .notMadeWord = "purchase_not_made"},
    // The mall view from the daily tasks' go-to: the pay records that it waits for as it opens again, and an exchange
    // of its Lantern Fair.
    {.name = "MallViewRecords",
     .screen = "MallViewExchange",
     .path = "/Download",
     .reach = "wait 20\ntap view_shop/btn_close\nwait-for not view_shop\nwait 20",
     .tap = "tap n17/item_task[2]/n9",
     .close = "if \"view_shop\" tap view_shop/btn_close\nwait 20"},
    {.name = "MallViewExchange",
     .screen = "MallViewExchange",
     .path = "/siexchange/exchange",
     .reach = "wait-for list_exchangeGoods\nwait 20\ntap list_exchangeGoods/btn_exchange\nwait 10",
     .tap = "tap Button_qd",
     .prepareService = theLanternTokensHeld,
     .close = "if \"view_shop\" tap view_shop/btn_close\nwait 20",
     .unheardWord = "older_mall_exchange_unheard",
     .notMadeWord = "purchase_not_made"},
    // Purchases with gold: the mall's Healing Herb, and the daily tasks' crate.
    {.name = "MallGoldPurchase",
     .screen = "Mall",
     .path = "/buyCurrencyShop",
     .reach = "wait-for view_shangChengUI\nwait 20\ntap text \"Healing Herb\"\nwait 5",
     .tap = "tap btn_gouMai",
     .refusedWord = "goumaishibai",
     .unheardWord = "purchase_unheard",
     .notMadeWord = "purchase_not_made"},
    // The mall view's purchase of two of its second goods with gold, and the group buy's of its first item, which
    // its question asks the player to confirm.
    {.name = "MallViewPurchase",
     .screen = "MallView",
     .path = "/buyShopItem",
     .reach = "tap item_goldMallGood[1]/view_forSale/btn_buy\nwait-for view_buy\nwait 10\ntap btn_plus\nwait 5",
     .tap = "tap btn_confirm",
     .close = "if \"view_shop\" tap view_shop/btn_close\nwait 20",
     .refusedWord = "goumaishibai",
     .unheardWord = "older_purchase_unheard",
     .notMadeWord = "purchase_not_made"},
    {.name = "TeamBuyPurchase",
     .screen = "ActivityScreen",
     .path = "/buygroupbuyitem",
     .reach = "wait 60\ntap tab_button[4]\nwait-for Button_gm\nwait 10\ntap Button_gm\nwait-for Button_qd\nwait 10",
     .tap = "tap Button_qd",
     .refusedWord = "goumaishibai",
     .unheardWord = "older_purchase_unheard",
     .notMadeWord = "purchase_not_made"},
    {.name = "DailyTaskCrate",
     .screen = "DailyTasks",
     .path = "/completedaytaskgoldgift",
     .reach = "wait-for n17\nwait 20\ntap text Growth\nwait-for text \"Buy the quartermaster's crate\"\ntap text "
              "Buy\nwait-for n22\nwait 10",
     .tap = "tap n22/n3",
     .refusedWord = "goumaishibai",
     .unheardWord = "owed_purchase_unheard",
     .notMadeWord = "purchase_not_made"},
    // The start of the challenge's Ember Gauntlet, whose rewarded starts the service counts; the battle that an answer
    // late but granted begins is fought out.
    {.name = "ChallengeStart",
     .screen = "Challenges",
     .path = "/userStartGKInfo2024",
     .reach = "wait-for n48/n8\nwait 10\ntap n48/n8\nwait-for n24\nwait 10\ntap n24 text \"Ember Gauntlet\"\nwait-for "
              "n28\nwait 30\ntap n28/n47 text Brisa\ntap n28/n47 text Corwen",
     .tap = "tap n28/n49\nwait 30\nif \"text \\\"weaker than this battle\\\"\" tap btn_queDing",
     .close = "if \"not n28\" include {steps}/challenge-fought-out.play"},
    // An entry of the challenge's log of passes, which the service checks before its stage opens: the Ember Gauntlet
    // started and fought out once puts it there.
    {.name = "ChallengePassEntry",
     .screen = "Challenges",
     .path = "/enterChallengeGKReq",
     .reach = "wait-for n48/n8\nwait 10\ntap n48/n8\nwait-for n24\nwait 10\ntap n24 text \"Ember Gauntlet\"\nwait-for "
              "n28\nwait 30\ntap n28/n47 text Brisa\ntap n28/n47 text Corwen\ntap n28/n49\nwait 30\nif \"text "
              "\\\"weaker than this battle\\\"\" tap btn_queDing\ninclude {steps}/challenge-fought-out.play\ntap "
              "btn_tiaoZhanGuanQia\nwait-for n48/n8\nwait 30\nexpect text No.1",
     .tap = "tap text No.1",
     .refusedWord = "未到开启时间！"},
    // The start of the newer world boss's battle, which its sortie asks of the service before the battle begins. A
    // start not granted leaves the sortie open, whose close and the boss stage's Return lead back to the story's
    // menu; the battle that an answer late but granted begins is fought out.
    {.name = "BossFightStart",
     .screen = "WorldBoss",
     .path = "/setMwWorldBossWarStart",
     .reach =
         "wait-for node pb_wb_hp text \"200000/200000\"\nwait 30\ntap chuzhan\npatience 20000\nuntil "
         "\"btn_tiaoZhan\" if \"awaits talk\" tap 675 300\nwait 30\nif \"btn_tiaoZhan\" tap btn_tiaoZhan\nwait-for "
         "Button_chuzhan\nwait 60\ntap ListView_wujiang_all text Brisa\ntap ListView_wujiang_all text Corwen\ntap "
         "ListView_wujiang_all text Maeli",
     .tap = "tap Button_chuzhan\nwait 30\nif \"btn_queDing\" tap btn_queDing",
     .close = "if \"Button_chuzhan\" tap close\nwait 30\nif \"btn_fanHui\" tap btn_fanHui\nwait 30\nif \"not "
              "btn_zhuXianJuQing\" include {steps}/world-boss-fought-out.play\nwait-for btn_zhuXianJuQing"},
    // The save screens' reads as they open: the player's profile, whose name the package screens' cloud panel shows,
    // and the cloud's permission and records beside the slots of this device, which save and load without them.
    {.name = "SaveProfile", .screen = "ModernSave", .path = "/getprofile", .prepare = theStartsProfileAged},
    {.name = "NewestLoadProfile", .screen = "NewestLoad", .path = "/getprofile", .prepare = theStartsProfileAged},
    {.name = "SlotsPermission",
     .screen = "ClassicSave",
     .path = "/cloudsave/getpermission",
     .refusedWord = "cloud_saves_refused"},
    {.name = "SlotsRecords",
     .screen = "ClassicLoad",
     .path = "/cloudsave/getCloud",
     .refusedWord = "cloud_saves_refused"},
    // The cloud panel's permission, and its one save sent up.
    {.name = "CloudPanelPermission",
     .screen = "ModernLoad",
     .path = "/cloudsave/getpermission",
     .reach = "wait-for list_items\nwait 30",
     .tap = "tap btn_cloud",
     .refusedWord = "该功能暂时无法使用"},
    {.name = "CloudPanelUpload",
     .screen = "ModernSave",
     .path = "/cloudsave/upload",
     .reach = "wait-for list_items\nwait 30\ntap btn_cloud\nwait-for btn_save\nwait 30\ntap btn_save\nwait 40",
     .tap = "tap view_erJi/btn_queDing",
     .unheardWord = "cloud_upload_unheard"},
    // A slot's cloud copy, which goes as the slot is saved: the player, who has his save, hears the service's refusal,
    // and nothing of any other answer, after which the copy waits and goes again by itself.
    {.name = "SlotCopy",
     .screen = "ClassicSave",
     .path = "/cloudsave/upload",
     .reach = "wait-for text No.1\nwait 60\ntap text No.1\nwait 40",
     .tap = "tap text OK",
     .networkTold = false,
     .refusedWord = "save_upload_refused"},
    // The start of a counted stage of the story, which the sortie registers with the service before its party marches:
    // a start not granted leaves the sortie open, whose close leads back to the story's menu; the battle at Tarn Ford
    // that an answer late but granted begins is fought out.
    {.name = "SortieStart",
     .screen = "ModernMarch",
     .path = "/userstartgkinfo",
     .reach = "wait-for Button_chuzhan\nwait 30\ntap ListView_wujiang_all text Brisa\ntap ListView_wujiang_all text "
              "Corwen\ntap ListView_wujiang_all text Maeli",
     .tap = "tap Button_chuzhan",
     .close = "if \"Button_chuzhan\" tap close\nwait 30\nif \"not btn_zhuXianJuQing\" include "
              "{steps}/tarn-ford-fought-out.play",
     .ungranted = "Button_chuzhan"},
    // The pop-up offers' check that an offer may still be bought, which Buy asks first: the yuanbao chest on the
    // panel's second page, whose question to spend the yuanbao an answer late but granted brings, and Cancel leaves.
    {.name = "PopGiftCheck",
     .screen = "PopGifts",
     .path = "/checkUserPopGiftCount",
     .reach = "wait 40\ntap btn_right\nwait 10",
     .tap = "tap btn_buy",
     .close = "if \"btn_quXiao\" tap btn_quXiao\nwait 10"},
    // The activity screen's achievements, which its tab reads as it opens for the three pages that its buttons show:
    // the player's own, the players' counts and their ranking.
    {.name = "OwnAchievements", .screen = "Achievements", .path = "/getgameachievement"},
    {.name = "AchievementCounts", .screen = "Achievements", .path = "/gameglobalachievement"},
    {.name = "AchievementRanking", .screen = "Achievements", .path = "/rankinglist"},
    // A letter opened, which the service marks read: the second, as the first opens with the mailbox.
    {.name = "MailRead",
     .screen = "ModernMail",
     .path = "/reademail",
     .reach = "wait-for text \"News from Tarn Ford\"\nwait 20",
     .tap = "tap text \"News from Tarn Ford\""},
    // What a box of the backpack's curios holds, which its Open asks for: the select box and the blind box.
    {.name = "SelectBoxContents",
     .screen = "Backpack",
     .path = "/getOptionalBoxInfo",
     .reach = "wait-for view_beiBaoUI\nwait 20\ntap btn_zhenBao\nwait 10\ntap curio_430001\nwait 5",
     .tap = "tap btn_open",
     .close = "if \"view_ziXuanLiBao\" tap view_ziXuanLiBao/n9\nwait 10"},
    {.name = "BlindBoxContents",
     .screen = "Backpack",
     .path = "/getBindBoxInfo",
     .reach = "wait-for view_beiBaoUI\nwait 20\ntap btn_zhenBao\nwait 10\ntap curio_400001\nwait 5",
     .tap = "tap btn_open"},
    // The tower's board, which the floor's button opens.
    {.name = "TowerBoard",
     .screen = "Towers",
     .path = "/getTowerRank",
     .reach = "wait-for view_TowerMainUI\nwait 30\ntap 210 300\nwait-for node n12 text \"Floor 1: The Gate\"\nwait 30",
     .tap = "tap n22",
     .close = "if \"view_towerPaiHangBangUI\" tap view_towerPaiHangBangUI/n46\nwait 10\ntap n23\nwait 10",
     .refusedWord = "获取排行榜信息失败"},
    // The community's activities, which the Guild's button waits on before the Guild opens.
    {.name = "GuildList", .screen = "Community", .path = "/getuserkqshequactivitylist"},
    // The VIP levels and their rewards, which the VIP page reads as it opens.
    {.name = "VipLevels", .screen = "ModernVip", .path = "/getuservipinfo", .toldOnThePage = "Text_hint"},
    // A forge of Tide Jade from iron ore, which the service checks against its recipes before the forge takes the
    // ore; the piece forged of an answer late but granted is read and closed.
    {.name = "Forge",
     .screen = "Forge",
     .path = "/savecomposeinfo",
     .reach = "wait-for list_duanZao\nwait 10\ntap btn_shaiXuan\nwait 5\ntap list_shaiXuan text All\nwait 5\ntap "
              "list_duanZao text \"Tide Jade\"\nwait 5",
     .tap = "tap btn_heCheng",
     .prepare = theIronOreHeld,
     .close = "if \"view_forgingMov\" tap mask\nwait 10"},
    {.name = "TowerReset",
     .screen = "Towers",
     .path = "/resetTower",
     .reach = "wait-for view_TowerMainUI\nwait 30\ntap 210 300\nwait-for node n12 text \"Floor 1: The Gate\"\nwait "
              "30\ntap n26\nwait 20",
     .tap = "if \"btn_queDing\" tap btn_queDing\nif \"Button_qd\" tap Button_qd",
     .close = "tap n23\nwait 10",
     .unheardWord = "owed_purchase_unheard",
     .notMadeWord = "purchase_not_made"},
    {.name = "TowerSweep",
     .screen = "Towers",
     .path = "/setTowerWarSweep",
     .reach = "wait-for view_TowerMainUI\nwait 30\ntap 210 300\nwait-for node n12 text \"Floor 1: The Gate\"\nwait "
              "30\ntap n25\nwait-for text \"Spend\"\nwait 20",
     .tap = "tap btn_queDing",
     .close = "if \"view_lingQuJieGuo\" tap btn_queDing\nwait 20\ntap n23\nwait 10",
     .unheardWord = "owed_purchase_unheard",
     .notMadeWord = "purchase_not_made"},
};

/// A request of the player's, and what comes back to it.
struct RefusalCase {
    size_t request;
    Answer answer;
};

const PlayersRequest& requestOf(const RefusalCase& c) {
    return kPlayersRequests[c.request];
}

std::string nameOf(const RefusalCase& c) {
    return std::string(requestOf(c).name) + "_" + support::nameOf(c.answer);
}

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << nameOf(c);
}

std::vector<RefusalCase> refusalCases() {
    std::vector<RefusalCase> cases;
    for (size_t request = 0; request < std::size(kPlayersRequests); ++request)
        for (const std::span<const Answer> answers :
             {std::span<const Answer>(support::kEveryAnswer), std::span<const Answer>(support::kOtherRefusals)})
            for (const Answer answer : answers) cases.push_back({request, answer});
    return cases;
}

class EveryRefusalTold : public Walk, public testing::WithParamInterface<RefusalCase> {
protected:
    EveryRefusalTold() : Walk(screenNamed(requestOf(GetParam()).screen), false) {}

    /// Plays `steps`, then lets the game run while the answer comes or is given up, noting each word told meanwhile.
    std::vector<std::string> playTelling(std::string_view steps) {
        // A late answer comes a second after its request, a time-out a second of the real clock later; every word
        // said then stands for two seconds at least.
        constexpr int kTicksToHear = 4 * engine::Director::kTicksPerSecond;
        support::Told told;
        for (const auto line : std::views::split(steps, '\n')) {
            play(std::string_view(line.begin(), line.end()));
            told.look();
        }
        for (int tick = 0; tick < kTicksToHear; ++tick) {
            play("wait 1");
            told.look();
        }
        return told.words();
    }
};

// A request of the player's, met by each answer: the service's refusal is told in its own words, once; a page that is
// not the service's and no answer are told in the network's words, once, or for a purchase paid in yuanbao as one that
// may have gone through; an answer that comes late tells nothing twice. The screen is left by Back or its close
// button, and what the service did not grant is not in the bag.
TEST_P(EveryRefusalTold, TellsThePlayerOnceInTheServicesWordsOrTheNetworks) {
    const PlayersRequest& request = requestOf(GetParam());
    const Answer answer = GetParam().answer;
    toTheMenu();
    if (request.prepare) request.prepare();
    if (request.prepareService) request.prepareService(service());
    if (request.prepare || request.prepareService) play("wait 30");
    int pieces = support::piecesHeld();
    std::vector<std::string> told;
    if (*request.tap == '\0') {
        support::answerWith(service(), request.path, answer);
        told = playTelling(openingSteps() + "\n" + withSteps(request.reach));
    } else {
        // What the way there brought, such as a battle's victory, is the bag's before the tap.
        play(openingSteps() + "\n" + withSteps(request.reach));
        pieces = support::piecesHeld();
        support::answerWith(service(), request.path, answer);
        told = playTelling(request.tap);
    }
    ASSERT_FALSE(service().received(request.path).empty()) << "the request, sent";
    if (*request.toldOnThePage != '\0') {
        if (std::string words = wordsShownIn(request.toldOnThePage); !words.empty()) told.push_back(std::move(words));
    }
    RecordProperty("told", fmt::format("{}", fmt::join(told, " | ")));

    const std::vector<std::string> network = support::networkWords();
    const auto count = [&told](const auto& matches) { return std::ranges::count_if(told, matches); };
    const auto ofTheNetwork = [&network](const std::string& words) {
        return std::ranges::find(network, words) != network.end();
    };
    const auto ofARefusal = [](const std::string& words) {
        return words == support::kRefusalWords || words == support::kRefusalInMessageWords;
    };
    if (support::refusedByTheService(answer)) {
        // A refusal that gives no reason is told in the game's word for it, which is no failure of the network.
        const std::string expected = support::refusalWordsOf(answer).value_or(LL(request.refusedWord));
        EXPECT_EQ(std::ranges::count(told, expected), 1) << "the service's own words, once: " << expected;
        EXPECT_EQ(count(ofTheNetwork), 0) << "the network's words for the service's refusal";
    } else if (answer == Answer::Late) {
        for (const std::string& words : told) {
            EXPECT_EQ(std::ranges::count(told, words), 1) << words;
        }
        EXPECT_EQ(count(ofTheNetwork), 0) << "the network's words for an answer that came";
    } else if (*request.unheardWord != '\0') {
        // The service acted on none of these answers, which its records tell where the purchase named its key.
        const bool toldNotMade = *request.notMadeWord != '\0' && !support::actsUnheard(answer);
        EXPECT_EQ(std::ranges::count(told, LL(request.unheardWord)), toldNotMade ? 0 : 1)
            << "that the purchase may have gone through";
        if (toldNotMade) {
            EXPECT_EQ(std::ranges::count(told, LL(request.notMadeWord)), 1) << "that it was never made";
        }
        EXPECT_EQ(count(ofTheNetwork), 0) << "the network's words for a purchase that may have gone through";
        EXPECT_EQ(count(ofARefusal), 0) << "the service's words where it gave none";
    } else {
        EXPECT_EQ(count(ofTheNetwork), request.networkTold ? 1 : 0)
            << (request.networkTold ? "the network's words, once" : "a failure that this read leaves to its screen");
        EXPECT_EQ(count(ofARefusal), 0) << "the service's words where it gave none";
    }
    if (answer != Answer::Late && !support::actsUnheard(answer)) {
        EXPECT_EQ(support::piecesHeld(), pieces) << "nothing that the service did not grant";
    }
    if (answer != Answer::Late && *request.ungranted != '\0') {
        EXPECT_TRUE(holds(request.ungranted)) << "begun without the service's grant heard";
    }
    support::answerNormally(service(), request.path);
    play(withSteps(request.close));
    leave();
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Table, EveryRefusalTold, testing::ValuesIn(refusalCases()),
                         [](const auto& info) { return nameOf(info.param); });

/// The read of the daily recharges' sums, which the activity centre makes as it opens.
constexpr const char* kDaySums = "/getuseractdaynumandsummoney";

class DaySumsNotHad : public Walk, public testing::WithParamInterface<Answer> {
protected:
    DaySumsNotHad() : Walk(screenNamed("ActivityCentre"), false) {}

    static std::string figure(const char* path) {
        return widgets::require<widgets::Widget>(ActivityTotalView::current()->rootComponent, path)->getText();
    }
};

// The centre's daily recharges, whose sums the service did not give, show no figure for them, where a refusal or
// other JSON showed nothing paid and no day beside gifts to claim, and a page left them blank; chosen again once the
// service answers, the tab reads them again and shows the service's sums.
TEST_P(DaySumsNotHad, ShowNoFigureUnreadAndAreReadAgain) {
    toTheMenu();
    service().withStore([](service::Store& store) {
        store.order(qvData->playerToken, "paid-today") = {
            {"price", 600}, {"paid", true}, {"paidAt", engine::Clock::nowSeconds()}};
    });
    support::answerWith(service(), kDaySums, GetParam());
    play(openingSteps() + "\nwait 60\ntap btn_lianXuChongZhi\nwait 60");
    ASSERT_NE(ActivityTotalView::current(), nullptr);
    EXPECT_EQ(figure("n6/n24"), "--") << "the yuan recharged, unread";
    EXPECT_EQ(figure("n6/n27"), "--") << "the days of recharge, unread";
    support::answerNormally(service(), kDaySums);
    play("tap btn_gongGao\nwait 10\ntap btn_lianXuChongZhi\nwait 60");
    EXPECT_EQ(figure("n6/n24"), "6 yuan");
    EXPECT_EQ(figure("n6/n27"), "1");
    leave();
}

INSTANTIATE_TEST_SUITE_P(Answers, DaySumsNotHad,
                         testing::Values(Answer::None, Answer::ErrorPage, Answer::Portal, Answer::Refusal,
                                         Answer::OtherJson, Answer::Empty, Answer::RefusalWithoutWords),
                         [](const auto& info) { return support::nameOf(info.param); });

class VipLevelsNotHad : public Walk, public testing::WithParamInterface<Answer> {
protected:
    VipLevelsNotHad() : Walk(screenNamed("ModernVip"), false) {}
};

// The VIP page whose levels the service did not give says why in its hint as the player hears it: the service's words,
// the word for a refusal without any, or the network's, where it said that the levels could not be reached under a
// refusal in words. The hint tells it once: no toast says it again beside it.
TEST_P(VipLevelsNotHad, TheHintSaysWhyByTheRule) {
    const Answer answer = GetParam();
    toTheMenu();
    support::answerWith(service(), "/getuservipinfo", answer);
    const support::Told told(support::Told::Looking::EveryTick);
    play(openingSteps() + "\nwait 60");
    const std::string why = answer == Answer::None ? LL("net_unreachable")
                            : !support::refusedByTheService(answer)
                                ? LL("wangluocuowu")
                                : support::refusalWordsOf(answer).value_or(LL("qingqiushibai"));
    EXPECT_TRUE(holds(fmt::format("node Text_hint text \"{}\"", why))) << why;
    EXPECT_EQ(told.words(), std::vector<std::string>{}) << "a refusal that the hint tells";
    shot("hint");
    leave();
}

INSTANTIATE_TEST_SUITE_P(Answers, VipLevelsNotHad,
                         testing::Values(Answer::None, Answer::Portal, Answer::OtherJson, Answer::Refusal,
                                         Answer::RefusalWithoutWords),
                         [](const auto& info) { return support::nameOf(info.param); });

class TowerOffline : public Walk {
protected:
    TowerOffline() : Walk(screenNamed("Towers"), false) {}
};

// A tap on the Tower once the service cannot be reached says once that the network is needed, and nothing else, where
// it said so and that the network erred at once.
TEST_F(TowerOffline, OneTapSaysOnceThatTheNetworkIsNeeded) {
    toTheMenu();
    service().stop();
    const support::Told told(support::Told::Looking::EveryTick);
    play(openingSteps() + "\nwait 120");
    EXPECT_EQ(told.words(), std::vector<std::string>{LL("net_unreachable")});
    leave();
}

/// The read of the community's activities, which the Guild's button waits on.
constexpr const char* kGuildList = "/getuserkqshequactivitylist";

class GuildOnItsWay : public Walk {
protected:
    GuildOnItsWay() : Walk(screenNamed("Community"), false) {}

    static bool guildShows() {
        const ActivityKesuView* guild = ActivityKesuView::current();
        return guild && guild->isOpen();
    }
    static bool spinning() { return WaitingView::getInstance()->isWaiting() > 0; }

    /// Taps the Guild's button as `tap` does, but stops before the tick after it: a headless tick waits for every
    /// request that is out and hears its answer, so that only here, on the game's own thread, is the tap's read still
    /// on its way.
    void tapAndStayBeforeTheAnswer() {
        const engine::Node* button = play::findNode(kGuildButton);
        ASSERT_NE(button, nullptr) << "the Guild's button on the menu";
        const engine::Vec2 at = play::pixelOf(*button);
        runtime().touch(engine::TouchPhase::Began, at);
        step(2);
        runtime().touch(engine::TouchPhase::Ended, at);
    }
    /// Ticks until `holds`, within the patience of a step's `wait-for`.
    bool tickUntil(const std::function<bool()>& holds) {
        for (int tick = 0; tick < kPatience && !holds(); ++tick) step();
        return holds();
    }

    static constexpr const char* kGuildButton = "Button_kqhd";
    static constexpr int kPatience = 600;
};

// The Guild's button waits on the service's list under the spinner, which shows the player that the Guild is on its way
// and holds his taps, where it showed nothing and let him go on to another screen; and a list that comes once another
// screen has opened over the menu, as the game may open one of its own accord, opens no Guild over it.
TEST_F(GuildOnItsWay, ItsWaitShowsAndALateListOpensNothingOverTheNextScreen) {
    toTheMenu();
    play(std::string("wait-for ") + kGuildButton);
    // The spinner is looked at on the game's thread, between the tap and the tick that hears the answer, never from
    // the service's as the answer leaves: the game sends the read before it puts the spinner up, and its read of the
    // list of its own accord, which has no spinner, may go on either side of the tap's.
    ASSERT_FALSE(spinning()) << "a wait that stood before the tap";
    const size_t asked = service().received(kGuildList).size();
    tapAndStayBeforeTheAnswer();
    EXPECT_TRUE(spinning()) << "the spinner, while the list is on its way";
    EXPECT_FALSE(guildShows()) << "the Guild, before its list came";
    EXPECT_TRUE(tickUntil(guildShows)) << "the Guild, once its list came";
    EXPECT_GT(service().received(kGuildList).size(), asked) << "the tap's read of the list";
    EXPECT_FALSE(spinning()) << "the spinner, once the list came";
    leave();

    // The Guild asked for as its button asks, and a notice of the game's own opened before the list's answer is heard,
    // as a screen that the player went on to.
    ASSERT_EQ(ActivityKesuView::current(), nullptr) << "the Guild that was left, still opening";
    ActivityKesuView::getInstance(1);
    ASSERT_TRUE(spinning()) << "the Guild's read, on its way";
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("lingquchenggong"), CommonPopScreen::TYPE_CONFIRM);
    EXPECT_TRUE(tickUntil([] { return !spinning(); })) << "the list's answer, heard";
    play("wait 10");
    EXPECT_FALSE(guildShows()) << "the Guild, over the screen that the player went on to";
    EXPECT_EQ(ActivityKesuView::current(), nullptr) << "a Guild that still waits to open";
    EXPECT_EQ(support::noticeWords(), LL("lingquchenggong"));
    play("key back\nwait 20");
    EXPECT_EQ(support::noticeWords(), std::nullopt) << "the notice, left";
    play(openingSteps());
    EXPECT_TRUE(tickUntil(guildShows)) << "the Guild, asked for again";
    leave();
}

// The menu reads the Guild's list of its own accord, for its button and its badge: a refusal of that read tells the
// player nothing, who asked for nothing, and holds none of his taps; the Guild's own button, once the service lists
// again, still waits on its read under the spinner.
TEST_F(GuildOnItsWay, TheMenusOwnReadOfTheListTellsNothing) {
    start();
    support::answerWith(service(), kGuildList, Answer::Refusal);
    launch();
    play("patience 900");
    const support::Told told(support::Told::Looking::EveryTick);
    play(toTheMenuSteps() + "\nwait 60");
    EXPECT_GT(service().received(kGuildList).size(), 0u) << "the menu's read of the list";
    EXPECT_EQ(told.count(support::kRefusalWords), 0) << "the refusal of a read that the player never asked for";
    EXPECT_FALSE(spinning());
}

/// A screen of `everyScreen` that lists what the service offers, the read of its list, and what shows once the list
/// offers something.
struct ListScreen {
    const char* screen;
    const char* path;
    const char* offered;
    /// The case's name, where the screen has more than one read that lists.
    const char* name = nullptr;
};

const ListScreen kListScreens[] = {
    {"GiftPacks", "/getnewgiftinfo", "button_goumai"},
    {"OldestGifts", "/getnewgiftinfo", "button_goumai"},
    {"ClassicOffers", "/getuserlimitgift", "text yuan"},
    {"OldestOffers", "/getuserlimitgift", "text yuan"},
    {"MonthCards", "/getusermonthcardlist", "card_1"},
    // The codex's tasks and grades, whose scores offer their rewards.
    {"Codex", "/getTujianInfo", "n46/n8"},
    {"NewestCodex", "/getTujianInfo", "n46/n8"},
    // The group buy's information, which offers its page and the items to buy.
    {"GroupBuy", "/getgroupbuyinfo", "ListView_tuangou/Button_gm"},
    // The pay records that the limited packs download beside their list, by which a pack is bought or to buy.
    {"ClassicOffers", "/Download", "text yuan", "ClassicOffersRecords"},
    {"OldestOffers", "/Download", "text yuan", "OldestOffersRecords"},
    // A group of the challenges to enter, and the world boss's Challenge.
    {"Challenges", "/getChallengeGKGroupConfig", "n48/n8"},
    {"WorldBoss", "/getMwWorldBoss", "chuzhan"},
    // The daily tasks, whose list offers the tasks and their claims, and the treasure hunt, whose tabs offer its days,
    // bounties and shops.
    {"DailyTasks", "/getuserdaytaskactivitylist", "text \"Reach a new scene of the story\""},
    {"TreasureHunt", "/getMonthTaskActivity", "view_xunLongTanBaoUI/list_acts"},
};

struct UnlistedCase {
    size_t screen;
    Answer answer;
};

std::string nameOf(const UnlistedCase& c) {
    const ListScreen& list = kListScreens[c.screen];
    return std::string(list.name ? list.name : list.screen) + "_" + support::nameOf(c.answer);
}

void PrintTo(const UnlistedCase& c, std::ostream* out) {
    *out << nameOf(c);
}

std::vector<UnlistedCase> unlistedCases() {
    std::vector<UnlistedCase> cases;
    for (size_t screen = 0; screen < std::size(kListScreens); ++screen)
        for (const Answer answer : support::kEveryAnswer)
            if (answer != Answer::Late) cases.push_back({screen, answer});
    return cases;
}

class ListNotHad : public Walk, public testing::WithParamInterface<UnlistedCase> {
protected:
    ListNotHad() : Walk(screenNamed(kListScreens[GetParam().screen].screen), false) {}
};

// The first opening of a list screen whose list does not come tells the player why, in the service's words or the
// network's, and offers nothing, where a pack at no price stood; once the service answers, the next opening offers
// what it lists.
TEST_P(ListNotHad, TellsWhyAndOffersNothing) {
    const ListScreen& list = kListScreens[GetParam().screen];
    const Answer answer = GetParam().answer;
    toTheMenu();
    support::answerWith(service(), list.path, answer);
    {
        const support::Told told(support::Told::Looking::EveryTick);
        const Opening met = open();
        ASSERT_EQ(met.stopped, "");
        ASSERT_TRUE(met.paths.contains(list.path)) << "the list, asked for";
        const std::vector<std::string> network = support::networkWords();
        const auto said = [&](const std::string& words) {
            return answer == Answer::Refusal ? words == support::kRefusalWords
                                             : std::ranges::find(network, words) != network.end();
        };
        EXPECT_TRUE(std::ranges::any_of(told.words(), said))
            << "told: " << fmt::format("{}", fmt::join(told.words(), " | "));
        EXPECT_FALSE(holds(list.offered)) << "an offer that no list of the service's holds";
        play("expect not text \"" + LL("shujucuowu") + "\"");
        leave();
    }
    support::answerNormally(service(), list.path);
    open();
    EXPECT_TRUE(holds(list.offered)) << "the offers, once the service lists them";
    leave();
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Table, ListNotHad, testing::ValuesIn(unlistedCases()),
                         [](const auto& info) { return nameOf(info.param); });

/// A button of a bar that opens a sign-in, of `everyScreen`, the tap that claims today's day on its screen, and the
/// button of the bar's other sign-in.
struct SignInButton {
    const char* screen;
    const char* button;
    const char* claim;
    const char* other;
};

const SignInButton kSignInButtons[] = {
    {"ClassicWelcome", "Button_qd", "tap Button_1", "Button_qd_0"},
    {"ClassicSignIn", "Button_qd_0", "tap Button_1", "Button_qd"},
    {"NewbieSignIn", "btn_xinShouQianDao", "wait-for view_signIn\nwait 30\ntap btn_signIn", "btn_qianDao"},
    {"SignInEvents", "btn_qianDao", "wait-for btn_signIn\nwait 30\ntap btn_signIn", "btn_xinShouQianDao"},
};
/// The newest menu's, which open the modern screens of the sign-ins from a bar of its own.
const SignInButton kNewestSignInButtons[] = {
    {"NewestWelcome", "btn_xinShouQianDao", "wait-for view_signIn\nwait 30\ntap btn_signIn", "btn_qianDao"},
    {"NewestSignIn", "btn_qianDao", "wait-for btn_signIn\nwait 30\ntap btn_signIn", "btn_xinShouQianDao"},
};

/// The answers by which the service cannot be reached, or some other peer answers in its place.
constexpr Answer kNoService[] = {Answer::None,   Answer::TimeOut, Answer::ErrorPage,
                                 Answer::Portal, Answer::Empty,   Answer::Lost};

struct OfflineSignIn {
    const SignInButton* signIn;
    Answer answer;
};

std::string nameOf(const OfflineSignIn& c) {
    return std::string(c.signIn->screen) + "_" + support::nameOf(c.answer);
}

void PrintTo(const OfflineSignIn& c, std::ostream* out) {
    *out << nameOf(c);
}

std::vector<OfflineSignIn> offlineSignIns() {
    std::vector<OfflineSignIn> cases;
    for (const SignInButton& signIn : kSignInButtons)
        for (const Answer answer : kNoService) cases.push_back({&signIn, answer});
    return cases;
}

class SignInOpenedOffline : public Walk, public testing::WithParamInterface<OfflineSignIn> {
protected:
    SignInOpenedOffline() : Walk(screenNamed(GetParam().signIn->screen), false) {}

    const SignInButton& signIn() const { return *GetParam().signIn; }

    /// The days of the account's sign-ins that the service has granted.
    size_t daysClaimed() {
        size_t claimed = 0;
        service().withStore([&claimed](service::Store& store) {
            const service::Json* account = service::RowsForTests(store).account(qvData->playerToken);
            ASSERT_NE(account, nullptr);
            const service::Json signIns = account->value("signIns", service::Json::object());
            for (const auto& [id, progress] : signIns.items())
                if (progress.is_object()) claimed += progress.value("signs", service::Json::array()).size();
        });
        return claimed;
    }

    size_t statusReads() {
        return service().received("/sign/getNewBieStatus").size() +
               service().received("/sign/getActivitySignStatus").size();
    }
};

// A sign-in opened while the service cannot be reached says at once that the network is needed, before its Claim is
// tapped; closed, it leaves its button on the bar, through a minute there. Once the service answers again, the bar
// reads the status again by itself, the button still shows, and today's day is claimed from it in the same run.
TEST_P(SignInOpenedOffline, TellsOfTheNetworkAndLeavesTheButtonOnTheBar) {
    toTheMenu();
    play("expect " + std::string(signIn().button));
    support::answerWith(service(), "*", GetParam().answer);
    {
        const support::Told told(support::Told::Looking::EveryTick);
        play(openingSteps() + "\nwait 90");
        const std::vector<std::string> network = support::networkWords();
        EXPECT_TRUE(std::ranges::any_of(
            told.words(), [&](const std::string& words) { return std::ranges::find(network, words) != network.end(); }))
            << "the network's words as the screen opens, told: " << fmt::format("{}", fmt::join(told.words(), " | "));
        leave();
    }
    play("wait 60");
    EXPECT_TRUE(holds(signIn().button)) << "the button, once the screen closed";
    play("wait 3600");
    EXPECT_TRUE(holds(signIn().button)) << "the button, after a minute at the bar";

    support::answerNormally(service(), "*");
    const size_t readsBefore = statusReads();
    for (int second = 0; second < 60 && statusReads() == readsBefore; ++second) play("wait 60");
    EXPECT_GT(statusReads(), readsBefore) << "the status, read again once the service is back";
    play("wait 60");
    ASSERT_TRUE(holds(signIn().button)) << "the button, once the service is back";

    // What the bar's other reads told meanwhile, the player reads and closes.
    for (int notices = 0; notices < 5 && support::noticeWords(); ++notices) play("key back\nwait 20");
    const size_t claimed = daysClaimed();
    play(openingSteps() + "\n" + signIn().claim + "\nwait 90");
    EXPECT_EQ(daysClaimed(), claimed + 1) << "today's day, claimed in the same run";
    leave();
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Table, SignInOpenedOffline, testing::ValuesIn(offlineSignIns()),
                         [](const auto& info) { return nameOf(info.param); });

/// The reads and the claims of the two sign-ins, which a service that refuses the sign-ins refuses alike.
constexpr const char* kSignInPaths[] = {"/sign/getNewBieStatus", "/sign/getActivitySignStatus", "/sign/newBieGetAward",
                                        "/sign/getActivitySignAward"};

std::vector<OfflineSignIn> refusedSignIns() {
    std::vector<OfflineSignIn> cases;
    for (const std::span<const SignInButton> table :
         {std::span<const SignInButton>(kSignInButtons), std::span<const SignInButton>(kNewestSignInButtons)})
        for (const SignInButton& signIn : table)
            for (const Answer answer : {Answer::Refusal, Answer::RefusalWithoutWords})
                cases.push_back({&signIn, answer});
    return cases;
}

class SignInStatusRefused : public SignInOpenedOffline {};

// The sign-ins' status is refused by the service as the screen opens, in words that it does not mark final, as a busy
// service's: the screen tells the refusal in the service's words, and its Claim too, never that the day is not due;
// both buttons stay on the bar, whose clock reads the status again; and once the service answers, today's day is
// claimed in the same run.
TEST_P(SignInStatusRefused, TellsTheServicesWordsAndKeepsBothButtons) {
    const Answer answer = GetParam().answer;
    toTheMenu();
    play("expect " + std::string(signIn().button) + "\nexpect " + signIn().other);
    for (const char* path : kSignInPaths) support::answerWith(service(), path, answer);
    {
        const support::Told told(support::Told::Looking::EveryTick);
        play(openingSteps() + "\nwait 90\n" + signIn().claim + "\nwait 90");
        const std::string refused = support::refusalWordsOf(answer).value_or(LL("qingqiushibai"));
        EXPECT_GE(told.count(refused), 1)
            << "the service's words, told: " << fmt::format("{}", fmt::join(told.words(), " | "));
        EXPECT_FALSE(std::ranges::any_of(told.words(), [](const std::string& words) {
            return words.find("Not time to sign in") != std::string::npos;
        })) << "a day not due, which nothing said";
        leave();
    }
    play("wait 60");
    EXPECT_TRUE(holds(signIn().button) && holds(signIn().other)) << "both buttons, once the screen closed";
    const size_t readsBefore = statusReads();
    play("wait 1800");
    EXPECT_GT(statusReads(), readsBefore) << "the status, read again on the bar's clock";
    EXPECT_TRUE(holds(signIn().button) && holds(signIn().other)) << "both buttons, while the service refuses";

    for (const char* path : kSignInPaths) support::answerNormally(service(), path);
    const size_t readsRefused = statusReads();
    for (int second = 0; second < 60 && statusReads() == readsRefused; ++second) play("wait 60");
    play("wait 60");
    ASSERT_TRUE(holds(signIn().button) && holds(signIn().other)) << "both buttons, once the service answers";
    for (int notices = 0; notices < 5 && support::noticeWords(); ++notices) play("key back\nwait 20");
    const size_t claimed = daysClaimed();
    play(openingSteps() + "\n" + signIn().claim + "\nwait 90");
    EXPECT_EQ(daysClaimed(), claimed + 1) << "today's day, claimed in the same run";
    leave();
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Table, SignInStatusRefused, testing::ValuesIn(refusedSignIns()),
                         [](const auto& info) { return nameOf(info.param); });

/// A newcomer's sign-in, and the service's final word on its status as its screen opens.
struct FinalWord {
    const SignInButton* signIn;
    const char* words;
};

std::string nameOf(const FinalWord& c) {
    return std::string(c.signIn->screen) +
           (std::string_view(c.words) == "All days are claimed." ? "_AllClaimed" : "_NoneRuns");
}

void PrintTo(const FinalWord& c, std::ostream* out) {
    *out << nameOf(c);
}

std::vector<FinalWord> finalWords() {
    std::vector<FinalWord> cases;
    for (const SignInButton* signIn : {&kSignInButtons[0], &kSignInButtons[2], &kNewestSignInButtons[0]})
        for (const char* words : {"All days are claimed.", "No sign-in is running."}) cases.push_back({signIn, words});
    return cases;
}

class WelcomeOver : public Walk, public testing::WithParamInterface<FinalWord> {
protected:
    WelcomeOver() : Walk(screenNamed(GetParam().signIn->screen), false) {}
};

// The service's final word on the newcomer's status, that its days are all claimed or that none runs, arriving as the
// screen opens, is told in the service's words, and the Claim tells them too, never that a day is not due, where the
// screen stood silent and its Claim said that the day was not due yet; the Welcome leaves the bar once the screen
// closes, and the bar's other sign-in stays.
TEST_P(WelcomeOver, TheServicesFinalWordIsToldAndTakesTheButtonAway) {
    const SignInButton& signIn = *GetParam().signIn;
    const std::string words = GetParam().words;
    toTheMenu();
    play("expect " + std::string(signIn.button));
    service().setHandler("/sign/getNewBieStatus",
                         [words](service::Call&) { return service::Reply(service::declinedForGood(words)); });
    {
        const support::Told told(support::Told::Looking::EveryTick);
        play(openingSteps() + "\nwait 90\n" + signIn.claim + "\nwait 90");
        leave();
        EXPECT_GE(told.count(words), 1) << "the service's words, told: "
                                        << fmt::format("{}", fmt::join(told.words(), " | "));
        EXPECT_THAT(told.words(), testing::Not(testing::Contains(testing::HasSubstr("Not time to sign in"))));
    }
    play("wait 120");
    EXPECT_FALSE(holds(signIn.button)) << "the Welcome, which no longer runs for the player";
    EXPECT_TRUE(holds(signIn.other)) << "the other sign-in";
    support::answerNormally(service(), "/sign/getNewBieStatus");
}

INSTANTIATE_TEST_SUITE_P(Table, WelcomeOver, testing::ValuesIn(finalWords()),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
