#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/input/Events.h"
#include "platform/engine/scene/Node.h"
#include "platform/widgets/Event.h"
#include "platform/widgets/parts/Picture.h"

namespace engine {
class TouchListener;
}

namespace widgets {

class Scroller;
using engine::TouchPhase;

/// The base of everything in a layout or a package: a node with a backing picture, touches and handlers.
class Widget : public engine::Node {
public:
    using ClickCallback = std::function<void(Widget*)>;
    using TouchCallback = std::function<void(Widget*, TouchPhase)>;

    /// How far a finger may stray while a guide shows.
    static constexpr float kGuideSlack = 4;
    /// How long it may stay down.
    static constexpr int kGuideTapMillis = 1000;

    Widget();
    static Widget* create() { return engine::create<Widget>(); }

    /// A deep copy of a layout's widget with its names, tags, colours and handlers.
    template <class T = Widget>
    T* clone() const {
        return dynamic_cast<T*>(cloneTree());
    }

    // Children. The layout's `find` and `require` search at any depth.

    /// A direct child, or a member of a group. Null when there is none of that name and kind.
    template <class T = Widget>
    T* getChild(std::string_view name) const {
        return dynamic_cast<T*>(childNamed(name));
    }
    /// These count widgets only, not captions or sprites.
    std::vector<Widget*> getWidgets() const;
    int numChildren() const { return static_cast<int>(getWidgets().size()); }
    template <class T = Widget>
    T* getChildAt(int index) const {
        return dynamic_cast<T*>(widgetAt(index));
    }
    /// -1 for a stranger.
    int getChildIndex(const engine::Node* child) const;
    void setChildIndex(Widget* child, int index);
    void addChildAt(Widget* child, int index);

    // Size and place. A widget follows its picture or text until it is given a size.

    void setContentSize(engine::Size size) override;
    void setSize(float width, float height) { setContentSize({width, height}); }
    void setWidth(float width) { setSize(width, getHeight()); }
    void setHeight(float height) { setSize(getWidth(), height); }
    float getWidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }
    /// True lets the size follow the content again.
    void ignoreContentAdaptWithSize(bool followContent);
    /// Counted from the top left. As an anchor, it is also the point that the position names.
    void setPivot(float x, float y, bool asAnchor = false);
    /// Package objects count y downwards from the parent's top, and their clicks bubble.
    void setPackaged(bool packaged);
    bool isPackaged() const { return packaged_; }
    /// Moves the top left corner of the scaled box there, counted from the parent's top left.
    void placeTopLeft(engine::Vec2 corner);
    engine::Size getScaledSize() const;
    engine::Transform getNodeToParentTransform() const override;

    // Looks

    /// An empty name shows nothing.
    void setPicture(const std::string& name) { setPicture(Picture(name)); }
    void setPicture(Picture picture);
    const Picture& getPicture() const { return look_.picture; }
    /// The width of the picture's border that does not stretch.
    void setSlice(float border) { look_.slice = border; }
    float getSlice() const { return look_.slice; }
    /// Fits the picture into the size without distorting it.
    void setKeepsAspect(bool keeps) { look_.keepsAspect = keeps; }
    bool keepsAspect() const { return look_.keepsAspect; }
    void setFlippedX(bool flipped) { look_.flippedX = flipped; }
    void setFlippedY(bool flipped) { look_.flippedY = flipped; }
    void setFill(engine::Color4B fill) { look_.fill = fill; }
    engine::Color4B getFill() const { return look_.fill; }
    /// A mask: its colour and its touches reach over the whole screen, whatever its own box and wherever its view
    /// stands, so that nothing beneath it shows bright or answers in the bands of a screen of another shape.
    void setCoversScreen(bool covers) { look_.coversScreen = covers; }
    bool coversScreen() const { return look_.coversScreen; }
    /// Greys the children too. It does not stop touches.
    void setGrayed(bool grayed) { look_.grayed = grayed; }
    bool isGrayed() const { return look_.grayed; }
    bool isGrayedInTree() const;
    /// Not bright is the disabled look.
    void setBright(bool bright) { look_.bright = bright; }
    bool isBright() const { return look_.bright; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isHighlighted() const { return highlighted_; }
    /// 0 to 1.
    void setAlpha(float alpha);
    float getAlpha() const;
    void setVisible(bool visible) override;
    /// Hidden by a controller's page, whatever `setVisible` says.
    void setOffPage(bool offPage);

    // Touches

    /// Whether this widget itself takes touches.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    /// False shuts touches out of the children too.
    void setTouchable(bool touchable) { input_.touchable = touchable; }
    bool isTouchable() const { return input_.touchable; }
    /// Touchable and bright together.
    void setEnabled(bool enabled) { input_.touchable = look_.bright = enabled; }
    bool isEnabled() const { return input_.touchable; }
    void setSwallowTouches(bool swallow) { input_.swallows = swallow; }
    /// One of each; a new one replaces the old. Neither enables touches.
    void addClickEventListener(ClickCallback callback) { input_.onClick = std::move(callback); }
    /// Hears the wheel, in notches, that nothing within this widget scrolled by, as a paged list turns its pages;
    /// true takes it. It does not enable touches.
    void setWheelHandler(std::function<bool(engine::Vec2)> handler) { input_.onWheel = std::move(handler); }
    void addTouchEventListener(TouchCallback callback) { input_.onTouch = std::move(callback); }
    engine::Vec2 getTouchBeganPosition() const { return touch_.startLocation; }
    engine::Vec2 getTouchMovePosition() const { return touch_.location; }
    engine::Vec2 getTouchEndPosition() const { return touch_.location; }

    /// Replaces the handler of that type under the same tag. A click or touch handler enables touches.
    void addListener(EventType type, Handler handler, Tag tag = {});
    void removeListener(EventType type, Tag tag);
    void removeListeners(Tag tag);
    void addClickListener(Handler handler, Tag tag = {}) { addListener(EventType::Click, std::move(handler), tag); }
    void removeClickListener(Tag tag) { removeListener(EventType::Click, tag); }
    /// Runs this widget's handlers.
    void emit(Event& event);
    void emit(EventType type, int index = -1);
    /// Does what a tap does.
    void click();

    void setData(int64_t data) { data_ = data; }
    int64_t getData() const { return data_; }
    void setCustomText(std::string text) { customText_ = std::move(text); }
    const std::string& getCustomText() const { return customText_; }

    /// The text of a text or an input, the title of a button or a component; nothing on other widgets.
    virtual void setText(const std::string& /*text*/) {}
    virtual std::string getText() const { return {}; }
    /// The picture of an image or a loader, the icon of a button or a component.
    virtual void setIcon(const std::string& name) { setPicture(name); }
    /// Null unless the widget scrolls.
    virtual Scroller* getScrollPane() { return nullptr; }

    void onExit() override;
    void visit(engine::Renderer& renderer, const engine::Transform& parentToWorld) override;
    void draw(engine::Renderer& renderer, const engine::Transform& toWorld) override;
    /// With this widget's tint and greyness.
    engine::Paint paint() const;
    /// A child that belongs to the widget's own make-up: it survives `removeAllChildren` and is not cloned.
    void addPart(engine::Node* part);

protected:
    /// A new widget of the same class with the state that the class adds.
    virtual Widget* duplicate() const { return create(); }
    virtual engine::Size naturalSize() const { return look_.picture ? look_.picture.size() : getContentSize(); }
    void followContent();
    bool isSized() const { return sized_; }

    virtual void onFinger(TouchPhase /*phase*/, const engine::Touch& /*touch*/) {}
    /// Before the handlers.
    virtual void onClicked() {}
    /// The click was on `child` or below it.
    virtual void onChildClicked(Widget* /*child*/) {}
    /// A slider keeps its drag from the list around it.
    virtual bool keepsDrag() const { return false; }
    virtual bool isGroup() const { return false; }
    /// False lets every touch through, whatever handlers there are.
    virtual bool isSolid() const { return true; }
    /// While a guide shows, the widgets of layouts ignore moves and take only a short, still tap.
    virtual bool heedsGuide() const { return !packaged_ && isGuideShown(); }
    bool isGuideShown() const;
    void onChildRemoved(engine::Node* child) override;

private:
    struct Look {
        Picture picture;
        engine::Color4B fill;
        float slice = 0;
        bool keepsAspect = false, flippedX = false, flippedY = false, grayed = false, bright = true;
        bool coversScreen = false;
    };
    struct Listener {
        EventType type;
        Tag tag;
        Handler handler;
    };
    struct Input {
        ClickCallback onClick;
        TouchCallback onTouch;
        std::function<bool(engine::Vec2)> onWheel;
        std::vector<Listener> listeners;
        bool touchable = true, swallows = true;
    };

    Widget* cloneTree() const;
    engine::Node* childNamed(std::string_view name) const;
    Widget* widgetAt(int index) const;
    Widget* parentWidget() const { return dynamic_cast<Widget*>(getParent()); }
    /// The visible area, as the node that draws with that transform sees it.
    static engine::Rect screenInNodeSpace(const engine::Transform& toWorld);
    bool isPart(const engine::Node* node) const;

    bool reaches(engine::Vec2 worldPoint) const;
    bool beginTouch(const engine::Touch& touch);
    void moveTouch(const engine::Touch& touch);
    bool turnWheel(const engine::MouseEvent& wheel);
    void endTouch(const engine::Touch& touch, bool lifted);
    void dropTouch();
    void report(TouchPhase phase);
    void bubble(EventType type);
    std::vector<engine::Ref<Widget>> lineage();

    Look look_;
    Input input_;
    int64_t data_ = 0;
    std::string customText_;
    std::vector<engine::Node*> parts_;
    bool sized_ = false, packaged_ = false, shown_ = true, offPage_ = false, highlighted_ = false;

    engine::Ref<engine::TouchListener> listener_;
    engine::Touch touch_;
    int64_t pressedAtMillis_ = 0;
    bool pressed_ = false, dragged_ = false;
};

}  // namespace widgets
