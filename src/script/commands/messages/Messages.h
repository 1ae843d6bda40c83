#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextUtils.h"

class HistoryActor;

/// What the messages of ScriptMsgTransmit do.
namespace messages {

/// A message being carried out.
struct Call {
    int number(std::size_t line) const { return StringToInt(lines[line]); }

    const std::string& text;
    std::vector<std::string> lines;
    /// Set by a message that opens a screen, so that the script stops for it.
    bool opensScreen = false;
};

struct Handler {
    int number;
    std::size_t linesNeeded;
    void (*run)(Call&);
};

std::span<const Handler> generalMessages();
std::span<const Handler> fieldMessages();
std::span<const Handler> reportMessages();

/// A separator at the end leaves a last, empty entry; an empty text has none.
std::vector<std::string> split(std::string_view text, char separator);
/// The entry's number or, while Var::IndirectMessageGenerals is 1, the value of that variable.
int listedGeneral(std::string_view entry);
/// Enemies, then friends, then the own side.
std::vector<HistoryActor*> battleGenerals();

}  // namespace messages
