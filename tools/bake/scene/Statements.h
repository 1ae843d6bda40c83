#pragma once

#include <optional>

#include "../Source.h"

namespace bake {

/// One command of scene text.
struct Statement {
    std::string place;
    bool closesBlock = false;  ///< it begins with "}"
    bool opensBlock = false;   ///< it ends with "{"
    /// The command's name and its values, without the texts.
    std::vector<std::string> words{};
    /// The quoted texts, one to a line.
    std::optional<std::string> text{};
};

/// A line that begins with a quote, or follows one that ends with a backslash, belongs to the statement before it.
std::vector<Statement> readStatements(std::string_view source, const std::string& file);

/// The command of a statement, after its `if`; empty for a lone closing brace.
std::string commandOf(const Statement& statement);
/// Whether the command is a test, whose truth decides what a block or the next statement does.
bool isTest(const std::string& command);

}  // namespace bake
