#pragma once

#include <functional>
#include <string>

#include "platform/engine/scene/Node.h"
#include "ui/common/KeyBackDelegate.h"

class MaskGrayLayer;
namespace widgets {
class Text;
class Widget;
}  // namespace widgets

/// The yes-or-no dialog: set it up, then show it. While it shows, the back key is its No, or the OK of a dialog with
/// that button alone, and reaches no screen beneath. A question set up while another shows takes its place, and the
/// other is answered first as Back would answer it, so that every question's callback hears one answer.
class ComformScreenController : public engine::Node, public KeyBackDelegate {
public:
    enum EventType { CANCEL, CONFIRM };
    enum ComformType { ONE_BUTTON, TWO_BUTTONS, NO_BUTTON };
    /// Called after the dialog has closed; may be empty.
    using Callback = std::function<void(EventType)>;

    static ComformScreenController* getInstance();
    ~ComformScreenController() override;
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

    bool popView() override;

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
    ComformType type_ = TWO_BUTTONS;
    bool shown_ = false;
};
