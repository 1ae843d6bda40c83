/*
 * Shows what an address names: a picture is drawn by the widget itself, while a skeleton or a
 * component becomes the child content_, centred and scaled to fit. The animation name and the
 * playing state are stored apart from the content, so they may be set before or after the address.
 * MovieClip steps through its frames as it is drawn.
 */
#include "platform/ui/Loader.h"

#include <algorithm>

#include "platform/engine/Director.h"
#include "platform/engine/effects/Skeleton.h"
#include "platform/ui/Package.h"
#include "platform/ui/PackageBuilder.h"

namespace ui {

Loader::Loader() {
    setPackaged(true);
    setKeepsAspect(true);
}

void Loader::setURL(const std::string& url) {
    if (url == url_) return;
    url_ = url;
    removeChild(content_);
    content_.reset();
    // The Item dies at the end of this line, but the package registry still holds the element. A
    // plain file or an unknown address gives null and counts as a picture.
    const widgets::Element* item = findItem(url).element;
    const bool isPicture = !item || item->tag == "picture";
    setPicture(isPicture ? url : "");
    if (isPicture) return;

    if (item->tag == "skeleton")
        content_ = engine::Skeleton::create(item->text("src"));
    else
        content_ = createObjectFromURL(url);
    addChild(content_);
    fitContent();
    animate();
}

Component* Loader::getComponent() const {
    return dynamic_cast<Component*>(content_.get());
}

engine::Skeleton* Loader::getSkeleton() const {
    return dynamic_cast<engine::Skeleton*>(content_.get());
}

void Loader::setAnimationName(const std::string& name) {
    animation_ = name;
    animate();
}

void Loader::setPlaying(bool playing) {
    playing_ = playing;
    animate();
}

void Loader::animate() {
    engine::Skeleton* skeleton = getSkeleton();
    if (!skeleton) return;
    if (!playing_)
        skeleton->stop();
    else if (!skeleton->play(animation_))
        skeleton->play(0);
}

void Loader::fitContent() {
    if (!content_) return;
    content_->setPosition(getContentSize().center());
    const engine::Size size = content_->getContentSize();
    // The smaller ratio keeps all of the content inside: 100 by 50 in a loader of 200 by 200 gets
    // min(2, 4) = 2.
    if (!size.isEmpty() && !getContentSize().isEmpty())
        content_->setScale(std::min(getWidth() / size.width, getHeight() / size.height));
}

void MovieClip::setFrames(std::vector<widgets::Picture> frames, float framesPerSecond) {
    frames_ = std::move(frames);
    secondsPerFrame_ = framesPerSecond > 0 ? 1 / framesPerSecond : 0;
    setFrame(0);
}

void MovieClip::setFrame(int frame) {
    if (frames_.empty()) return;
    // Of 4 frames, 5 wraps round to 1, and -3 becomes 0.
    frame_ = std::max(frame, 0) % static_cast<int>(frames_.size());
    setPicture(frames_[static_cast<size_t>(frame_)]);
}

void MovieClip::draw(engine::Renderer& renderer, const engine::Transform& toWorld) {
    Object::draw(renderer, toWorld);
    if (!playing_) return;
    constexpr float kFullTurn = 360;
    setRotation(std::fmod(getRotation() + spin_ * engine::Director::kTickSeconds, kFullTurn));
    elapsed_ += engine::Director::kTickSeconds;
    if (elapsed_ < secondsPerFrame_) return;
    // The remainder is kept, so the rate holds on average.
    elapsed_ -= secondsPerFrame_;
    setFrame(frame_ + 1);
}

}  // namespace ui
