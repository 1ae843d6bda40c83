#pragma once

#include "platform/ui/Component.h"
#include "platform/widgets/parts/ButtonFace.h"

namespace ui {

/// A component that is pressed. A controller named "button" follows its selection: page 0 off, page 1 on.
class Button : public Component, public widgets::ButtonFace {
public:
    /// A tap turns a Check on or off and a Radio on, and emits Changed.
    enum class Mode { Common, Check, Radio };

    Button();
    static Button* create() { return engine::create<Button>(); }

    void setMode(Mode mode) { mode_ = mode; }
    void setSelected(bool selected) override;
    /// What the package does on a tap, before the handlers.
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    void setText(const std::string& text) override;
    std::string getText() const override;
    void setIcon(const std::string& name) override;
    void draw(engine::Renderer& renderer, const engine::Transform& toWorld) override { drawFace(renderer, toWorld); }

protected:
    void onClicked() override;

private:
    Mode mode_ = Mode::Common;
    std::function<void()> action_;
};

}  // namespace ui
