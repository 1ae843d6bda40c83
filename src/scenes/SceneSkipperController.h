#pragma once

/// The button that skips a story scene.
class SceneSkipperController {
public:
    static SceneSkipperController* getInstance();

    bool getSkipping() const;
    void skipEnd();
};
