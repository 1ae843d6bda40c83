#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/ui/Ui.h"

namespace hub {

/// The package repeats its short names in every component, so a part is looked up among the direct children only.
/// A missing part is a broken package.
inline ui::Object* child(ui::Object* parent, std::string_view name) {
    ui::Object* found = parent->getChild<ui::Object>(name);
    if (!found) throw std::runtime_error("WujiangNewUI: " + parent->getName() + " has no " + std::string(name));
    return found;
}

template <class T>
T* child(ui::Object* parent, std::string_view name) {
    T* found = dynamic_cast<T*>(child(parent, name));
    if (!found)
        throw std::runtime_error("WujiangNewUI: " + parent->getName() + "'s " + std::string(name) +
                                 " is of another kind");
    return found;
}

}  // namespace hub
