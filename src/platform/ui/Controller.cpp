#include "platform/ui/Controller.h"

#include <algorithm>
#include <utility>

namespace ui {

void Controller::setSelectedIndex(int index, bool notify) {
    if (index == selected_) return;
    previous_ = std::exchange(selected_, index);
    for (const Observer& binding : bindings_) binding(selected_);
    if (const Observer observer = onChanged_; observer && notify) observer(selected_);
}

std::string Controller::getSelectedPage() const {
    return selected_ >= 0 && selected_ < getPageCount() ? pages_[static_cast<size_t>(selected_)] : "";
}

int Controller::indexOf(std::string_view page) const {
    const auto found = std::ranges::find(pages_, page);
    return found == pages_.end() ? -1 : static_cast<int>(found - pages_.begin());
}

void Controller::bind(Observer binding) {
    binding(selected_);
    bindings_.push_back(std::move(binding));
}

}  // namespace ui
