#include "ui/common/KeyBackController.h"

#include <algorithm>

#include "platform/engine/base/Immortal.h"

namespace {

constexpr float kUnitsPerWheelStep = 20;

}  // namespace

KeyBackController* KeyBackController::getInstance() {
    return &engine::immortal<KeyBackController>();
}

void KeyBackController::pushViewController(KeyBackDelegate* view, MouseDelegate* mouse, KeyboardDelegate* keyboard) {
    if (!view) return;
    popViewController(view);
    entries_.push_back({view, mouse, keyboard});
}

void KeyBackController::pushDialog(KeyBackDelegate* dialog) {
    if (!dialog) return;
    popViewController(dialog);
    entries_.push_back({dialog, nullptr, nullptr, true});
}

void KeyBackController::popViewController(KeyBackDelegate* view) {
    std::erase_if(entries_, [view](const ViewControllerDelegate& entry) { return entry.keyBackDelegate == view; });
}

bool KeyBackController::popBackViewController() {
    // A view that closes may take others with it. A view that registers again while a question is open, as one that
    // builds itself anew on a reply, stays beneath it.
    std::vector<ViewControllerDelegate> newestFirst(entries_.rbegin(), entries_.rend());
    std::ranges::stable_partition(newestFirst, &ViewControllerDelegate::dialog);
    return std::ranges::any_of(newestFirst, [this](const ViewControllerDelegate& entry) {
        return std::ranges::count(entries_, entry.keyBackDelegate, &ViewControllerDelegate::keyBackDelegate) > 0 &&
               entry.keyBackDelegate->popView();
    });
}

void KeyBackController::onKeyboardDown(engine::KeyCode key) {
    if (key == engine::KeyCode::Back) popBackViewController();
}

void KeyBackController::mouseMove(engine::Vec2 point) {
    if (mouse()) mouse()->mouseMove(point);
}

void KeyBackController::mouseScroll(float amount, engine::Vec2 point) {
    if (mouse()) mouse()->mouseScroll(amount * kUnitsPerWheelStep, point);
}

void KeyBackController::mouseRightDown(engine::Vec2 point) {
    if (mouse()) mouse()->mouseRightDown(point);
}

void KeyBackController::mouseRightUp(engine::Vec2 point) {
    if (mouse()) mouse()->mouseRightUp(point);
}
