/*
 * Turns a press of the minus or plus button into one step of a slider, then runs the caller's
 * follow-up if there is one.
 */
#include "ui/common/CountButtons.h"

#include "platform/widgets/LoadingBar.h"
#include "ui/common/ScreenTools.h"

void bindCountButtons(widgets::Slider* slider, widgets::Widget* minus, widgets::Widget* plus, CountSteps steps,
                      const ClickBinder& binder) {
    const auto step = [slider, steps](int by) {
        const double value = slider->getValue();
        const double bound = by < 0 ? steps.least.value_or(slider->getMin()) : steps.most.value_or(slider->getMax());
        const bool moves = by < 0 ? value > bound : value < bound;
        if (moves) slider->setValue(value + by);
        // At a maximum of 5, plus leaves 5 standing, yet `then` still runs unless
        // `thenOnlyWhenMoved` is set.
        if (steps.then && (moves || !steps.thenOnlyWhenMoved)) steps.then();
    };
    const ClickBinder bind = binder ? binder : ClickBinder(bindSilentClick);
    bind(minus, [step] { step(-1); });
    bind(plus, [step] { step(1); });
}
