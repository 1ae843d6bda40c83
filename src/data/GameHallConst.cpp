#include "data/GameHallConst.h"

#include "core/ChessFile.h"
#include "core/Settings.h"
#include "data/ConfigKeys.h"

void GameHallConst::initInstance() {
    if (gameHallConst) return;
    static GameHallConst instance;
    gameHallConst = &instance;
    gameHallConst->loadConfig();
}

void GameHallConst::loadConfig() {
    const Json::Value keys = config::parse(ChessDirectReadFile("/configure.txt"));
    if (keys.isNull()) return;

    config::apply(keys, "EnableGameHallMode", EnableGameHallMode);
    config::apply(keys, "PackageName", PackageName);
    config::apply(keys, "ThinkingDataAppId", ThinkingDataAppId);
    config::apply(keys, "EncryptResource", EncryptResource);
    config::apply(keys, "AllowOtherVerifyURL", AllowOtherVerifyURL);
    config::apply(keys, "TestServer", TestServer);
    config::apply(keys, "DefaultPackageName", DefaultPackageName);
    config::apply(keys, "DefaultPatchVersion", DefaultPatchVersion);
    identityVerifyUrl = settings::url(TestServer ? settings::kApiTestHost : settings::kApiHost, "/2019/bscheck");
}
