#pragma once

#include <vector>

#include "graphics/QVImage.h"

/// Pictures shown in turn. Its owner steps it once a tick and draws the current one.
class DFrameAnimation {
public:
    void addImage(ImagePtr image) { addImageWithDuration(std::move(image), defaultDuration); }
    void addImageWithDuration(ImagePtr image, float seconds) { frames.push_back({std::move(image), seconds}); }
    void setDefaultFrameDuration(float seconds) { defaultDuration = seconds; }

    /// Null once it is done.
    const QVImage* getCurrentImage() const { return isDone() ? nullptr : frames[current].image.get(); }
    void updateFrame();
    bool isDone() const { return current >= frames.size(); }

    void start();
    void stop() { enabled = false; }
    void reset();
    bool isEnabled() const { return enabled; }
    void setEnabled(bool on) { enabled = on; }
    bool isLoop() const { return loop; }
    void setLoop(bool on) { loop = on; }

private:
    struct DAnimationItem {
        ImagePtr image;
        float duration;
    };

    std::vector<DAnimationItem> frames;
    size_t current = 0;
    float frameTime = 0;
    float defaultDuration = 0.1f;
    bool enabled = false;
    bool loop = false;
};

enum class QVAnimationType { MagicCall = 0 };

/// Plays the 45 pictures of a magic, numbered from 100, over the whole window, with its sound.
void playFullScreenAnimationWithType(QVAnimationType type, int number);
