#include "platform/ui/Component.h"

#include <algorithm>

#include "platform/engine/Director.h"
#include "platform/engine/input/EventDispatcher.h"

namespace ui {
namespace {

constexpr int kFirstTransitionTag = 0x7f00;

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

bool Root::isSolid() const {
    const bool ownsView = presented_ && std::ranges::count(getChildren(), presented_) > 0;
    return ownsView && presented_->isTouchEnabled() && presented_->isTouchable() && presented_->isVisibleInTree();
}

}  // namespace ui
