// What the application's Java side calls.

#include <jni.h>

#include <functional>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/JavaBridge.h"
#include "app/PlatformShims.h"
#include "data/FunctionConst.h"
#include "net/StatConfig.h"
#include "pay/QDSupport.h"
#include "platform/engine/Director.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/MainThread.h"
#include "platform/host/JavaHost.h"
#include "ui/shop/ShoppingMallController_yv.h"
#include "update/AutoUpdateScene.h"

using engine::MainThread;
using host::fromJava;
using host::toJava;

namespace {

/// At once when Java calls on the game's own thread, as it should; from any other, in the next frame.
void onMainThread(std::function<void()> work) {
    const ChessApplication* application = ChessApplication::getInstance();
    if (application && application->isMainThread())
        work();
    else
        MainThread::post(std::move(work));
}

StatConfig& services() {
    return *Chess::getInstance()->getStatConfig();
}

void reportPayment(JNIEnv* env, StatConfig::PayType channel, jstring result, jint code, jstring message) {
    onMainThread([channel, code, result = fromJava(env, result), message = fromJava(env, message)] {
        services().onPayResult(channel, result.c_str(), code, message.c_str());
    });
}

void tellChannel(JNIEnv* env, void (QDSupport::*handler)(const std::string&), jstring json) {
    onMainThread([handler, json = fromJava(env, json)] { (QDSupport::getInstance()->*handler)(json); });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* machine, void*) {
    host::Host::install(
        std::make_unique<host::JavaHost>(machine, std::initializer_list{kJavaGameClass, kJavaUtilsClass}));
    return host::JavaHost::kJniVersion;
}

JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativeAlipayResult(JNIEnv* env, jclass, jstring result, jint code,
                                                               jstring message) {
    reportPayment(env, StatConfig::PayAlipay, result, code, message);
}

JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativewxpayResult(JNIEnv* env, jclass, jstring result, jint code,
                                                              jstring message) {
    engine::log::debug("onPayResult CallBack 0000000");
    reportPayment(env, StatConfig::PayWeChat, result, code, message);
}

JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativeWXHttpRequest(JNIEnv* env, jclass, jstring a, jstring b, jstring c,
                                                                jstring d) {
    onMainThread([a = fromJava(env, a), b = fromJava(env, b), c = fromJava(env, c), d = fromJava(env, d)] {
        services().startWXHttpRequest(a, b, c, d, lastWxPayArg3, lastWxPayArg4);
    });
}

JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativeGetWXAccessToken(JNIEnv* env, jclass, jstring appId, jstring secret,
                                                                   jstring code) {
    onMainThread([appId = fromJava(env, appId), secret = fromJava(env, secret), code = fromJava(env, code)] {
        services().GetWXAccessToken(appId, secret, code);
    });
}

JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativeWXShareCB(JNIEnv*, jclass, jboolean success) {
    onMainThread([success] { services().sendWXShareResult(success); });
}

JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativeSetPlatformLoginInfo(JNIEnv* env, jclass, jstring json) {
    tellChannel(env, &QDSupport::setLoginInfo, json);
}

JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativeSDKPayResult(JNIEnv* env, jclass, jstring json) {
    tellChannel(env, &QDSupport::SDKPayResult, json);
}

JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativeJavaCallCppBridge(JNIEnv* env, jclass, jstring json) {
    tellChannel(env, &QDSupport::javaCallCppBridge, json);
}

JNIEXPORT jint Java_com_vesko_qvgame_QVGame_nativeGetIntValue(JNIEnv* env, jclass, jstring key) {
    return QDSupport::getInstance()->getIntValue(fromJava(env, key));
}

JNIEXPORT jstring Java_com_vesko_qvgame_QVGame_nativeGetStrValue(JNIEnv* env, jclass, jstring key) {
    return toJava(env, QDSupport::getInstance()->getStrValue(fromJava(env, key)));
}

/// The crash reporter may ask before the game has launched.
JNIEXPORT jstring Java_com_vesko_qvgame_QVGame_nativeGetBuglyStrValue(JNIEnv* env, jclass, jstring key) {
    const std::string name = fromJava(env, key);
    if (name == "PackageName" && funConst) return toJava(env, funConst->PackageName);
    if (name == "Qvid" && StatConfig::getInstance()) return toJava(env, StatConfig::getInstance()->getAccountName());
    return toJava(env, "");
}

JNIEXPORT jstring Java_com_vesko_qvgame_QVGame_nativeGetClientToken(JNIEnv* env, jclass) {
    return toJava(env, GetClientToken());
}

JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativeGetHeaderImgCB(JNIEnv* env, jclass, jbyteArray picture) {
    onMainThread([picture = fromJava(env, picture)] {
        if (const auto callback = headerImageCallback) callback(picture);
    });
}

JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativeOnIncentiveADEvent(JNIEnv*, jclass, jint event) {
    MainThread::post([event] { ShoppingMallController_yv::getInstance()->onIncentiveADEvent(event); });
}

JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativeOnPermissionGranted(JNIEnv*, jclass) {
    MainThread::post([] {
        auto* scene = dynamic_cast<AutoUpdateScene*>(engine::Director::getInstance()->getRunningScene());
        if (scene) scene->onPermissionGranted();
    });
}

// Accepted and ignored, whatever their arguments.
JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativeUpdateClientLogin(JNIEnv*, jclass) {}
JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativeWXOrQQLoginFailed(JNIEnv*, jclass) {}
JNIEXPORT void Java_com_vesko_qvgame_QVGame_nativeOnHttpReqQQLogin(JNIEnv*, jclass) {}

}  // extern "C"
