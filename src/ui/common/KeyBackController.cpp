#include "ui/common/KeyBackController.h"

#include <algorithm>

#include "platform/engine/base/Immortal.h"
#include "ui/common/Popup.h"

namespace {

constexpr float kUnitsPerWheelStep = 20;

}  // namespace

KeyBackController* KeyBackController::getInstance() {
    return &engine::immortal<KeyBackController>();
}

void KeyBackController::pushViewController(KeyBackDelegate* view, MouseDelegate* mouse, KeyboardDelegate* keyboard) {
    push(view, mouse, keyboard, ViewControllerDelegate::kView);
}

void KeyBackController::pushDialog(KeyBackDelegate* dialog) {
    push(dialog, nullptr, nullptr, ViewControllerDelegate::kDialog);
}

void KeyBackController::pushPanel(KeyBackDelegate* panel, std::function<bool()> shows) {
    push(panel, nullptr, nullptr, ViewControllerDelegate::kPanel, std::move(shows));
}

void KeyBackController::forgetHiddenPanels() {
    std::erase_if(entries_, [](const ViewControllerDelegate& entry) { return entry.shows && !entry.shows(); });
}

int KeyBackController::viewControllerSize() const {
    return static_cast<int>(std::ranges::count_if(
        entries_, [](const ViewControllerDelegate& entry) { return !entry.shows || entry.shows(); }));
}

void KeyBackController::push(KeyBackDelegate* view, MouseDelegate* mouse, KeyboardDelegate* keyboard,
                             ViewControllerDelegate::Kind kind, std::function<bool()> shows) {
    if (!view) return;
    // A panel that was hidden while others registered holds no place beneath them when it is shown again.
    forgetHiddenPanels();
    ViewControllerDelegate entry{view, mouse, keyboard, kind, registrations_ + 1, Popup::openings(), std::move(shows)};
    if (const auto known = std::ranges::find(entries_, view, &ViewControllerDelegate::keyBackDelegate);
        known != entries_.end()) {
        entry.registration = known->registration;
        entry.opening = known->opening;
        // A view keeps its place, as it keeps its place on the scene; a dialog or a panel shown again comes first.
        if (kind == ViewControllerDelegate::kView && known->kind == kind) {
            *known = entry;
            return;
        }
    } else {
        ++registrations_;
    }
    popViewController(view);
    entries_.push_back(entry);
}

bool KeyBackController::covered(const ViewControllerDelegate& entry) const {
    // A dialog stands over every screen: only a popup that stands over it as well covers it.
    if (entry.kind == ViewControllerDelegate::kDialog ? Popup::shownOverSince(entry.opening, entry.keyBackDelegate)
                                                      : Popup::shownSince(entry.opening, entry.keyBackDelegate))
        return true;
    return entry.kind == ViewControllerDelegate::kPanel && std::ranges::any_of(entries_, [&entry](const auto& other) {
               return other.kind == ViewControllerDelegate::kView && other.registration > entry.registration;
           });
}

void KeyBackController::popViewController(KeyBackDelegate* view) {
    std::erase_if(entries_, [view](const ViewControllerDelegate& entry) { return entry.keyBackDelegate == view; });
}

bool KeyBackController::popBackViewController() {
    // A view that closes may take others with it. A view that registers again while a question is open, as one that
    // builds itself anew on a reply, stays beneath it.
    forgetHiddenPanels();
    std::vector<ViewControllerDelegate> newestFirst(entries_.rbegin(), entries_.rend());
    std::ranges::stable_partition(newestFirst, &ViewControllerDelegate::heardFirst);
    return std::ranges::any_of(newestFirst, [this](const ViewControllerDelegate& entry) {
        return std::ranges::count(entries_, entry.keyBackDelegate, &ViewControllerDelegate::keyBackDelegate) > 0 &&
               !covered(entry) && entry.keyBackDelegate->popView();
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
