#pragma once

#include <functional>
#include <optional>

namespace widgets {
class Slider;
class Widget;
}  // namespace widgets

/// How the minus and plus buttons beside a count slider move it.
struct CountSteps {
    /// The count goes no lower and no higher; unset, the slider's own bounds at the time of the press.
    std::optional<double> least, most;
    /// Runs after a press, such as to write the price again.
    std::function<void()> then;
    /// `then` runs only when the count moved, else after every press.
    bool thenOnlyWhenMoved = false;
};

/// Binds a click handler to a button, as the screen binds its others.
using ClickBinder = std::function<void(widgets::Widget* button, std::function<void()> action)>;

/// Binds `minus` and `plus` to move `slider` by one within its bounds; the slider itself emits nothing. Without a
/// `binder`, the buttons are bound silently, replacing an earlier binding.
void bindCountButtons(widgets::Slider* slider, widgets::Widget* minus, widgets::Widget* plus, CountSteps steps = {},
                      const ClickBinder& binder = {});
