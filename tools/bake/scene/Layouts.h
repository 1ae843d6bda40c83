#pragma once

#include <string_view>
#include <vector>

#include "script/format/Fields.h"
#include "script/format/ScriptCode.h"

namespace bake {

struct FieldLayout : params::Field {
    enum class Form { Word, Slot, Full, Text, List, Words };
    Form form = Form::Word;
    int count = 1;  ///< of Words
};

/// A command's parameters as the game's decoder reads them.
struct CommandLayout {
    ScriptCode code;
    std::string_view name;
    bool isTest = false;
    /// Done within the tick on a drawn stage: it never waits there, nor leaves the list.
    bool instant = false;
    std::vector<FieldLayout> fields{};
    /// Above 0: the command is a table of so many entries, each of `fields`.
    int entries = 0;
};

const std::vector<CommandLayout>& commandLayouts();

}  // namespace bake
