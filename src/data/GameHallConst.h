#pragma once

#include <string>

/// The installation's configuration: one game, or a hall that starts several modules. A capitalised member bears the
/// name of its key in "/configure.txt".
class GameHallConst {
public:
    /// Creates `gameHallConst` and loads it, unless it exists.
    static void initInstance();

    /// Without a readable file the application runs in normal mode.
    void loadConfig();

    bool EnableGameHallMode = false;
    bool AllowOtherVerifyURL = false;  ///< Decides until a module's own switch exists.
    bool TestServer = false;
    bool EncryptResource = false;  ///< Either this or the module's switch turns encryption on.
    std::string PackageName;       ///< Sent with the hall's own requests.
    std::string ThinkingDataAppId;
    std::string DefaultPackageName;
    int DefaultPatchVersion = -1;

    std::string identityVerifyUrl;  ///< The hall's real-name check ("bscheck", bscheckUrl).

    // The module being started.
    std::string moduleName;      ///< Its folder.
    bool moduleInGames = false;  ///< It has a folder under "games/" and is being brought up to date.
    bool moduleUpdated = false;  ///< The hot update has passed once and added the patch paths (patchPathsAdded).
    bool moduleStarted = false;  ///< Some module has been started in this run.
};

inline GameHallConst* gameHallConst = nullptr;
