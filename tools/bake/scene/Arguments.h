#pragma once

#include <functional>
#include <optional>

#include "Layouts.h"
#include "SceneNames.h"
#include "Statements.h"

class DMemoryWriter;

namespace bake {

/// The values of one statement, matched to the fields of its command.
class Arguments {
public:
    using Resolver = std::function<int(const std::string& word, params::As meaning)>;

    Arguments(const CommandLayout& layout, const Statement& statement);

    /// Writes every field as a scene file holds it.
    void write(DMemoryWriter& out, const Resolver& resolve) const;
    /// The value given for a field, as written; null when it is left to its default.
    const std::string* given(std::string_view field) const;
    /// The same for the checks across scenes, which name fields in their own code: a field that the command lacks
    /// throws std::logic_error, so that a check never reads a field that is not there.
    std::optional<std::string> word(std::string_view field) const;
    /// Whether the field holds what `word` stands for, as given or by the field's default: for a switch, "no" and 0
    /// are one value, and a switch left out is its default.
    bool is(std::string_view field, std::string_view word) const;

private:
    const FieldLayout* find(std::string_view name) const;
    const FieldLayout& require(std::string_view name) const;
    std::vector<const FieldLayout*> unnamedFields() const;
    void give(const std::string& name, const std::string& value);
    void writeField(DMemoryWriter& out, const FieldLayout& field, const Resolver& resolve) const;
    [[noreturn]] void fail(const std::string& reason) const;

    const CommandLayout& layout_;
    const Statement& statement_;
    std::map<std::string, std::string> given_;
};

/// The values of a statement, read as the assembler reads them: by the fields of its command, or, for a "unit" line,
/// by those of the table that holds it (`friends`, `enemies`). Nothing for a line of no command, such as "list" or a
/// lone "}", or one whose values its command refuses, which the assembler reports.
std::optional<Arguments> argumentsOf(const Statement& statement, std::string_view table = {});

}  // namespace bake
