/*
 * Checks bindCountButtons(), which lets two buttons step a slider's value down and up by one.
 * Presses are simulated clicks, and the count is read off the slider after each, so a whole run
 * compares as one string. The cases cover the bounds, the callback after a press, and a binder
 * that the caller passes in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/widgets/LoadingBar.h"
#include "platform/widgets/Widget.h"
#include "support/EngineTest.h"
#include "ui/common/CountButtons.h"

namespace {

class CountButtons : public support::EngineTest {
protected:
    CountButtons() {
        slider = add(widgets::Slider::create());
        minus = add(widgets::Widget::create());
        plus = add(widgets::Widget::create());
        slider->setMin(1);
        slider->setMax(3);
        slider->setValue(1);
        slider->addListener(widgets::EventType::Changed, [this](widgets::Event&) { ++changes; });
    }

    /// Presses the buttons in turn, "-" and "+", and gives the count after each press.
    std::string press(const std::string& presses) {
        std::string counts;
        for (const char sign : presses) {
            (sign == '-' ? minus : plus)->click();
            counts += std::to_string(static_cast<int>(slider->getValue()));
        }
        return counts;
    }

    widgets::Slider* slider = nullptr;
    widgets::Widget* minus = nullptr;
    widgets::Widget* plus = nullptr;
    int changes = 0;
};

// The count stops at its bounds, those of the slider at the time of the press or those given, and the slider itself
// tells its listeners nothing.
TEST_F(CountButtons, TheCountMovesByOneWithinItsBounds) {
    // From 1, "-+++-" within 1 to 3 gives 1, 2, 3, 3, 2. With least and most both 2, the first
    // press lifts the count from 1 to 2 although it is a minus.
    const struct {
        const char* name;
        CountSteps steps;
        double mostLater;
        const char* presses;
        const char* counts;
    } cases[] = {
        {"the slider's bounds", {}, 3, "-+++-", "12332"},
        {"the slider's bounds at the press", {}, 4, "++++", "2344"},
        {"bounds of their own", {.least = 2, .most = 2}, 3, "+-+", "222"},
    };
    for (const auto& [name, steps, mostLater, presses, counts] : cases) {
        slider->setMax(3);
        slider->setValue(1);
        // The same buttons are bound anew for each case and the count still moves by one, so a new
        // binding replaces the last one.
        bindCountButtons(slider, minus, plus, steps);
        // Changed after the binding: reaching 4 in the second case proves that the bound is read
        // at the press.
        slider->setMax(mostLater);
        EXPECT_EQ(press(presses), counts) << name;
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(CountButtons, WhatFollowsAPressRunsAfterEachOrOnlyAfterAMove) {
    int after = 0;
    bindCountButtons(slider, minus, plus, {.then = [&] { ++after; }});
    EXPECT_EQ(press("-++++"), "12333");
    EXPECT_EQ(after, 5) << "also where the count stood still";

    after = 0;
    slider->setValue(1);
    bindCountButtons(slider, minus, plus, {.then = [&] { ++after; }, .thenOnlyWhenMoved = true});
    EXPECT_EQ(press("-+++"), "1233");
    // Only the second and third press move the count, 1 to 2 and 2 to 3.
    EXPECT_EQ(after, 2);
}

TEST_F(CountButtons, TheScreensOwnBinderBindsTheButtons) {
    std::function<void()> bound[2];
    int binds = 0;
    bindCountButtons(slider, minus, plus, {}, [&](widgets::Widget* button, std::function<void()> action) {
        bound[button == plus ? 1 : 0] = std::move(action);
        ++binds;
    });
    EXPECT_EQ(binds, 2);
    EXPECT_EQ(press("+"), "1") << "the buttons themselves hold nothing";
    // Plus, plus, minus: 1, 2, 3, 2.
    bound[1]();
    bound[1]();
    bound[0]();
    EXPECT_EQ(slider->getValue(), 2);
}

}  // namespace
