#pragma once

#include <map>
#include <memory>
#include <optional>

#include "platform/ui/Controller.h"
#include "platform/ui/Object.h"
#include "platform/ui/Transition.h"

namespace ui {

/// A container with controllers and transitions. Its text and icon are those of its children "title" and "icon".
class Component : public Object {
public:
    Component() { setPackaged(true); }
    static Component* create() { return engine::create<Component>(); }

    /// These give null when the package declares none of that name.
    Controller* getController(std::string_view name) const;
    Controller* getControllerAt(int index) const;
    Transition* getTransition(std::string_view name);
    /// Turns a controller, if there is one of that name.
    void setPage(std::string_view controller, int index);

    void setText(const std::string& text) override;
    std::string getText() const override;
    void setIcon(const std::string& name) override;
    void setTitle(const std::string& text) { setText(text); }
    std::string getTitle() const { return getText(); }

    /// "ui://package/item" when it was made from one.
    const std::string& getAddress() const { return address_; }
    void setAddress(std::string address) { address_ = std::move(address); }
    Controller& addController(std::string name, std::vector<std::string> pages);
    Transition& addTransition(const std::string& name);

private:
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::map<std::string, Transition, std::less<>> transitions_;
    std::string address_;
};

/// The top of one screen. It covers the visible area and hears the clicks that bubble up. It takes no touches itself
/// unless its view takes every touch over its own box, as a window does: then it takes those around the view too,
/// in the bands of a screen taller or wider than the view, and shades all that lies beneath the view as a window's
/// mask does, so that nothing beneath a window answers or shows bright, there or where the view is clear. A view that
/// begins with a mask of its own shades it itself, and a screen that lies on nothing, as a title does, shades nothing.
class Root : public Component {
public:
    /// Adds itself to the scene.
    static Root* create(engine::Node* scene, int zOrder = 0);

    /// Adds the view in the middle, scaled to the visible width.
    void present(Object* view);

    /// True at first.
    void setShadesBeneath(bool shades) { shadesBeneath_ = shades; }
    void draw(engine::Renderer& renderer, const engine::Transform& toWorld) override;

protected:
    bool isSolid() const override;

private:
    Object* presented_ = nullptr;           ///< a child, or gone when it is no longer one
    std::optional<engine::Color4B> shade_;  ///< the theme's, once it has shaded
    bool shadesBeneath_ = true;
};

}  // namespace ui
