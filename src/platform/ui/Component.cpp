#include "platform/ui/Component.h"

#include <algorithm>

#include "platform/engine/Director.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Loader.h"
#include "platform/widgets/markup/Markup.h"
#include "platform/widgets/parts/ButtonFace.h"

namespace ui {
namespace {

constexpr int kFirstTransitionTag = 0x7f00;
/// What a window's mask wears.
constexpr const char* kMaskStyle = "dim";

/// Whether the first thing that the node draws is a mask over the whole screen, as a window that shades what lies
/// beneath it itself does: through the first shown child of each node that draws nothing of its own.
bool beginsWithMask(const engine::Node& node) {
    const auto* widget = dynamic_cast<const widgets::Widget*>(&node);
    if (!widget) return false;
    if (widget->coversScreen() && widget->getFill().a > 0) return true;
    const bool drawsItself = widget->getFill().a > 0 || widget->getPicture() ||
                             dynamic_cast<const widgets::ButtonFace*>(widget) ||
                             dynamic_cast<const widgets::LoadingBar*>(widget) || dynamic_cast<const Loader*>(widget);
    if (drawsItself) return false;
    const auto& children = node.getChildren();
    const auto shown = std::ranges::find_if(children, [](const engine::Node* child) { return child->isVisible(); });
    return shown != children.end() && beginsWithMask(**shown);
}

engine::Color4B maskColor() {
    try {
        return widgets::themeStyle(kMaskStyle).color("bg");
    } catch (const widgets::MarkupError& error) {
        engine::log::warn("What lies beneath a window stays bright: {}", error.what());
        return {};
    }
}

}  // namespace

Controller* Component::getController(std::string_view name) const {
    for (const auto& controller : controllers_) {
        if (controller->getName() == name) return controller.get();
    }
    return nullptr;
}

Controller* Component::getControllerAt(int index) const {
    return static_cast<size_t>(index) < controllers_.size() ? controllers_[static_cast<size_t>(index)].get() : nullptr;
}

Transition* Component::getTransition(std::string_view name) {
    const auto found = transitions_.find(name);
    return found == transitions_.end() ? nullptr : &found->second;
}

void Component::setPage(std::string_view controller, int index) {
    if (Controller* found = getController(controller)) found->setSelectedIndex(index);
}

Controller& Component::addController(std::string name, std::vector<std::string> pages) {
    return *controllers_.emplace_back(std::make_unique<Controller>(std::move(name), std::move(pages)));
}

Transition& Component::addTransition(const std::string& name) {
    const int tag = kFirstTransitionTag + static_cast<int>(transitions_.size());
    return transitions_.try_emplace(name, *this, tag).first->second;
}

void Component::setText(const std::string& text) {
    if (Object* title = getChild("title")) title->setText(text);
}

std::string Component::getText() const {
    const Object* title = getChild("title");
    return title ? title->getText() : "";
}

void Component::setIcon(const std::string& name) {
    if (Object* icon = getChild("icon")) icon->setIcon(name);
}

Root* Root::create(engine::Node* scene, int zOrder) {
    auto* root = engine::create<Root>();
    root->setContentSize(engine::Director::getInstance()->getVisibleSize());
    if (!scene) return root;
    scene->addChild(root, zOrder);
    // A screen of its own opens over the scene, as what a forge made does on the service's reply.
    engine::EventDispatcher::getInstance()->noteScreenOpened();
    return root;
}

void Root::present(Object* view) {
    addChild(view);
    presented_ = view;
    if (!view) return;
    setTouchEnabled(true);
    if (view->getWidth() > 0) view->setScale(std::floor(getWidth()) / view->getWidth());
    view->setPivot(0.5f, 0.5f, true);
    view->setPosition(getContentSize().center());
}

void Root::draw(engine::Renderer& renderer, const engine::Transform& toWorld) {
    Component::draw(renderer, toWorld);
    if (!shadesBeneath_ || !isSolid() || beginsWithMask(*presented_)) return;
    if (!shade_) shade_ = maskColor();
    engine::Paint flat = engine::Paint::of(*this);
    flat.tint = flat.tint * *shade_;
    renderer.drawQuad(flat, toWorld, engine::Rect({}, getContentSize()));
}

bool Root::isSolid() const {
    const bool ownsView = presented_ && std::ranges::count(getChildren(), presented_) > 0;
    return ownsView && presented_->isTouchEnabled() && presented_->isTouchable() && presented_->isVisibleInTree();
}

}  // namespace ui
