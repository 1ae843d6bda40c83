#pragma once

/// The new player's tutorial overlay.
class GuideController {
public:
    static GuideController* getInstance();
    bool isShow() const;
};
