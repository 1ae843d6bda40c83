#pragma once

#include <array>
#include <optional>
#include <string>

#include "data/Endpoint.h"

/// The build of a game module: its feature switches, identifiers and service addresses. A capitalised member bears the
/// name of its key in "/function.txt".
class FunctionConst {
public:
    /// Creates `funConst` and loads it, unless it exists.
    static void initInstance();

    FunctionConst();

    /// Ends the process with status 1 when the file is missing or malformed.
    void loadConfig();
    /// Applies the two addresses that "/ServiceUrl.txt" may replace.
    void loadServiceUrl();

    /// The channel named in payments, account requests and analytics.
    std::string getChannelId() const;

    /// The complete address of a service.
    const std::string& url(Endpoint endpoint) const { return serviceUrls[static_cast<int>(endpoint)]; }

    /// By this module's switch or, in game-hall mode, the hall's.
    bool usesTestServer() const;

    std::array<std::string, kEndpointSlots> serviceUrls;
    std::string buildId;      ///< The content of "/buildid.txt"; empty without it.
    std::string channelId;    ///< The device's channel name.
    std::string mmChannelId;  ///< The device's SMS payment channel.

    std::string GameName;
    std::string GameVersion;
    std::string GamePath;     ///< The module's folder; also names its saves and replays.
    std::string OldGamePath;  ///< The same of the predecessor game.
    std::string PackageName;  ///< "gamePackage" of requests and analytics.
    std::string UserSource;   ///< Sent with logins.

    bool EncryptResource = false;  ///< Files go through the encrypted container.
    bool TestServer = false;
    bool AllowOtherVerifyURL = false;   ///< The cloud service is reached through its other hosts.
    bool OpenTransactionOrder = false;  ///< Purchases first ask the server for an order.
    bool LoginLayerVisible = false;     ///< The account is checked, and the login shown, at launch.
    bool OldLoginLayer = false;
    bool OldTitleScreen = false;           ///< The hand-drawn title in place of the two newer ones.
    bool ShowFrame = false;                ///< Frame statistics.
    bool OpenSorVik = false;               ///< An extra button on the old help screen.
    int OpenSkeletalAnimation = 0;         ///< The animated logo at start-up.
    bool AssetSave = false;                ///< A damaged save falls back on the packaged one of its name.
    bool AUTO_DELETE_FRIEND_ANEMY = true;  ///< Saves drop allies and enemies that no list refers to.
    bool LOAD_REMOTE_SAVE_FILE = false;    ///< Saves are read by the remote-save reader.

    std::optional<std::string> ThinkingDataAppId;  ///< Analytics start with it once it is given, even empty.
    bool EnableTalkingData = false;                ///< The second analytics service.
    std::string TalkingDataAppId;

    bool EnableMM = false;  ///< Payment by SMS.
    int SMSType = 3;

    // Carried by the file, read by nothing.
    std::string MMID, MMKEY, WXAPPID, WXSecret, QQAPPID, LeancloudAppId, LeancloudKey;
    bool ShowStartVideo = false, BgLayerVisible = false, OpenThirdLogin = false;

private:
    void setAddresses(bool testServer);
};

inline FunctionConst* funConst = nullptr;
