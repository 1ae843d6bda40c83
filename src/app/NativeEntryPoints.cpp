// What the application's Java side calls.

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
#include "platform/host/JavaNatives.h"
#include "ui/shop/ShoppingMallController_yv.h"
#include "update/AutoUpdateScene.h"

using engine::MainThread;
using host::java::fromJava;
using host::java::toJava;
namespace java = host::java;

namespace {

/// At once when Java calls on the game's own thread, as it should; from any other, in the next frame.
void onMainThread(std::function<void()> work) {
    // Without an application object there is no game thread to compare with, so the work is queued
    // then too.
    const ChessApplication* application = ChessApplication::getInstance();
    if (application && application->isMainThread())
        work();
    else
        MainThread::post(std::move(work));
}

// Both pointers are followed without a test, so this may run only once the Chess object and its
// StatConfig exist. Inside onMainThread that is asked when the work runs, not when Java calls.
StatConfig& services() {
    return *Chess::getInstance()->getStatConfig();
}

void reportPayment(java::Environment* env, StatConfig::PayType channel, java::Text result, java::Int code,
                   java::Text message) {
    // The texts are converted in the capture list, on the calling thread and before anything is
    // queued: JNI's local references and its environment pointer hold only for that thread and
    // call, while the work may run a frame later. c_str() then points into the lambda's own
    // copies.
    onMainThread([channel, code, result = fromJava(env, result), message = fromJava(env, message)] {
        services().onPayResult(channel, result.c_str(), code, message.c_str());
    });
}

// The handler is a member function pointer, so one helper serves all the channel's JSON messages.
// The QDSupport instance is fetched when the work runs; only the converted text and the pointer
// travel with it.
void tellChannel(java::Environment* env, void (QDSupport::*handler)(const std::string&), java::Text json) {
    onMainThread([handler, json = fromJava(env, json)] { (QDSupport::getInstance()->*handler)(json); });
}

}  // namespace

// The Java machine calls this when it loads the library and takes the returned number as the JNI
// version that the library asks for.
QV_JAVA_NATIVE java::Int JNI_OnLoad(java::Machine* machine, void*) {
    return java::load(machine, {kJavaGameClass, kJavaUtilsClass});
}

// Java binds a native method by its exported name, which is built from package, class and method.
// Renaming this function, or the Java method alone, breaks the binding, and the compiler does not
// notice.
QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativeAlipayResult(java::Environment* env, java::Class,
                                                                    java::Text result, java::Int code,
                                                                    java::Text message) {
    reportPayment(env, StatConfig::PayAlipay, result, code, message);
}

QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativewxpayResult(java::Environment* env, java::Class,
                                                                   java::Text result, java::Int code,
                                                                   java::Text message) {
    engine::log::debug("onPayResult CallBack 0000000");
    // Differs from the other payment entry only in the channel, by which onPayResult can tell the
    // two apart.
    reportPayment(env, StatConfig::PayWeChat, result, code, message);
}

QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativeWXHttpRequest(java::Environment* env, java::Class, java::Text a,
                                                                     java::Text b, java::Text c, java::Text d) {
    // The four texts are copied now, but lastWxPayArg3 and lastWxPayArg4 are not captured: they
    // are read when the work runs and have the values of that moment.
    onMainThread([a = fromJava(env, a), b = fromJava(env, b), c = fromJava(env, c), d = fromJava(env, d)] {
        services().startWXHttpRequest(a, b, c, d, lastWxPayArg3, lastWxPayArg4);
    });
}

QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativeGetWXAccessToken(java::Environment* env, java::Class,
                                                                        java::Text appId, java::Text secret,
                                                                        java::Text code) {
    onMainThread([appId = fromJava(env, appId), secret = fromJava(env, secret), code = fromJava(env, code)] {
        services().GetWXAccessToken(appId, secret, code);
    });
}

QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativeWXShareCB(java::Environment*, java::Class,
                                                                 java::Boolean success) {
    // A plain value needs no conversion, so the environment is not used and the flag is simply
    // captured.
    onMainThread([success] { services().sendWXShareResult(success); });
}

QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativeSetPlatformLoginInfo(java::Environment* env, java::Class,
                                                                            java::Text json) {
    tellChannel(env, &QDSupport::setLoginInfo, json);
}

QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativeSDKPayResult(java::Environment* env, java::Class,
                                                                    java::Text json) {
    tellChannel(env, &QDSupport::SDKPayResult, json);
}

QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativeJavaCallCppBridge(java::Environment* env, java::Class,
                                                                         java::Text json) {
    tellChannel(env, &QDSupport::javaCallCppBridge, json);
}

// Answered on the calling thread and not through onMainThread, because Java waits for the value
// and queued work could not return one. What getIntValue reads is therefore read on whatever
// thread Java calls from.
QV_JAVA_NATIVE java::Int Java_com_vesko_qvgame_QVGame_nativeGetIntValue(java::Environment* env, java::Class,
                                                                        java::Text key) {
    return QDSupport::getInstance()->getIntValue(fromJava(env, key));
}

QV_JAVA_NATIVE java::Text Java_com_vesko_qvgame_QVGame_nativeGetStrValue(java::Environment* env, java::Class,
                                                                         java::Text key) {
    // The same direct answer as for the integers; the text is turned into a Java string with the
    // caller's own environment.
    return toJava(env, QDSupport::getInstance()->getStrValue(fromJava(env, key)));
}

/// The crash reporter may ask before the game has launched.
QV_JAVA_NATIVE java::Text Java_com_vesko_qvgame_QVGame_nativeGetBuglyStrValue(java::Environment* env, java::Class,
                                                                              java::Text key) {
    const std::string name = fromJava(env, key);
    // Each source is tested before use, and StatConfig is asked for directly, since services()
    // would need a Chess object. An unknown key, or a known one whose source does not exist yet,
    // falls through to the empty text, so Java gets a string and not null.
    if (name == "PackageName" && funConst) return toJava(env, funConst->PackageName);
    if (name == "Qvid" && StatConfig::getInstance()) return toJava(env, StatConfig::getInstance()->getAccountName());
    return toJava(env, "");
}

QV_JAVA_NATIVE java::Text Java_com_vesko_qvgame_QVGame_nativeGetClientToken(java::Environment* env, java::Class) {
    // Also answered at once on the calling thread; without player data the text is empty.
    return toJava(env, GetClientToken());
}

QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativeGetHeaderImgCB(java::Environment* env, java::Class,
                                                                      java::ByteArray picture) {
    onMainThread([picture = fromJava(env, picture)] {
        // The callback is looked up when the picture is delivered, and a picture that nobody waits
        // for is dropped. Calling a local copy lets the callback replace or clear
        // headerImageCallback while it runs.
        if (const auto callback = headerImageCallback) callback(picture);
    });
}

QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativeOnIncentiveADEvent(java::Environment*, java::Class,
                                                                          java::Int event) {
    // Posted even when Java calls on the game's own thread, so the shop handles the event in a
    // later step and not inside Java's call.
    MainThread::post([event] { ShoppingMallController_yv::getInstance()->onIncentiveADEvent(event); });
}

QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativeOnPermissionGranted(java::Environment*, java::Class) {
    MainThread::post([] {
        // The scene is looked up when the work runs, as it may have changed since the call. The
        // cast gives null for any other scene, and for none at all, and the permission then needs
        // no answer here.
        auto* scene = dynamic_cast<AutoUpdateScene*>(engine::Director::getInstance()->getRunningScene());
        if (scene) scene->onPermissionGranted();
    });
}

// Accepted and ignored, whatever their arguments.
QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativeUpdateClientLogin(java::Environment*, java::Class) {}
// The empty body has to stay exported: when Java calls a native method that has no implementation,
// it throws UnsatisfiedLinkError.
QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativeWXOrQQLoginFailed(java::Environment*, java::Class) {}
QV_JAVA_NATIVE void Java_com_vesko_qvgame_QVGame_nativeOnHttpReqQQLogin(java::Environment*, java::Class) {}
