#pragma once

#include <string>

#include "platform/ui/Component.h"

namespace ui {

/// Loads "fgui/Name" (".fui" may be left out) as the package "Name". False, and logged with file and line, when it
/// is missing or malformed. Loading it again costs nothing.
bool addPackage(const std::string& path);
void removePackage(const std::string& name);
bool hasPackage(const std::string& name);
std::vector<std::string> componentNames(const std::string& package);

/// From "ui://package/item". Null, and logged, when there is no such component. A package in "fgui/" loads by itself.
Object* createObjectFromURL(const std::string& address);

template <class T = Component>
T* createObject(const std::string& package, const std::string& component) {
    return dynamic_cast<T*>(createObjectFromURL("ui://" + package + "/" + component));
}

}  // namespace ui
