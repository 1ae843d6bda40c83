#include "platform/widgets/Widget.h"

#include <algorithm>

#include "platform/engine/Director.h"
#include "platform/engine/input/EventListener.h"
#include "platform/engine/scene/Sprite.h"

namespace widgets {

using namespace engine;

namespace {

constexpr float kOpaque = 255;

void copyPlacement(const Node& from, Node& to) {
    to.setName(from.getName());
    to.setTag(from.getTag());
    to.setLocalZOrder(from.getLocalZOrder());
    to.setUserData(from.getUserData());
    to.setPosition(from.getPosition());
    to.setAnchorPoint(from.getAnchorPoint());
    to.setIgnoreAnchorPointForPosition(from.isIgnoreAnchorPointForPosition());
    to.setScale(from.getScaleX(), from.getScaleY());
    to.setRotation(from.getRotation());
    to.setVisible(from.isVisible());
    to.setColor(from.getColor());
    to.setOpacity(from.getOpacity());
    to.setClipsToBounds(from.clipsToBounds());
    to.setShaderProgram(from.getShaderProgram());
}

Sprite* cloneSprite(const Sprite& sprite) {
    Sprite* copy = Sprite::createWithSpriteFrame(sprite.getSpriteFrame());
    copy->setContentSize(sprite.getContentSize());
    copyPlacement(sprite, *copy);
    return copy;
}

}  // namespace

Rect Widget::screenInNodeSpace(const Transform& toWorld) {
    const Size screen = Director::getInstance()->getVisibleSize();
    const Transform toNode = toWorld.inverse();
    Vec2 low = toNode.apply(Vec2()), high = low;
    for (const Vec2 corner : {Vec2(screen.width, 0), Vec2(0, screen.height), Vec2(screen.width, screen.height)}) {
        const Vec2 point = toNode.apply(corner);
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
    return {low, Size(high.x - low.x, high.y - low.y)};
}

Widget::Widget() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Widget* Widget::cloneTree() const {
    Widget* copy = duplicate();
    copy->packaged_ = packaged_;
    copy->look_ = look_;
    copy->input_ = input_;
    copy->data_ = data_;
    copy->customText_ = customText_;
    copy->setTouchEnabled(isTouchEnabled());
    if (sized_)
        copy->setContentSize(getContentSize());
    else
        copy->followContent();
    copyPlacement(*this, *copy);
    for (const Node* child : getChildren()) {
        if (isPart(child)) continue;
        if (const auto* widget = dynamic_cast<const Widget*>(child)) copy->addChild(widget->cloneTree());
        if (const auto* sprite = dynamic_cast<const Sprite*>(child)) copy->addChild(cloneSprite(*sprite));
    }
    return copy;
}

Node* Widget::childNamed(std::string_view name) const {
    if (Node* child = getChildByName(name)) return child;
    if (!packaged_) return nullptr;
    for (const Widget* child : getWidgets()) {
        if (!child->isGroup() && !child->getName().empty()) continue;
        if (Node* member = child->childNamed(name)) return member;
    }
    return nullptr;
}

std::vector<Widget*> Widget::getWidgets() const {
    std::vector<Widget*> result;
    for (Node* child : getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child); widget && !isPart(child)) result.push_back(widget);
    }
    return result;
}

Widget* Widget::widgetAt(int index) const {
    const auto all = getWidgets();
    return static_cast<size_t>(index) < all.size() ? all[static_cast<size_t>(index)] : nullptr;
}

int Widget::getChildIndex(const Node* child) const {
    const auto all = getWidgets();
    const auto found = std::ranges::find(all, child);
    return found == all.end() ? -1 : static_cast<int>(found - all.begin());
}

void Widget::setChildIndex(Widget* child, int index) {
    auto order = getWidgets();
    if (std::erase(order, child) == 0) return;
    order.insert(order.begin() + std::clamp(index, 0, static_cast<int>(order.size())), child);
    // A change of z-order sends a node behind its equals.
    for (Widget* widget : order) {
        const int zOrder = widget->getLocalZOrder();
        widget->setLocalZOrder(zOrder + 1);
        widget->setLocalZOrder(zOrder);
    }
}

void Widget::addChildAt(Widget* child, int index) {
    addChild(child);
    setChildIndex(child, index);
}

void Widget::addPart(Node* part) {
    parts_.push_back(part);
    addChild(part);
}

bool Widget::isPart(const Node* node) const {
    return std::ranges::find(parts_, node) != parts_.end();
}

void Widget::onChildRemoved(Node* child) {
    if (isPart(child)) addChild(child);
}

void Widget::setContentSize(Size size) {
    sized_ = true;
    Node::setContentSize(size);
}

void Widget::ignoreContentAdaptWithSize(bool follow) {
    sized_ = !follow;
    followContent();
}

void Widget::followContent() {
    if (!sized_) Node::setContentSize(naturalSize());
}

void Widget::setPivot(float x, float y, bool asAnchor) {
    setAnchorPoint({x, 1 - y});
    setIgnoreAnchorPointForPosition(!asAnchor);
}

void Widget::setPackaged(bool packaged) {
    packaged_ = packaged;
    if (packaged) setPivot(0, 0);
}

Size Widget::getScaledSize() const {
    return {getWidth() * std::abs(getScaleX()), getHeight() * std::abs(getScaleY())};
}

void Widget::placeTopLeft(Vec2 corner) {
    const Node* parent = getParent();
    if (!parent) return;
    setPosition({});
    const Rect box = getBoundingBox();
    const Vec2 shift = Vec2(corner.x, parent->getContentSize().height - corner.y) + parent->getChildOffset() -
                       Vec2(box.minX(), box.maxY());
    setPosition(shift.x, packaged_ ? -shift.y : shift.y);
}

Transform Widget::getNodeToParentTransform() const {
    Transform result = Node::getNodeToParentTransform();
    if (!packaged_) return result;
    // Below a plain node, which has no top edge, the object stands on that node's origin.
    const bool hasTop = parentWidget() || (getParent() && !getParent()->getContentSize().isEmpty());
    const float top = hasTop ? getParent()->getContentSize().height : getHeight();
    result.origin.y += top - 2 * getPositionY() - (isIgnoreAnchorPointForPosition() ? getHeight() : 0);
    return result;
}

void Widget::setPicture(Picture picture) {
    look_.picture = std::move(picture);
    followContent();
}

bool Widget::isGrayedInTree() const {
    if (look_.grayed) return true;
    const Widget* parent = parentWidget();
    return parent && parent->isGrayedInTree();
}

void Widget::setAlpha(float alpha) {
    setOpacity(static_cast<int>(std::lround(alpha * kOpaque)));
}

float Widget::getAlpha() const {
    return static_cast<float>(getOpacity()) / kOpaque;
}

void Widget::setVisible(bool visible) {
    shown_ = visible;
    Node::setVisible(shown_ && !offPage_);
}

void Widget::setOffPage(bool offPage) {
    offPage_ = offPage;
    setVisible(shown_);
}

void Widget::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (const Node* parent = getParent(); parent && parent->clipsToBounds() && !getContentSize().isEmpty()) {
        // Half a view of slack, for children that stick out of their row.
        const Size view = parent->getContentSize();
        if (!getBoundingBox().intersectsRect({-view.center(), view * 2})) return;
    }
    Node::visit(renderer, parentToWorld);
}

Paint Widget::paint() const {
    Paint result = Paint::of(*this);
    if (isGrayedInTree()) result.program = ShaderProgram::grayscale();
    return result;
}

void Widget::draw(Renderer& renderer, const Transform& toWorld) {
    const Rect area({}, getContentSize());
    if (look_.fill.a > 0) {
        Paint flat = Paint::of(*this);
        flat.tint = flat.tint * look_.fill;
        renderer.drawQuad(flat, toWorld, look_.coversScreen ? screenInNodeSpace(toWorld) : area);
    }
    if (!look_.picture) return;
    const Transform flip{{look_.flippedX ? -1 : 1, 0},
                         {0, look_.flippedY ? -1 : 1},
                         {look_.flippedX ? area.maxX() : 0, look_.flippedY ? area.maxY() : 0}};
    look_.picture.draw(renderer, paint(), toWorld * flip, look_.keepsAspect ? look_.picture.fittedInto(area) : area,
                       look_.slice);
}

}  // namespace widgets
