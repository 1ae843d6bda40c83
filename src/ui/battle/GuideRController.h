#pragma once

/// Plays the tutorial guides.
class GuideRController {
public:
    static GuideRController* getInstance();

    bool isShow() const;
};
