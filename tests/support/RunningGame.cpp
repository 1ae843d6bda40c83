/*
 * Runs a whole game inside the test process by building the desktop and a scripted player, then
 * advancing the runtime tick by tick. `SetUp` leads through `launch` to `start`, and the helpers
 * below need the objects that `start` makes. A player's state lives in two places that have to
 * agree: the rows of the local service, reached through `withStore`, and the game's globals
 * `qvData`, `history` and `HttpManager`. The waiting loops count ticks, not seconds, and give up
 * at a limit.
 */
#include "support/RunningGame.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "data/ChessData.h"
#include "graphics/controls/Message.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/engine/Director.h"
#include "scenes/RedeScreen.h"
#include "scenes/RichLabelController.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/ModulePackages.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "ui/account/notices/LoginNoticeView.h"
#include "ui/account/title/TitleActions.h"

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers no library is unloaded. The leak checker walks every thread's table of thread-local storage at
// exit, and a library that the graphics or sound driver unloaded during shutdown leaves stale entries there on which
// the checker's own tracer crashes, after the test has passed.
extern "C" int dlclose(void*) {
    // Zero is the success value of dlclose, so a caller carries on as if the library had gone.
    return 0;
}
#endif

namespace support {
namespace {

// Counted in ticks: after 1200 steps without the main scene, `launch` throws.
constexpr int kLongestLaunch = 20 * 60;
// The ticks that `tapAt` lets pass after a tap, so that its caller finds the press already
// reported.
constexpr int kButtonDelay = 8;

}  // namespace

RunningGame::RunningGame(Setup chosen) : setup(std::move(chosen)) {
    // Thrown here, the test fails with this message and neither its set-up nor its tear-down runs.
    if (!ChessApplication::getInstance()) return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string suite = test ? test->test_suite_name() : "Suite";
    throw std::logic_error(
        fmt::format("a game starts once in a process, and this one has started one already: run "
                    "the tests of {0} one to a process, as CTest does (ctest --preset dev -R "
                    "'^{0}\\.'), or one alone (--gtest_filter={0}.Name)",
                    suite));
}

void RunningGame::SetUp() {
    if (setup.launch) launch();
}

// The order matters here. The desktop comes first because `runtime()` reaches through it, and the
// player is built on that runtime. A test that wants the service down needs it stopped after the
// desktop has made it and before `desktop_->start()` runs the game's start-up.
void RunningGame::start() {
    desktop::Options options;
    options.resources = setup.resources.empty() ? contentDir(setup.variant).string() : setup.resources;
    options.data = data.path().string();
    options.seed = setup.seed;
    options.width = setup.width;
    options.height = setup.height;
    options.headless = true;
    options.noService = setup.noService;
    // Most of the hall's tests never check the module; those that do have the service pack it first.
    options.packModules = false;
    desktop_ = std::make_unique<desktop::Desktop>(options);
    if (setup.serviceDown && desktop_->service()) desktop_->service()->stop();
    player_ = std::make_unique<play::Player>(runtime());
    if (!desktop_->start()) throw std::runtime_error("the game did not start");
    step();
}

// Carries on from a `start()` that the test made itself, or makes one. It then steps until the
// director runs the application's own scene, and throws instead of looping for ever if that scene
// stays away.
void RunningGame::launch() {
    if (!desktop_) start();
    const engine::Scene* mainScene = ChessApplication::getInstance()->getSceneBySelf();
    for (int tick = 0; engine::Director::getInstance()->getRunningScene() != mainScene; ++tick) {
        if (tick == kLongestLaunch) throw std::runtime_error("the main scene did not come");
        step();
    }
    // The replies to the start-up requests and the login.
    step(8);
}

// The links go into the data folder's "service" directory before the service is asked for its
// packages, so that it finds them there and need not build those again.
void RunningGame::makeModulePackages() {
    linkModulePackages(setup.resources.empty() ? contentDir(setup.variant) : std::filesystem::path(setup.resources),
                       data.path() / "service");
    service().makeModulePackages();
}

// Gives the path even when no frame could be captured or written; the failure is then recorded in
// the test by `shotPicture`.
std::string RunningGame::shot(const std::string& name) {
    const std::string file = ownPath(name + ".png");
    shotPicture(name);
    return file;
}

// Steps once before capturing, so the picture shows what the test has just changed, and the game
// is one tick further on afterwards. Without a frame the test is marked as failed but goes on,
// with an empty image.
engine::Image RunningGame::shotPicture(const std::string& name) {
    const std::string file = ownPath(name + ".png");
    step();
    std::optional<engine::Image> frame = runtime().capture();
    if (!frame) {
        ADD_FAILURE() << "no frame for " << file;
        return {};
    }
    EXPECT_TRUE(frame->savePng(file)) << file;
    // The image sits inside the optional, so a plain return of `*frame` would copy it; the move
    // hands over its pixels.
    return std::move(*frame);
}

// The title, the notice and the open screens go first, with a step to let that take effect, and
// `InitHistory` then begins the playthrough with nothing left on top of it. What a test sets in
// `history` has to come after this call.
void RunningGame::startNewGame() {
    ChessApplication::getInstance()->showLoginLayer(false);
    title::closeAll();
    if (LoginNoticeView* board = LoginNoticeView::current()) board->close();
    chess().removeAllScreen();
    step();
    history->InitHistory();
    step();
}

// Answers whatever holds the story up, once per tick: a choice box gets the choice message, and a
// shown talk gets a press. The assertion leaves this function alone, so after 20000 ticks the test
// is marked as failed and its caller still runs on.
void RunningGame::reachTheStoryMenu() {
    startNewGame();
    chess().open<RedeScreen>();
    for (int ticks = 0; RedeScreen::find()->state != RedeScreen::State::Free; ++ticks, step()) {
        ASSERT_LT(ticks, 20000);
        if (RedeScreen::find()->choiceBox) chess().OnMsg(CreateMessage(RedeScreen::kChoiceMade, nullptr));
        if (RichLabelController::getInstance()->isShow()) RichLabelController::getInstance()->press();
    }
    step(5);
}

// Replaces the whole row of `token`, so whatever the service held under it before is lost. The row
// is in place before the game takes the token, and a request sent with it finds the account.
void RunningGame::logIn(const std::string& token, const nlohmann::json& account) {
    service().withStore([&](service::Store& store) { service::RowsForTests(store).accounts()[token] = account; });
    // As a login leaves them: the saves of the running game go on under it.
    qvData->playerToken = qvData->loadedSaveToken = token;
    HttpManager::getInstance()->setToken(token);
}

// Each comparison adds 1 or 0. An account without a "visitorDevice" is compared as a null value
// and adds nothing.
size_t RunningGame::accountsOfTheDevice() {
    size_t bound = 0;
    service().withStore([&bound](service::Store& store) {
        for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items())
            bound += account.value("visitorDevice", service::Json()) == online::deviceId();
    });
    return bound;
}

// Begins with `startNewGame`, since its `InitHistory` would otherwise undo the fields set below.
// Unlike `logIn`, it sets one key of the account's row and leaves the others as they are.
void RunningGame::startCloudStory(const std::string& token, const StorySave& save) {
    startNewGame();
    service().withStore(
        [&](service::Store& store) { service::RowsForTests(store).accounts()[token]["cloudSlots"] = true; });
    qvData->playerToken = qvData->loadedSaveToken = token;
    HttpManager::getInstance()->setToken(token);
    history->has_written_token_to_saves = true;
    history->game_state = GameState::Story;
    history->scene_name = save.scene;
    history->event_name = "Dawn";
    history->army.add(0);
    history->actor(0)->SetActorLv(save.level);
    history->SetMoney(save.money);
}

// Half a unit is added to aim at the middle of the unit and not at its corner: (10, 20) becomes
// (10.5, 20.5). The point then passes from the layer's buffer to the world, and from there to the
// frame that the player taps.
engine::Vec2 RunningGame::pixelAt(int x, int y) const {
    const engine::Vec2 middleOfUnit(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    const ChessLayer* layer = ChessApplication::getInstance()->getChessLayer();
    return engine::Director::getInstance()->worldToFrame(layer->bufferToWorld(middleOfUnit));
}

void RunningGame::tapAt(int x, int y) {
    player().tap(pixelAt(x, y));
    step(kButtonDelay);
}

}  // namespace support
