#include "support/OnlineWorld.h"

#include "data/FunctionConst.h"
#include "net/HttpManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/MainThread.h"
#include "service/GameSecrets.h"
#include "service/SlowAnswers.h"
#include "support/RowsForTests.h"

namespace support {
namespace {

/// Every service that a test starts tells the client of the test's process the calls that it holds on purpose, so
/// that a headless run counts its wait for them on the game's clock.
[[maybe_unused]] const bool kHoldsTold = (service::Service::tellHolds(engine::HttpClient::peerHolds), true);
/// And the answers that it gives late, which a headless run has sent once its tick waits for nothing else.
[[maybe_unused]] const bool kSlowAnswersTold = (service::tellSlowAnswers(engine::HttpClient::peerAnswersLate), true);

}  // namespace

OnlineWorld::OnlineWorld(std::string_view variant, int64_t startTime)
    : SampleWorld(variant),
      service({writable.path() / "service", contentDir(variant), service::gameSecrets(), engine::Clock::nowSeconds}) {
    engine::Clock::drive(startTime);
    EXPECT_TRUE(service.start());
    service.withStore(
        [](service::Store& store) { service::RowsForTests(store).accounts()[kToken] = service::Json::object(); });

    // The endpoint table was filled before the service had its port.
    settings::setDefaultHost(service.address());
    *funConst = FunctionConst();
    funConst->loadConfig();
    HttpManager::getInstance()->setServerAddress(service.address());
    HttpManager::getInstance()->setToken(kToken);
    qvData->playerToken = kToken;

    engine::Director::getInstance()->runWithScene(engine::create<engine::Scene>());
    runtime.step();
}

void OnlineWorld::settle() {
    // Past the longest time-out of a request.
    constexpr int kMostTicks = 2 * 60 * engine::Clock::kTicksPerSecond;
    runtime.step(4);
    if (!engine::MainThread::holdsWorkOff()) return;
    for (int tick = 0; tick < kMostTicks && engine::MainThread::holdsWorkOff(); ++tick) runtime.step();
    runtime.step(4);
}

OnlineWorld::~OnlineWorld() {
    engine::MainThread::shutDown();
}

}  // namespace support
