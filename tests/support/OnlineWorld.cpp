#include "support/OnlineWorld.h"

#include "data/FunctionConst.h"
#include "net/HttpManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/MainThread.h"
#include "service/GameSecrets.h"

namespace support {

OnlineWorld::OnlineWorld(std::string_view variant, int64_t startTime)
    : SampleWorld(variant),
      service({writable.path() / "service", contentDir(variant), service::gameSecrets(), engine::Clock::nowSeconds}) {
    engine::Clock::drive(startTime);
    EXPECT_TRUE(service.start());
    service.withStore([](service::Store& store) { store.accounts()[kToken] = service::Json::object(); });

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

OnlineWorld::~OnlineWorld() {
    engine::MainThread::shutDown();
}

}  // namespace support
