#pragma once

#include <functional>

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

private:
    const FieldLayout* find(std::string_view name) const;
    std::vector<const FieldLayout*> unnamedFields() const;
    void give(const std::string& name, const std::string& value);
    void writeField(DMemoryWriter& out, const FieldLayout& field, const Resolver& resolve) const;
    [[noreturn]] void fail(const std::string& reason) const;

    const CommandLayout& layout_;
    const Statement& statement_;
    std::map<std::string, std::string> given_;
};

}  // namespace bake
