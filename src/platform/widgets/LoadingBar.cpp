/*
 * Draws a bar whose filled part follows a value between two limits, and a slider that lets a
 * finger set that value. The value is stored as given; getPercent cuts it to the 0 to 100 that
 * drawing uses. Setters that change what the title shows end in refreshTitle, and a tween calls
 * setValue at each step, so the title keeps up.
 */
#include "platform/widgets/LoadingBar.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/actions/Actions.h"

namespace widgets {

using namespace engine;

namespace {

constexpr int kTweenTag = 0x7ba5;
constexpr float kFull = 100;
constexpr float kRailHeight = 8;

}  // namespace

LoadingBar* LoadingBar::create(const std::string& bar, float percent) {
    auto* widget = engine::create<LoadingBar>();
    widget->loadTexture(bar);
    widget->setPercent(percent);
    return widget;
}

LoadingBar* LoadingBar::copyBarTo(LoadingBar* copy) const {
    copy->bar_ = bar_;
    return copy;
}

void LoadingBar::loadTexture(const std::string& bar) {
    bar_.picture = Picture(bar);
    followContent();
}

void LoadingBar::setTitleKind(Title kind) {
    bar_.title = kind;
    refreshTitle();
}

void LoadingBar::setPercent(float percent) {
    // With limits of 20 and 70, 50 percent gives 20 + 50 * 50 / 100 = 45. The test for above zero
    // also turns NaN into 0.
    setValue(bar_.least + (bar_.most - bar_.least) * (percent > 0 ? std::min(percent, kFull) : 0) / kFull);
}

float LoadingBar::getPercent() const {
    const double percent = (bar_.value - bar_.least) * kFull / (bar_.most - bar_.least);
    // Equal or reversed limits give 0, whatever the division above came to.
    return bar_.most > bar_.least && percent > 0 ? static_cast<float>(std::min<double>(percent, kFull)) : 0;
}

void LoadingBar::setValue(double value) {
    bar_.value = value;
    refreshTitle();
}

void LoadingBar::setMin(double least) {
    bar_.least = least;
    refreshTitle();
}

void LoadingBar::setMax(double most) {
    bar_.most = most;
    refreshTitle();
}

void LoadingBar::tweenValue(double value, float seconds, std::function<void()> onComplete, Ease ease) {
    stopTween();
    const auto step = [this, from = bar_.value, value](float t) { setValue(from + (value - from) * t); };
    const auto finish = [this, value, onComplete = std::move(onComplete)] {
        // Sets the exact target before the callback runs, as rounding in the last step may miss
        // it.
        setValue(value);
        if (onComplete) onComplete();
    };
    runAction(act::sequence({act::ease(ease, act::tween(seconds, 0, 1, step)), act::call(finish)}), kTweenTag);
}

void LoadingBar::stopTween() {
    stopActionByTag(kTweenTag);
}

void LoadingBar::refreshTitle() {
    Widget* title = getChild("title");
    if (!title || bar_.title == Title::None) return;
    const double value = std::floor(bar_.value);
    // Rounded down, so 99.9 percent shows as 99% and the bar is not called full early.
    title->setText(bar_.title == Title::Percent ? fmt::format("{:.0f}%", std::floor(getPercent()))
                   : bar_.title == Title::Value ? fmt::format("{:.0f}", value)
                                                : fmt::format("{:.0f}/{:.0f}", value, bar_.most));
}

void LoadingBar::drawBar(Renderer& renderer, const Transform& toWorld, const Rect& area) const {
    Rect filled = area;
    filled.size.width *= getPercent() / kFull;
    if (filled.size.isEmpty()) return;
    if (bar_.direction == Direction::Right) filled.origin.x = area.maxX() - filled.size.width;
    // The picture is laid out over the whole area and cut by the scissor, so it is uncovered, not
    // squeezed: at 25 percent of a width of 200, only 50 units show.
    renderer.pushScissor(toWorld.apply(filled));
    bar_.picture.draw(renderer, paint(), toWorld, area, getSlice());
    renderer.popScissor();
}

void LoadingBar::draw(Renderer& renderer, const Transform& toWorld) {
    Widget::draw(renderer, toWorld);
    drawBar(renderer, toWorld, Rect({}, getContentSize()));
}

Widget* Slider::duplicate() const {
    Slider* copy = create();
    copy->grip_ = grip_;
    return copyBarTo(copy);
}

Rect Slider::rail() const {
    // Half a grip is left free at both ends, so the grip stays within the widget's width: 200 with
    // a grip of 40 gives a rail from 20 to 180.
    const float end = grip_.size().width / 2;
    return {end, (getHeight() - kRailHeight) / 2, getWidth() - 2 * end, kRailHeight};
}

void Slider::onFinger(TouchPhase phase, const Touch& touch) {
    if (phase == TouchPhase::Cancelled || rail().size.isEmpty() || getMax() < getMin()) return;
    const float share =
        std::clamp((convertToNodeSpace(touch.location).x - rail().minX()) / rail().size.width, 0.f, 1.f);
    // With limits of 0 and 10, a share of 0.34 gives 3.4 and is set as 3; moves that round to the
    // current value emit nothing.
    const double value = std::round(getMin() + (getMax() - getMin()) * share);
    if (value == getValue()) return;
    setValue(value);
    emit(EventType::Changed);
}

void Slider::draw(Renderer& renderer, const Transform& toWorld) {
    const Rect area = rail();
    getPicture().draw(renderer, paint(), toWorld, area);
    drawBar(renderer, toWorld, area);
    const Vec2 middle(area.minX() + area.size.width * getPercent() / kFull, area.center().y);
    grip_.draw(renderer, paint(), toWorld, {middle - grip_.size().center(), grip_.size()});
}

}  // namespace widgets
