/*
 * Joins a Widget with a ButtonFace: calls for text, icon and drawing are passed on to the face,
 * and a check box adds a state that flips on a click.
 */
#pragma once

#include "platform/widgets/parts/ButtonFace.h"

namespace widgets {

// Widget stays the first base, since the constructor hands the face a reference to it while the
// bases are being built.
class Button : public Widget, public ButtonFace {
public:
    Button();
    static Button* create(const std::string& normal = {}, const std::string& pressed = {},
                          const std::string& disabled = {});

    void setText(const std::string& text) override { getTitleLabel()->setString(text); }
    std::string getText() const override { return getTitleLabel()->getString(); }
    void setIcon(const std::string& name) override { setFaceIcon(name); }
    void draw(engine::Renderer& renderer, const engine::Transform& toWorld) override { drawFace(renderer, toWorld); }

protected:
    Widget* duplicate() const override;
};

/// A tap turns it on or off and emits Changed; `setSelected` is silent.
class CheckBox : public Button {
public:
    static CheckBox* create() { return engine::create<CheckBox>(); }

protected:
    Widget* duplicate() const override;
    void onClicked() override;
};

}  // namespace widgets
