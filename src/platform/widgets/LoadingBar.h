#pragma once

#include "platform/engine/actions/Easing.h"
#include "platform/widgets/Widget.h"

namespace widgets {

/// A bar that fills from the left over the widget's own picture. A child named "title" shows "value/max".
class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };
    enum class Title { ValueAndMax, Percent, Value, None };

    LoadingBar() { setAnchorPoint(engine::anchor::kCenter); }
    static LoadingBar* create(const std::string& bar = {}, float percent = 0);

    void loadTexture(const std::string& bar);
    /// The side that it fills from.
    void setDirection(Direction direction) { bar_.direction = direction; }
    void setTitleKind(Title kind);

    /// Cut to 0 to 100.
    void setPercent(float percent);
    float getPercent() const;
    void setValue(double value);
    double getValue() const { return bar_.value; }
    void setMin(double least);
    double getMin() const { return bar_.least; }
    void setMax(double most);
    double getMax() const { return bar_.most; }
    /// Replaces a tween that is still running.
    void tweenValue(double value, float seconds, std::function<void()> onComplete = {},
                    engine::Ease ease = engine::Ease::Linear);
    void stopTween();

    void draw(engine::Renderer& renderer, const engine::Transform& toWorld) override;

protected:
    Widget* duplicate() const override { return copyBarTo(create()); }
    LoadingBar* copyBarTo(LoadingBar* copy) const;
    engine::Size naturalSize() const override { return bar_.picture ? bar_.picture.size() : Widget::naturalSize(); }
    void drawBar(engine::Renderer& renderer, const engine::Transform& toWorld, const engine::Rect& area) const;

private:
    struct Bar {
        Picture picture;
        double value = 0, least = 0, most = 100;
        Direction direction = Direction::Left;
        Title title = Title::ValueAndMax;
    };

    void refreshTitle();

    Bar bar_;
};

/// A bar with a grip. Dragging sets whole numbers and emits Changed; `setValue` is silent.
class Slider : public LoadingBar {
public:
    Slider() { setTouchEnabled(true); }
    static Slider* create() { return engine::create<Slider>(); }

    void loadGrip(const std::string& name) { grip_ = Picture(name); }
    void draw(engine::Renderer& renderer, const engine::Transform& toWorld) override;

protected:
    Widget* duplicate() const override;
    void onFinger(TouchPhase phase, const engine::Touch& touch) override;
    bool keepsDrag() const override { return true; }

private:
    engine::Rect rail() const;

    Picture grip_;
};

}  // namespace widgets
