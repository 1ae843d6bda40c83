/*
 * Keeps the scene tree: ownership of children, drawing order, transforms, entry into and exit from
 * the running scene, and painting. addChild and removeChild carry the running state into a subtree
 * through onEnter and onExit, which also tell the Scheduler. Handlers may change the tree while it
 * is being walked, so the loops that can run them go over a copy of the child list. The timeline
 * and the callbacks are made on first use.
 */
#include "platform/engine/scene/Node.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "platform/engine/actions/Scheduler.h"
#include "platform/engine/actions/Timeline.h"
#include "platform/engine/input/EventListener.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/system/Log.h"

namespace engine {
namespace {

// Shared by all nodes. The rising numbers break ties between equal z-orders, so the sort needs no
// stability of its own.
uint64_t arrivals = 0;

/// Runs a copy, since a callback may replace itself.
void notify(std::function<void()> callback) {
    if (callback) callback();
}

}  // namespace

struct Node::Callbacks {
    std::function<void()> onEnter;
    std::function<void()> onExit;
};

Node::Node() = default;

Node::~Node() {
    // Destruction does not go through onExit, so the scheduler is told here.
    if (running_) Scheduler::getInstance()->nodeExited(this);
    removeAllEventListeners();
    // The list is emptied and each parent_ cleared before the first release, because a release may
    // destroy a child, and nothing should then lead back to this half-destroyed node.
    const auto children = std::exchange(children_, {});
    for (Node* child : children) child->parent_ = nullptr;
    for (Node* child : children) child->release();
}

void Node::addChild(Node* child) {
    if (!child) return log::warn("A missing node was not added to '{}'", name_);
    // Starts at this node itself, so adding a node to itself or to its own descendant is refused.
    // A cycle would make the recursive walks endless.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child) return log::error("Node '{}' cannot be put inside itself", child->name_);
    }
    // Taken before the old parent gives up its reference. This one belongs to children_.
    child->retain();
    if (child->parent_) child->parent_->removeChild(child);
    child->parent_ = this;
    child->arrival_ = ++arrivals;
    // Equal z-orders stay sorted, as the newcomer has the highest arrival number: after 0 and 5,
    // another 5 keeps the flag while a 3 clears it.
    if (!children_.empty() && children_.back()->zOrder_ > child->zOrder_) childrenSorted_ = false;
    children_.push_back(child);
    onChildAdded(child);
    // onChildAdded may already have moved the child or let it enter, so both are tested again.
    if (running_ && child->parent_ == this && !child->running_) child->onEnter();
}

void Node::addChild(Node* child, int zOrder) {
    // Set before the child is added, so that the order check and the entry handlers see the final
    // value. The overloads for tag and name do the same.
    if (child) child->setLocalZOrder(zOrder);
    addChild(child);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (child) child->setTag(tag);
    addChild(child, zOrder);
}

void Node::addChild(Node* child, int zOrder, std::string name) {
    if (child) child->setName(std::move(name));
    addChild(child, zOrder);
}

void Node::removeChild(Node* child) {
    // A child that is already leaving is off the list, which makes a removal from its own onExit harmless.
    if (std::erase(children_, child) == 0) return;
    // Must come before the release, which may give up the last reference; the child is still used
    // below and perhaps by the caller.
    child->keepUntilFrameEnd();
    child->release();
    if (child->running_) child->onExit();
    // onExit may have added the child here again. It then belongs to this node, and its parent
    // must stay.
    if (std::ranges::find(children_, child) != children_.end()) return;
    if (child->parent_ == this) child->parent_ = nullptr;
    onChildRemoved(child);
}

void Node::removeAllChildren() {
    // Exit handlers may remove siblings too; removeChild ignores those that are already off the
    // list.
    for (Node* child : std::vector(children_)) removeChild(child);
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeFromParentAndCleanup(bool withCleanup) {
    removeFromParent();
    if (withCleanup) cleanup();
}

Scene* Node::getScene() {
    return parent_ ? parent_->getScene() : dynamic_cast<Scene*>(this);
}

const std::vector<Node*>& Node::getChildren() const {
    if (!childrenSorted_) {
        // Sorting waits until the order is asked for, so many changes cost one sort.
        std::ranges::sort(children_, {}, [](const Node* child) { return std::pair(child->zOrder_, child->arrival_); });
        childrenSorted_ = true;
    }
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Node* Node::findDescendant(std::string_view name) const {
    if (Node* child = getChildByName(name)) return child;
    for (Node* child : children_) {
        if (Node* found = child->findDescendant(name)) return found;
    }
    return nullptr;
}

void Node::setLocalZOrder(int zOrder) {
    if (zOrder_ == zOrder) return;
    zOrder_ = zOrder;
    // A new z-order counts as a new arrival: a node moved from 0 to 1 lands in front of those
    // already at 1.
    arrival_ = ++arrivals;
    if (parent_) parent_->childrenSorted_ = false;
}

void Node::setContentSize(Size size) {
    if (size_ == size) return;
    size_ = size;
    onContentSizeChanged();
}

Transform Node::getNodeToParentTransform() const {
    Transform result{{scale_.x, 0}, {0, scale_.y}, {}};
    if (rotation_ != 0) {
        const float radians = rotation_ * std::numbers::pi_v<float> / 180;
        const float sine = std::sin(radians), cosine = std::cos(radians);
        // Clockwise with y pointing up, hence the minus: at 90 degrees the x axis points to (0,
        // -1).
        result.xAxis = Vec2(cosine, -sine) * scale_.x;
        result.yAxis = Vec2(sine, cosine) * scale_.y;
    }
    const Size size = getContentSize();
    const Vec2 pivot(anchor_.x * size.width, anchor_.y * size.height);
    // The origin is still zero inside apply, so this puts the anchor on the position, or the
    // unscaled corner there if the anchor is ignored. A 100 by 50 node with anchor (0.5, 0.5),
    // scale 2 and position (200, 100) gets origin (100, 50), or (150, 75) when ignored.
    result.origin = position_ + ((ignoreAnchor_ ? pivot : Vec2()) - result.apply(pivot));
    if (parent_) result.origin += parent_->childOffset_;
    return result;
}

Transform Node::getNodeToWorldTransform() const {
    return parent_ ? parent_->getNodeToWorldTransform() * getNodeToParentTransform() : getNodeToParentTransform();
}

bool Node::containsWorldPoint(Vec2 worldPoint) const {
    const Size size = getContentSize();
    return !size.isEmpty() && Rect({}, size).containsPoint(convertToNodeSpace(worldPoint));
}

bool Node::isClippedAt(Vec2 worldPoint) const {
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (ancestor->clipsToBounds_ && !ancestor->containsWorldPoint(worldPoint)) return true;
    }
    return false;
}

bool Node::isVisibleInTree() const {
    return visible_ && (!parent_ || parent_->isVisibleInTree());
}

void Node::setOpacity(int opacity) {
    // Clamped before narrowing, or 300 would wrap to 44.
    tint_.a = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
}

Color4B Node::getDisplayedColor() const {
    if (!parent_ || (!parent_->cascadeColor_ && !parent_->cascadeOpacity_)) return tint_;
    // The parent's colour is itself cascaded, so tints pass down through ancestors that cascade.
    // White and 255 are the neutral factors for the part that does not.
    const Color4B above = parent_->getDisplayedColor();
    return tint_ *
           Color4B(parent_->cascadeColor_ ? above.rgb() : color::kWhite, parent_->cascadeOpacity_ ? above.a : 255);
}

void Node::setShaderProgram(ShaderProgram* program) {
    program_ = program;
}

void Node::onEnter() {
    if (running_) return;
    // Set before any handler runs: a nested onEnter then returns at once, and children added by
    // the callback enter through addChild.
    running_ = true;
    Scheduler::getInstance()->nodeEntered(this);
    if (callbacks_) notify(callbacks_->onEnter);
    for (Node* child : std::vector(getChildren())) {
        if (running_ && child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    if (!running_) return;
    running_ = false;
    Scheduler::getInstance()->nodeExited(this);
    if (callbacks_) notify(callbacks_->onExit);
    for (Node* child : std::vector(children_)) {
        // If a handler brings this node back into the scene, running_ is true again and the
        // remaining children are left running.
        if (!running_ && child->parent_ == this && child->running_) child->onExit();
    }
}

Node::Callbacks& Node::callbacks() {
    if (!callbacks_) callbacks_ = std::make_unique<Callbacks>();
    return *callbacks_;
}

void Node::setOnEnterCallback(std::function<void()> callback) {
    callbacks().onEnter = std::move(callback);
}

void Node::setOnExitCallback(std::function<void()> callback) {
    callbacks().onExit = std::move(callback);
}

Timeline& Node::timeline() {
    if (!timeline_) timeline_ = std::make_unique<Timeline>();
    return *timeline_;
}

void Node::runAction(const Action& action, int tag) {
    timeline().addAction(action, tag);
}

void Node::stopAllActions() {
    if (timeline_) timeline_->stopActions();
}

void Node::stopActionByTag(int tag) {
    if (timeline_) timeline_->stopActions(tag);
}

bool Node::hasAction(int tag) const {
    return timeline_ && timeline_->countActions(tag) > 0;
}

int Node::getNumberOfRunningActions() const {
    return timeline_ ? timeline_->countActions() : 0;
}

void Node::schedule(std::function<void(float)> callback, float interval, std::string key) {
    timeline().addTimer(std::move(callback), interval, std::move(key), Timeline::Repeat::Forever);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, std::string key) {
    timeline().addTimer(std::move(callback), delay, std::move(key), Timeline::Repeat::Once);
}

void Node::unschedule(std::string_view key) {
    if (timeline_) timeline_->stopTimers(key);
}

void Node::unscheduleAllCallbacks() {
    // The update flag lives outside the timeline, so stopping the timers would not clear it.
    wantsUpdate_ = false;
    if (timeline_) timeline_->stopTimers();
}

bool Node::isScheduled(std::string_view key) const {
    return timeline_ && timeline_->hasTimer(key);
}

void Node::cleanup() {
    // The references keep the children alive while stopped actions and timers let go of whatever
    // they hold.
    const std::vector<Ref<Node>> children(children_.begin(), children_.end());
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : children) child->cleanup();
}

void Node::addEventListener(EventListener* listener) {
    // A listener serves one node at a time; one that is registered elsewhere stays there.
    if (!listener || listener->registered_) return;
    listener->node_ = this;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
}

void Node::removeEventListener(EventListener* listener) {
    if (!listener || listener->node_ != this) return;
    listener->node_ = nullptr;
    listener->registered_ = false;
    // Erasing may drop the last reference while the listener's own callback is still running.
    listener->keepUntilFrameEnd();
    std::erase(listeners_, listener);
}

void Node::removeAllEventListeners() {
    while (!listeners_.empty()) removeEventListener(listeners_.back());
}

void Node::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (!visible_) return;
    const Transform toWorld = parentToWorld * getNodeToParentTransform();
    // Read once, as painting may change the flag and each pushScissor needs its popScissor.
    const bool clips = clipsToBounds_;
    if (clips) renderer.pushScissor(toWorld.apply(Rect({}, getContentSize())));

    // The game adds and removes nodes while it paints.
    bool drawn = false;
    for (Node* child : std::vector(getChildren())) {
        // The node draws itself once, before the first child at zero or above: with children at
        // -1, 0 and 2 the order is -1, itself, 0, 2. Without such a child it draws after the loop.
        if (child->zOrder_ >= 0 && !std::exchange(drawn, true)) draw(renderer, toWorld);
        if (child->parent_ == this) child->visit(renderer, toWorld);
    }
    if (!drawn) draw(renderer, toWorld);

    if (clips) renderer.popScissor();
}

}  // namespace engine
