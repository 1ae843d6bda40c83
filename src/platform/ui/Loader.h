#pragma once

#include "platform/ui/Object.h"

namespace engine {
class Skeleton;
}

namespace ui {

class Component;

/// Shows a picture, a component or a skeleton, fitted into its size. Sprites can be added to it as children.
class Loader : public Object {
public:
    Loader();
    static Loader* create() { return engine::create<Loader>(); }

    /// A file, a frame or a "ui://package/item" address; empty shows nothing.
    void setURL(const std::string& url);
    const std::string& getURL() const { return url_; }
    void setIcon(const std::string& url) override { setURL(url); }
    /// Null unless that is what it shows.
    Component* getComponent() const;
    engine::Skeleton* getSkeleton() const;
    /// The movement of the skeleton, now or once there is one.
    void setAnimationName(const std::string& name);
    void setPlaying(bool playing);

protected:
    void onContentSizeChanged() override { fitContent(); }

private:
    void fitContent();
    void animate();

    std::string url_, animation_;
    engine::Ref<engine::Node> content_;
    bool playing_ = true;
};

/// Pictures shown one after the other, for ever.
class MovieClip : public Object {
public:
    void setFrames(std::vector<widgets::Picture> frames, float framesPerSecond);
    void setPlaying(bool playing) { playing_ = playing; }
    bool isPlaying() const { return playing_; }
    void setFrame(int frame);
    int getFrame() const { return frame_; }
    /// Degrees a second that the picture turns.
    void setSpin(float spin) { spin_ = spin; }

    void draw(engine::Renderer& renderer, const engine::Transform& toWorld) override;

private:
    std::vector<widgets::Picture> frames_;
    float secondsPerFrame_ = 0, elapsed_ = 0, spin_ = 0;
    int frame_ = 0;
    bool playing_ = true;
};

}  // namespace ui
