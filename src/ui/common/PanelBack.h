#pragma once

#include <functional>

#include "platform/engine/base/Ref.h"
#include "platform/engine/scene/Node.h"
#include "ui/common/KeyBackDelegate.h"

namespace ui {
class Controller;
}
namespace widgets {
class Widget;
}

/// Lets the back key close a panel that a screen shows over itself, such as a question or a page of notes, as the
/// panel's own No or close button does. While the panel shows, Back closes it and only it, before the screens that were
/// open when it showed, and after any screen opened over it since; a screen that closes only by its own button stays
/// open beneath. The screen holds it and watches its panel each time it shows it.
class PanelBack : public KeyBackDelegate {
public:
    PanelBack() = default;
    PanelBack(const PanelBack&) = delete;
    PanelBack& operator=(const PanelBack&) = delete;
    ~PanelBack();

    /// From now until the panel hides, Back runs `close`. Shown again, it hears the key before every screen open then.
    void watch(widgets::Widget* panel, std::function<void()> close);
    /// For a view whose popups are pages of a controller: while a page other than `closed` shows, Back turns the
    /// controller to `closed`, as the popups' own closers do, and runs `then`. It takes the controller's observer.
    void watchPages(widgets::Widget* view, ui::Controller* pages, int closed, std::function<void()> then = {});
    /// Forgets the panel, as its screen closes.
    void forget();

    bool popView() override;

private:
    engine::Ref<widgets::Widget> panel_;
    std::function<void()> close_;
};

/// Lets the back key close a panel that no screen holds, such as one laid over a screen that closes itself by its own
/// button: a node within the panel that, while the panel stands on the scene, runs `close` on Back. As a panel it hears
/// the key as `PanelBack` does; as a dialog, such as a notice of goods over every screen, before every screen.
class BackOnScene : public engine::Node, public KeyBackDelegate {
public:
    enum class Rank { Panel, Dialog };

    /// Adds one to `panel`.
    static void attach(engine::Node* panel, std::function<void()> close, Rank rank = Rank::Panel);

    BackOnScene(std::function<void()> close, Rank rank) : close_(std::move(close)), rank_(rank) {}
    ~BackOnScene() override;
    void onEnter() override;
    void onExit() override;
    bool popView() override;

private:
    std::function<void()> close_;
    Rank rank_;
};
