// Plays the engine's part of an Android application for QVGame.java: starts the game and ticks it.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/Chess.h"
#include "app/Entry.h"
#include "app/JavaBridge.h"
#include "app/ScreenResponse.h"
#include "net/StatConfig.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/system/FileUtils.h"

namespace {

// Empty until launch fills it and again after quit, so ticks are valid only between the two.
std::optional<engine::Runtime> runtime;

}  // namespace

extern "C" {

// JNI finds these functions by their exact names, which must match the Java class and its native
// methods. RESOURCES has to be set in the environment, and both folders are set before the runtime
// is built.
void Java_com_vesko_qvgame_QVGame_launch() {
    engine::FileUtils::setResourceRoot(std::getenv("RESOURCES"));
    engine::FileUtils::setWritablePath((std::filesystem::current_path() / "data").string());
    runtime.emplace();
    runtime->start(MyMainAndroid());
    runtime->step(200);
    // The thread that calls launch is remembered as the main one, and each payment response is
    // compared with it on arrival.
    Chess::getInstance()->getStatConfig()->observer = [main = std::this_thread::get_id()](ScreenResponse& response) {
        if (!response.isTypePay()) return;
        qvPlatformCall("paid " + response.tag + (std::this_thread::get_id() == main ? " on main" : " elsewhere"));
    };
}

/// What Java answers goes back to it as a platform command.
void Java_com_vesko_qvgame_QVGame_callOut() {
    qvPlatformCall(statGetDeviceParams(StatDeviceParamType::VersionName) +
                   statGetDeviceParams(StatDeviceParamType::MmChannelId));
    // U+1F3EE needs a surrogate pair in Java, so this checks text beyond three-byte UTF-8.
    qvPlatformCall(getApplicationMetaStr("将\U0001F3EE"));
    // The two results are added, so Java receives one number.
    qvPlatformCall(std::to_string(payStartAlipay("a", "b", "c", "d", "e") + payStartwxpay("f", "g", "h", "i", "j")));
    initThinkingData("id", "server");
    openBrowserURL("file:///etc/passwd");
    openBrowserURL("https://example.com");
    sendWXShareRequest("a", "b", "c", "d", 1);
    getHeaderImg([](std::string_view picture) { qvPlatformCall("picture " + std::string(picture)); });
    qvPlatformCall(std::to_string(isKWELInstalled()) + std::to_string(isDORNInstalled()));
}

void Java_com_vesko_qvgame_QVGame_tick() {
    runtime->step(4);
}

void Java_com_vesko_qvgame_QVGame_quit() {
    runtime.reset();
}

}  // extern "C"
