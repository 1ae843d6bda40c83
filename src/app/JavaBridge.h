#pragma once

#include <functional>
#include <string>
#include <string_view>

// Calls into the application's Java side, or into the desktop host that stands in for it. A missing method answers
// 0, false or an empty text. Main thread only.

inline constexpr const char* kJavaPackage = "com.vesko.qvgame";
inline constexpr const char* kJavaGameClass = "com/vesko/qvgame/QVGame";
inline constexpr const char* kJavaUtilsClass = "com/vesko/qvgame/QVUtils";

enum class StatDeviceParamType {
    DeviceInfo = 0,  ///< query pairs for the account-id request
    Platform = 1,
    PackageName = 2,
    VersionName = 3,
    MmChannelId = 4,
    LogoScreen = 7,  ///< always empty
    ChannelName = 9,
    UserSource = 11,
};

std::string statGetDeviceParams(StatDeviceParamType type);
/// A value of the manifest's metadata.
std::string getApplicationMetaStr(const std::string& name);

int payStartAlipay(const std::string& account, const std::string& product, const std::string& detail,
                   const std::string& order, const std::string& price);
int payStartwxpay(const std::string& account, const std::string& product, const std::string& detail,
                  const std::string& order, const std::string& price);
/// A JSON command for the channel's SDK.
void qvPlatformCall(const std::string& command);

void initThinkingData(const std::string& appId, const std::string& serverUrl);
/// Anything but an http or https address is refused.
void openBrowserURL(const std::string& url);
/// Whether some application on the device handles the address.
bool canOpenURL(const std::string& url);
void sendWXShareRequest(const std::string& title, const std::string& description, const std::string& imageUrl,
                        const std::string& linkUrl, int scene);
/// Lets the player pick a picture, and hands over its bytes.
void getHeaderImg(std::function<void(std::string_view picture)> callback);

/// Whether the sibling applications are on the device.
bool isKWELInstalled();
bool isDORNInstalled();

void gameExit();
bool isiPhoneX();
inline std::string getUUID() {
    return "abc";
}
inline void payResultLog(const std::string& /*text*/) {}
inline void setUniqueID(const std::string& /*id*/) {}
void tdSetGlobalKV(const std::string& key, const std::string& value);

/// Kept for the calls that come back from Java.
inline std::string lastWxPayArg3;
inline std::string lastWxPayArg4;
inline std::function<void(std::string_view)> headerImageCallback;
