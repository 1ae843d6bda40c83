#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Color.h"
#include "platform/engine/base/Geometry.h"
#include "platform/engine/base/Ref.h"

namespace engine {

class Action;
class EventListener;
class Renderer;
class Scene;
class ShaderProgram;
class Timeline;

/// An element of the scene tree. Make one with `create<T>(...)`; its parent owns it.
/// Outside the running scene a node runs no actions, timers or listeners and keeps them for its return.
/// A removed node stays valid until the end of the frame, so a handler may remove its own node.
class Node : public RefCounted {
public:
    static constexpr int kNoTag = -1;

    Node();
    ~Node() override;
    static Node* create() { return engine::create<Node>(); }
    virtual bool init() { return true; }

    // The tree

    /// Null is logged and ignored. A child that has a parent moves over.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child, int zOrder, std::string name);
    void removeChild(Node* child);
    void removeChildByTag(int tag) { removeChild(getChildByTag(tag)); }
    void removeChildByName(std::string_view name) { removeChild(getChildByName(name)); }
    void removeAllChildren();
    void removeFromParent();
    /// With `cleanup`, also stops the actions and timers of the whole subtree.
    void removeFromParentAndCleanup(bool cleanup = true);

    Node* getParent() const { return parent_; }
    Scene* getScene();
    /// In drawing order: by z-order, then by arrival. Copy it before a loop that adds or removes.
    const std::vector<Node*>& getChildren() const;
    int getChildrenCount() const { return static_cast<int>(children_.size()); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    template <class T>
    T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    /// The first node of that name anywhere below; direct children come before theirs.
    Node* findDescendant(std::string_view name) const;

    /// Children below zero are drawn behind their parent.
    void setLocalZOrder(int zOrder);
    int getLocalZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // Placement

    virtual void setPosition(Vec2 position) { position_ = position; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 anchorPoint) { anchor_ = anchorPoint; }
    Vec2 getAnchorPoint() const { return anchor_; }
    /// When set, the position names the bottom left corner; the node still turns and scales about its anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(Size size);
    virtual Size getContentSize() const { return size_; }
    void setScale(float scale) { scale_ = {scale, scale}; }
    void setScale(float x, float y) { scale_ = {x, y}; }
    void setScaleX(float x) { scale_.x = x; }
    void setScaleY(float y) { scale_.y = y; }
    float getScale() const { return scale_.x; }
    float getScaleX() const { return scale_.x; }
    float getScaleY() const { return scale_.y; }
    /// Degrees, clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    /// Moves all the children without changing their positions: how a view scrolls.
    void setChildOffset(Vec2 offset) { childOffset_ = offset; }
    Vec2 getChildOffset() const { return childOffset_; }

    virtual Transform getNodeToParentTransform() const;
    Transform getNodeToWorldTransform() const;
    /// Node space has its origin at the bottom left corner of the content.
    Vec2 convertToWorldSpace(Vec2 point) const { return getNodeToWorldTransform().apply(point); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const { return getNodeToWorldTransform().inverse().apply(worldPoint); }
    /// The content's box in the parent's space.
    Rect getBoundingBox() const { return getNodeToParentTransform().apply(Rect({}, getContentSize())); }
    bool containsWorldPoint(Vec2 worldPoint) const;
    /// True when an ancestor that clips its children hides that point.
    bool isClippedAt(Vec2 worldPoint) const;
    /// Where a finger would press this node, in world space.
    virtual Vec2 getTouchableCenter() const { return convertToWorldSpace(getContentSize().center()); }

    // Looks

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    /// Visible together with all its ancestors.
    bool isVisibleInTree() const;
    /// 0 to 255.
    void setOpacity(int opacity);
    int getOpacity() const { return tint_.a; }
    void setColor(Color3B rgb) { tint_ = Color4B(rgb, tint_.a); }
    Color3B getColor() const { return tint_.rgb(); }
    /// Whether the direct children take on this node's opacity or colour. Both are off at first.
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    /// Colour and opacity after cascading.
    Color4B getDisplayedColor() const;
    int getDisplayedOpacity() const { return getDisplayedColor().a; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    /// Draws this node's own content, not its children's. Null is the ordinary program.
    virtual void setShaderProgram(ShaderProgram* program);
    ShaderProgram* getShaderProgram() const { return program_; }
    /// Cuts the node and its children to its content rectangle (as an upright box on the screen).
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    bool clipsToBounds() const { return clipsToBounds_; }

    // Life in the running scene. Overrides call the base.

    virtual void onEnter();
    virtual void onExit();
    void setOnEnterCallback(std::function<void()> callback);
    void setOnExitCallback(std::function<void()> callback);
    bool isRunning() const { return running_; }

    // Actions (actions/Actions.h), timers and listeners (input/EventListener.h)

    void runAction(const Action& action, int tag = kNoTag);
    void stopAllActions();
    /// Stops every action that runs under the tag.
    void stopActionByTag(int tag);
    bool hasAction(int tag) const;
    int getNumberOfRunningActions() const;

    /// Called every tick after `scheduleUpdate`.
    virtual void update(float /*dt*/) {}
    void scheduleUpdate() { wantsUpdate_ = true; }
    void unscheduleUpdate() { wantsUpdate_ = false; }
    /// The callback gets the seconds since its last call; interval 0 is every tick. A key in use is replaced.
    void schedule(std::function<void(float)> callback, float interval, std::string key);
    void scheduleOnce(std::function<void(float)> callback, float delay, std::string key);
    void unschedule(std::string_view key);
    void unscheduleAllCallbacks();
    bool isScheduled(std::string_view key) const;
    /// Holds this node's own actions, timers and listeners.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isActive() const { return running_ && !paused_; }
    /// Stops the actions and timers of the whole subtree.
    void cleanup();

    /// The node owns the listener. Nodes drawn later hear an event first, visible or not.
    void addEventListener(EventListener* listener);
    void removeEventListener(EventListener* listener);
    void removeAllEventListeners();
    const std::vector<Ref<EventListener>>& getEventListeners() const { return listeners_; }

    // Painting: once in every tick, with or without a window

    virtual void visit(Renderer& renderer, const Transform& parentToWorld);
    virtual void draw(Renderer& /*renderer*/, const Transform& /*toWorld*/) {}

protected:
    virtual void onContentSizeChanged() {}
    virtual void onChildAdded(Node* /*child*/) {}
    virtual void onChildRemoved(Node* /*child*/) {}

private:
    friend class Scheduler;
    struct Callbacks;

    Timeline& timeline();
    Callbacks& callbacks();

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;  // each holds a reference
    mutable bool childrenSorted_ = true;
    uint64_t arrival_ = 0;
    int zOrder_ = 0;
    int tag_ = kNoTag;
    std::string name_;
    void* userData_ = nullptr;

    Vec2 position_;
    Vec2 childOffset_;
    Vec2 anchor_;
    Vec2 scale_{1, 1};
    Size size_;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;

    Color4B tint_ = color::kWhite;
    BlendMode blend_ = BlendMode::Normal;
    Ref<ShaderProgram> program_;
    bool visible_ = true;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool clipsToBounds_ = false;

    bool running_ = false;
    bool paused_ = false;
    bool wantsUpdate_ = false;
    std::unique_ptr<Timeline> timeline_;
    std::unique_ptr<Callbacks> callbacks_;
    std::vector<Ref<EventListener>> listeners_;
};

}  // namespace engine
