#pragma once

#include "platform/engine/scene/Layer.h"

/// Lists, downloads and starts the scenario modules.
class GameHallLayer : public engine::Layer {
public:
    /// "isDownload" of the module last processed; -1 before. Static, as it is asked after the hall has closed.
    static int getAppType();

    /// Null unless the hall is on the screen.
    static GameHallLayer* showing();
    /// Opens the real-name verification.
    void showIdentity();
    static GameHallLayer* create();
    void afterLogin();
    static void getUserExtraInfo();
    static void idVerifyBtnShow();
};
