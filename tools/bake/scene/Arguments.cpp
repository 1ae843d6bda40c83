/*
 * Matches the words of one statement to the fields of its command and writes them in binary form.
 * The constructor settles the names: NAME=VALUE words go in first, bare words then fill the fields
 * still open, and given_ ends up with the texts by field name. The queries read that map, while
 * write() goes through the layout in order, has the resolver turn words into numbers and fills in
 * defaults. Values that do not suit the command become a BakeError at the statement's place.
 */
#include "Arguments.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "core/DMemoryWriter.h"

namespace bake {
namespace {

using Form = FieldLayout::Form;

/// These take the values that have no name before the other fields do.
bool comesFirst(const FieldLayout* field) {
    const std::string_view name = field->name;
    return field->fallback == params::kRequired || name == "general" || name == "x" || name == "y" || name == "value";
}

}  // namespace

// Both references are kept, so the layout and the statement have to outlive this object.
Arguments::Arguments(const CommandLayout& layout, const Statement& statement) : layout_(layout), statement_(statement) {
    std::vector<std::string> bare;
    const bool guarded = !statement.words.empty() && statement.words[0] == "if";
    // A guarded statement starts with "if", which moves the command to the second word and its
    // values to the third.
    for (std::size_t i = guarded ? 2 : 1; i < statement.words.size(); ++i) {
        const std::string& word = statement.words[i];
        if (const auto equals = word.find('='); equals != std::string::npos)
            give(word.substr(0, equals), word.substr(equals + 1));
        else
            bare.push_back(word);
    }
    // Curly quotes, as a word processor puts them, are no quotes to the bake: the text would read as values.
    for (const std::string_view curly : {"\u201C", "\u201D", "\u2018", "\u2019"})
        if (std::ranges::any_of(statement.words,
                                [&](const std::string& word) { return word.find(curly) != std::string::npos; }))
            fail(
                fmt::format("its quotes are curly ({}), which the bake reads as part of the values, not as quotes; "
                            "write the text between straight quotes, \"like this\"",
                            curly));
    // This has to wait until the named values are in, so that a bare word does not land on a field
    // already named. With fields a, b and c of equal rank and b=7 given, the bare words 1 2 go to
    // a and c.
    const auto open = unnamedFields();
    if (bare.size() > open.size()) fail("too many values");
    for (std::size_t i = 0; i < bare.size(); ++i) give(open[i]->name, bare[i]);

    if (statement.text && !find("text")) fail("it takes no text");
    // A mode that the statement gives itself stays, since try_emplace() does not overwrite.
    if (layout.code == ScriptCode::BGSet && given_.contains("floor")) given_.try_emplace("mode", "floor");
}

const FieldLayout* Arguments::find(std::string_view name) const {
    const auto found = std::ranges::find(layout_.fields, name, &FieldLayout::name);
    return found == layout_.fields.end() ? nullptr : &*found;
}

const FieldLayout& Arguments::require(std::string_view name) const {
    if (const FieldLayout* field = find(name)) return *field;
    throw std::logic_error(fmt::format("{} has no field \"{}\"", layout_.name, name));
}

std::vector<const FieldLayout*> Arguments::unnamedFields() const {
    std::vector<const FieldLayout*> fields;
    for (const FieldLayout& field : layout_.fields)
        if (field.form != Form::Text && !given_.contains(field.name)) fields.push_back(&field);
    // The partition is stable, so within both groups the fields keep the order of the layout.
    std::ranges::stable_partition(fields, comesFirst);
    return fields;
}

void Arguments::give(const std::string& name, const std::string& value) {
    const FieldLayout* field = find(name);
    if (!field) {
        std::vector<std::string_view> names;
        for (const FieldLayout& known : layout_.fields) names.push_back(known.name);
        fail(fmt::format("there is no field \"{}\" (it has: {})", name, fmt::join(names, ", ")));
    }
    if (field->form == Form::Text) fail("its text goes in quotes, without a name");
    // For a field x with a companion xKind, x=$5 is stored as xKind=var and x=5. Without a
    // companion the $ stays in the value and reaches the resolver. Giving xKind as well counts as
    // giving it twice.
    const bool fromVariable = value.starts_with('$') && find(name + "Kind");
    if (fromVariable) give(name + "Kind", "var");
    if (!given_.try_emplace(name, value.substr(fromVariable ? 1 : 0)).second)
        fail(fmt::format("\"{}\" is given twice", name));
}

void Arguments::write(DMemoryWriter& out, const Resolver& resolve) const {
    for (const FieldLayout& field : layout_.fields) writeField(out, field, resolve);
}

const std::string* Arguments::given(std::string_view field) const {
    const auto found = given_.find(std::string(field));
    return found == given_.end() ? nullptr : &found->second;
}

std::optional<std::string> Arguments::word(std::string_view field) const {
    require(field);
    const std::string* value = given(field);
    return value ? std::optional(*value) : std::nullopt;
}

bool Arguments::is(std::string_view name, std::string_view word) const {
    const FieldLayout& field = require(name);
    // A name is tried first, then a number that has to use up the whole text, so a number with a
    // letter behind it does not count as one.
    const auto valueOf = [&](std::string_view text) -> std::optional<int> {
        if (const auto named = namedValue(std::string(text), field.meaning)) return named;
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        return error == std::errc{} && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
    };
    const auto wanted = valueOf(word);
    const std::string* value = given(name);
    if (!value) return field.fallback != params::kRequired && wanted == field.fallback;
    const auto held = valueOf(*value);
    // When either side has no single value, as with a list such as 1,2, the texts themselves are
    // compared.
    return held && wanted ? *held == *wanted : *value == word;
}

void Arguments::writeField(DMemoryWriter& out, const FieldLayout& field, const Resolver& resolve) const {
    constexpr int16_t kTypeWord = 0;
    // Text comes from the statement and not from given_; a missing one is written as an empty
    // string with its closing zero.
    if (field.form == Form::Text) {
        out.writeShort(kTypeWord);
        out.writeBytes(statement_.text.value_or(""));
        out.writeChar(0);
        return;
    }

    std::vector<int> values;
    if (const auto given = given_.find(field.name); given != given_.end())
        for (const std::string& word : split(given->second, ',')) values.push_back(resolve(word, field.meaning));
    if (values.empty() && field.fallback == params::kRequired) fail(fmt::format("\"{}\" is missing", field.name));
    // Only a Full field takes the whole range of int. A Slot is written as an int below, yet 40000
    // is refused for it.
    for (const int value : values)
        if (field.form != Form::Full && !std::in_range<int16_t>(value))
            fail(fmt::format("{} does not fit \"{}\"", value, field.name));

    if (field.form == Form::List) {
        // A list has one type word and a count before its values, and an optional one left out is
        // written with a count of 0. The other numeric forms repeat the type word before each
        // value.
        out.writeShort(kTypeWord);
        out.writeShort(static_cast<int16_t>(values.size()));
        for (const int value : values) out.writeShort(static_cast<int16_t>(value));
        return;
    }
    if (std::ssize(values) > field.count) fail(fmt::format("\"{}\" takes at most {}", field.name, field.count));
    // Missing values take the default: with a count of 3 and 5,6 given, the third is the fallback.
    values.resize(field.count, field.fallback);
    for (const int value : values) {
        out.writeShort(kTypeWord);
        if (field.form == Form::Slot || field.form == Form::Full)
            out.writeInt(value);
        else
            out.writeShort(static_cast<int16_t>(value));
    }
}

void Arguments::fail(const std::string& reason) const {
    throw BakeError(statement_.place, fmt::format("{}: {}", layout_.name, reason));
}

std::optional<Arguments> argumentsOf(const Statement& statement, std::string_view table) {
    const std::string command = commandOf(statement);
    const auto& layouts = commandLayouts();
    const auto layout =
        std::ranges::find(layouts, command == "unit" ? table : std::string_view(command), &CommandLayout::name);
    // A layout with entries describes a table, whose fields only a "unit" line may use; the line
    // that opens the table gets nothing here.
    if (layout == layouts.end() || (command == "unit") != (layout->entries > 0)) return std::nullopt;
    try {
        return Arguments(*layout, statement);
    } catch (const BakeError&) {
        return std::nullopt;
    }
}

}  // namespace bake
