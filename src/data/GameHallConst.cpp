/*
 * Sets up the hall's configuration once per run: the first call creates the shared object, fills
 * it from the installation's file and gives the texture cache a hook that decrypts pictures. Later
 * calls return at once, so the file is not read again.
 */
#include "data/GameHallConst.h"

#include "core/ChessFile.h"
#include "core/SecretFile.h"
#include "core/Settings.h"
#include "data/ConfigKeys.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/TextureCache.h"

namespace {

/// Sprites show the same picture files as the frame buffer, so they have to open the container too.
/// Downloaded pictures stay plain even when the resources are encrypted.
std::string openedPicture(std::string file) {
    if (!ChessFile::resourcesAreEncrypted()) return file;
    // A picture that does not decrypt is passed on as it came, which lets plain downloads through;
    // `file` is moved from only in that case.
    return SecretFile().decryptData(file).value_or(std::move(file));
}

}  // namespace

void GameHallConst::initInstance() {
    if (gameHallConst) return;
    GameHallConst& instance = engine::immortal<GameHallConst>();
    gameHallConst = &instance;
    gameHallConst->loadConfig();
    engine::TextureCache::getInstance()->setFileUnwrapper(openedPicture);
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
    // Has to follow the TestServer key, which picks the host.
    identityVerifyUrl = settings::url(TestServer ? settings::kApiTestHost : settings::kApiHost, "/2019/bscheck");
}
