#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/widgets/markup/Element.h"

namespace widgets {

/// Gives the text of a layout or package file by the name that the game uses.
using FileReader = std::function<std::optional<std::string>(const std::string& file)>;

/// The root of a file, with the theme's and its own styles, templates and repeats worked in. Throws `MarkupError`.
Element readMarkup(const std::string& file, const FileReader& read);

/// The same from the search paths, expanded only once while the file stays the same.
std::shared_ptr<const Element> loadMarkup(const std::string& file);

/// An element that wears the theme's style of that name and nothing else, for code that draws as a layout of that
/// style would. Throws `MarkupError` when the theme has no such style.
Element themeStyle(std::string_view name);

}  // namespace widgets
