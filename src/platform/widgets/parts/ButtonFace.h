#pragma once

#include "platform/engine/input/EventListener.h"
#include "platform/engine/text/Label.h"
#include "platform/widgets/Widget.h"

namespace widgets {

/// The look that the buttons of layouts and of packages share: state pictures, an icon and a title that shrinks to fit.
class ButtonFace {
public:
    /// Pictures are files or frames of a loaded sheet. Without its own, a pressed button darkens, a disabled one greys.
    void loadTextures(const std::string& normal, const std::string& pressed = {}, const std::string& disabled = {});
    void loadTextureNormal(const std::string& name) { owner_.setPicture(name); }
    void loadTexturePressed(const std::string& name) { face_.pressed = Picture(name); }
    void loadTextureDisabled(const std::string& name) { face_.disabled = Picture(name); }
    void loadTextureSelected(const std::string& name) { face_.selected = Picture(name); }

    void setTitleText(const std::string& text) { owner_.setText(text); }
    std::string getTitleText() const { return owner_.getText(); }
    void setTitleColor(engine::Color3B rgb) { title_->setTextColor(rgb); }
    engine::Color3B getTitleColor() const { return title_->getTextColor().rgb(); }
    void setTitleFontSize(float size) { title_->setFontSize(size); }
    void setTitleFontName(const std::string& font) { title_->setFontName(font); }
    engine::Label* getTitleLabel() const { return title_; }

    /// How much the face grows while pressed; below zero it shrinks.
    void setZoomScale(float zoom) { face_.zoom = zoom; }
    void setPressedActionEnabled(bool enabled) { face_.zooms = enabled; }
    /// Puts the icon over the title, not beside it.
    void setIconAbove(bool above) { face_.iconAbove = above; }
    /// The Enter key presses a default button that shows and can be pressed, before the screens behind it hear the
    /// key: the answer that a dialog gives unless told otherwise.
    void setDefault(bool isDefault);
    bool isDefault() const { return enterKey_ != nullptr; }

    /// Where the face puts its picture, its icon and its title, in its own space with y upwards. `beside`: the title
    /// stands to the right of a picture that keeps its shape.
    struct Areas {
        engine::Rect ground, icon, words;
        bool beside = false;
    };
    Areas areas() const;

    virtual void setSelected(bool selected) { face_.isSelected = selected; }
    bool isSelected() const { return face_.isSelected; }
    /// One of a strip of tabs, as the theme's tab styles mark theirs: a toast leaves it in sight.
    void setTab(bool tab) { face_.tab = tab; }
    bool isTab() const { return face_.tab; }

protected:
    explicit ButtonFace(Widget& owner);
    virtual ~ButtonFace() = default;

    void setFaceIcon(const std::string& name) { face_.icon = Picture(name); }
    void copyFaceTo(ButtonFace& copy) const;
    void drawFace(engine::Renderer& renderer, const engine::Transform& toWorld);

private:
    struct Face {
        Picture pressed, disabled, selected, icon;
        float zoom = -0.05f;
        bool zooms = true, iconAbove = false, isSelected = false, tab = false;
    };

    Widget& owner_;
    engine::Label* title_;
    Face face_;
    engine::Ref<engine::KeyboardListener> enterKey_;
};

}  // namespace widgets
