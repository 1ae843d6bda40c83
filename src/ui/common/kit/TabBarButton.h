/*
 * Declares a tab and the container that makes several tabs act as one choice. The user adds the
 * tabs to a scene and to the container, and listens to `onSelect`.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Lifetime.h"
#include "platform/engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// One tab. A tap only reports; `setActive` changes the look.
class TabBarButton : public engine::Node {
public:
    TabBarButton(engine::Vec2 position, engine::Vec2 anchor, const std::string& title);
    static TabBarButton* create(engine::Vec2 position, engine::Vec2 anchor, const std::string& title) {
        return engine::create<TabBarButton>(position, anchor, title);
    }

    void addParent(engine::Node* parent) { parent->addChild(this); }
    void setActive(bool active);
    bool isSelected() const { return active_; }

    // Taken over by `TabBarButtonContainer::addButton` for a tab in a container.
    std::function<void(TabBarButton*)> onClick;

private:
    // Both are plain pointers into the tree: the background is a child of this node, and the title
    // a child of the background.
    engine::Sprite* background_;
    engine::Label* title_;
    bool active_ = false;
};

/// Keeps exactly the tapped one of its tabs selected.
class TabBarButtonContainer {
public:
    static std::unique_ptr<TabBarButtonContainer> create() { return std::make_unique<TabBarButtonContainer>(); }

    void addButton(TabBarButton* tab);
    /// Reports nothing.
    void setActiveAtIndex(int index);

    std::function<void(int index)> onSelect;

private:
    void select(const TabBarButton* tapped);

    // Shared references, in the order added; the position here is the index that `onSelect`
    // reports.
    std::vector<engine::Ref<TabBarButton>> tabs_;
    Lifetime lifetime_;
};
