#pragma once

#include <string>

namespace widgets {
class Widget;
}

/// Whether a list stands on a light ground or a dark one, which decides the ink of its note.
enum class ListGround { Light, Dark };

/// Says over the middle of a list that holds nothing that it does, rather than leave it blank; the note goes once the
/// list has rows again. It is a caption of the list, which counts only widgets as its items, so it hides with the list
/// and never becomes a row. The text is the strings table's entry of that key.
void sayWhenEmpty(widgets::Widget* list, bool empty, ListGround ground = ListGround::Light,
                  const std::string& key = "list_empty");
