#pragma once

#include <functional>
#include <string>

#include "platform/engine/scene/Node.h"

class MaskGrayLayer;
namespace widgets {
class Text;
class Widget;
}  // namespace widgets

/// The yes-or-no dialog: set it up, then show it. The back key passes it by.
class ComformScreenController : public engine::Node {
public:
    enum EventType { CANCEL, CONFIRM };
    enum ComformType { ONE_BUTTON, TWO_BUTTONS, NO_BUTTON };
    /// Called after the dialog has closed; may be empty.
    using Callback = std::function<void(EventType)>;

    static ComformScreenController* getInstance();
    bool init() override;

    void setDeterminMenue(const std::string& text, Callback callback, ComformType type);
    /// Without the panel and the shade.
    void setDeterminMenueStyle2(const std::string& text, Callback callback, ComformType type);
    void show(bool visible);
    bool isShown() const { return shown_; }
    /// Shown, and on the running scene still.
    bool isOnScreen() const;
    /// Its origin is the confirm button's position in the world.
    engine::Rect getYesButtonRect() const;
    void specialScale(float scale);
    /// The message last set.
    const std::string& getMessage() const;

private:
    struct Look;

    void setUp(const Look& look, const std::string& text, Callback callback, ComformType type);
    void answer(EventType event);

    engine::Ref<widgets::Widget> root_;
    engine::Ref<MaskGrayLayer> mask_;
    widgets::Text* message_ = nullptr;
    widgets::Widget* confirm_ = nullptr;
    widgets::Widget* cancel_ = nullptr;
    Callback callback_;
    bool shown_ = false;
};
