/*
 * Turns plain C++ functions into calls by method name and signature on the current host. Nearly
 * all go through call, which makes an empty answer out of a missing method, so callers need no
 * error path. A few questions are answered here without the host. Values that a later call back
 * needs are stored before the call goes out.
 */
#include "app/JavaBridge.h"

#include <initializer_list>

#include "app/Chess.h"
#include "net/StatConfig.h"
#include "platform/engine/Director.h"
#include "platform/engine/system/Log.h"
#include "platform/host/Host.h"

using host::Host;
using host::Method;

namespace {

// Five strings in and an int out, in JNI notation. The arguments passed to call have to match such
// a signature in number, order and type.
constexpr const char* kPaySignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)I";

constexpr Method kStartAlipay{kJavaGameClass, "startAlipay", kPaySignature};
constexpr Method kStartWxPay{kJavaGameClass, "startwxpay", kPaySignature};
constexpr Method kGetDeviceParams{kJavaGameClass, "getDeviceParams", "(I)Ljava/lang/String;"};
constexpr Method kInitThinkingData{kJavaGameClass, "initThinkingData", "(Ljava/lang/String;Ljava/lang/String;)V"};
constexpr Method kOpenBrowser{kJavaGameClass, "openBrowserURL", "(Ljava/lang/String;)I"};
constexpr Method kCanOpenUrl{kJavaGameClass, "canOpenURL", "(Ljava/lang/String;)Z"};
constexpr Method kShare{kJavaGameClass, "sendWXShareRequest",
                        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"};
constexpr Method kGetHeaderImage{kJavaGameClass, "GetHeaderImg", "()V"};
constexpr Method kGetMetadata{kJavaUtilsClass, "getApplicationMetaStr", "(Ljava/lang/String;)Ljava/lang/String;"};
constexpr Method kPlatformCall{kJavaUtilsClass, "qvPlatformCall", "(Ljava/lang/String;)V"};

// The message in ifMissing is logged only when the host gives no answer; without one, a missing
// method passes silently.
host::Answer call(const Method& method, std::initializer_list<host::Argument> arguments,
                  const char* ifMissing = nullptr) {
    const auto answer = Host::current().call(method, {arguments.begin(), arguments.size()});
    if (!answer && ifMissing) engine::log::info("{}", ifMissing);
    return answer.value_or(host::Answer{});
}

// The question is the Java method's name and also the text logged. The has test serves the log
// alone: the call is made either way, and a missing method counts as not installed.
bool isInstalled(const char* question) {
    const Method method{kJavaGameClass, question, "()Z"};
    engine::log::debug("{} {}", question, Host::current().has(method) ? "found!" : "not found!");
    return call(method, {}).number != 0;
}

}  // namespace

// Platform and LogoScreen are answered here. Any other type goes to Java as its number,
// VersionName as 3 for instance, so the enum's values must not be renumbered.
std::string statGetDeviceParams(StatDeviceParamType type) {
    if (type == StatDeviceParamType::Platform) return "android";
    if (type == StatDeviceParamType::LogoScreen) return "";
    return call(kGetDeviceParams, {static_cast<int>(type)}).text;
}

std::string getApplicationMetaStr(const std::string& name) {
    return call(kGetMetadata, {name}, "jni:getApplicationMetaStr not found!!!").text;
}

int payStartAlipay(const std::string& account, const std::string& product, const std::string& detail,
                   const std::string& order, const std::string& price) {
    return call(kStartAlipay, {account, product, detail, order, price}, "jni:startYeepay not found").number;
}

int payStartwxpay(const std::string& account, const std::string& product, const std::string& detail,
                  const std::string& order, const std::string& price) {
    // Stored before the call, so that a call back finds this payment's values. The next payment
    // overwrites them.
    lastWxPayArg3 = detail;
    lastWxPayArg4 = order;
    return call(kStartWxPay, {account, product, detail, order, price}, "jni:startwxpay not found").number;
}

// The JSON names its action in "name", as ChessLayer does with "startSDKQuitGame".
void qvPlatformCall(const std::string& command) {
    call(kPlatformCall, {command}, "jni:qvPlatformCall not found");
}

void initThinkingData(const std::string& appId, const std::string& serverUrl) {
    engine::log::debug("otherfunction initThinkingData appID={}, serverURL= {}", appId, serverUrl);
    call(kInitThinkingData, {appId, serverUrl});
}

bool canOpenURL(const std::string& url) {
    return call(kCanOpenUrl, {url}).number != 0;
}

void openBrowserURL(const std::string& url) {
    // Checked here so that an address of another kind never reaches the host; it is only logged.
    if (host::isWebAddress(url))
        call(kOpenBrowser, {url});
    else
        engine::log::warn("not a web address: {}", url);
}

void sendWXShareRequest(const std::string& title, const std::string& description, const std::string& imageUrl,
                        const std::string& linkUrl, int scene) {
    call(kShare, {title, description, imageUrl, linkUrl, scene});
}

void getHeaderImg(std::function<void(std::string_view)> callback) {
    // Without the method the callback is dropped unused, and one stored earlier stays as it was.
    if (!Host::current().has(kGetHeaderImage)) return;
    // There is room for one callback: a second request replaces the first one's. It is stored
    // before the call so that an immediate answer finds it.
    headerImageCallback = std::move(callback);
    call(kGetHeaderImage, {});
}

bool isKWELInstalled() {
    return isInstalled("isKWELInstalled");
}

bool isDORNInstalled() {
    return isInstalled("isDORNInstalled");
}

// Makes no call to Java; the exit is handed to StatConfig.
void gameExit() {
    Chess::getInstance()->getStatConfig()->onKySdkExitResult();
}

// Goes by the layout frame's size, not by the device's model. A width of 800 is enough by itself;
// below that the frame must be more than twice as wide as high, so 780 by 360 passes and 720 by
// 360 does not.
bool isiPhoneX() {
    const engine::Size frame = engine::Director::getInstance()->getLayoutFrameSize();
    return frame.width >= 800 || frame.width / frame.height > 2;
}

// Writes the pair to the debug log and keeps nothing.
void tdSetGlobalKV(const std::string& key, const std::string& value) {
    engine::log::debug("tdSetGlobalKV {}={}", key, value);
}
