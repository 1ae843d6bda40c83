#pragma once

#include <initializer_list>

#include "platform/engine/scene/Layer.h"
#include "platform/engine/scene/Sprite.h"

namespace engine {

/// A picture button of a `Menu`.
class MenuItemImage : public Sprite {
public:
    using Callback = std::function<void(Node* sender)>;

    /// A missing selected or disabled picture falls back to the normal one.
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback = {});

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    void setDisabledImage(const std::string& file);
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void activate();

private:
    void showState();

    Callback callback_;
    Ref<Texture> normalImage_, selectedImage_, disabledImage_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// Activates the child item on which a finger is lifted. It starts at the middle of the screen.
class Menu : public Layer {
public:
    Menu();
    static Menu* create(std::initializer_list<MenuItemImage*> items = {});

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    MenuItemImage* itemAt(Vec2 worldPoint) const;
    void select(MenuItemImage* item);

    Ref<MenuItemImage> selected_;
    bool enabled_ = true;
};

}  // namespace engine
