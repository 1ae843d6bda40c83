#pragma once

#include <cstddef>
#include <string_view>

/// The text of a record's shape, read as the build makes the record: one that does not read stops the build at the
/// record's definition, with the shape's text and the words it may be written in.
namespace service {

namespace shape_text {

constexpr bool isNameLetter(char letter) {
    return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9') ||
           letter == '_';
}

/// Where the shape that begins at `at` of `text` ends, or `npos` where it does not read: one of the six words, a
/// list of a shape, or an object of shapes, each of them named or none, then `?`, `!` or both.
constexpr size_t shapeEndingAt(std::string_view text, size_t at) {
    constexpr size_t npos = std::string_view::npos;
    if (at >= text.size()) return npos;
    size_t end = npos;
    for (const std::string_view word : {"int", "num", "str", "bool", "any", "key"})
        if (text.substr(at, word.size()) == word &&
            (at + word.size() == text.size() || !isNameLetter(text[at + word.size()])))
            end = at + word.size();
    if (text[at] == '[') {
        end = shapeEndingAt(text, at + 1);
        if (end >= text.size() || text[end] != ']') return npos;
        ++end;
    } else if (text[at] == '{') {
        size_t next = at + 1;
        for (;;) {
            size_t name = next;
            while (name < text.size() && isNameLetter(text[name])) ++name;
            if (name > next && name < text.size() && text[name] == ':') next = name + 1;
            next = shapeEndingAt(text, next);
            if (next >= text.size()) return npos;
            if (text[next] == '}') break;
            if (text[next] != ',') return npos;
            ++next;
        }
        end = next + 1;
    }
    if (end == npos) return npos;
    if (end < text.size() && text[end] == '?') ++end;
    if (end < text.size() && text[end] == '!') ++end;
    return end;
}

/// Whether the whole text reads as one shape.
constexpr bool reads(std::string_view text) {
    return shapeEndingAt(text, 0) == text.size();
}

/// Never defined: a call of it where the build makes a record stops the build, which names the shape.
void aShapeThatDoesNotRead(const char* shape);

}  // namespace shape_text

/// A record's shape as the build reads it, so that a shape a bracket short never reaches the service.
class ShapeText {
public:
    consteval ShapeText(const char* text) : text_(text) {
        if (shape_text::reads(text)) return;
        shape_text::aShapeThatDoesNotRead(
            text);  // Write int, num, str, bool, any, key, [S], {S} or {a:S,b:T}, S? or S!.
    }
    const char* text() const { return text_; }

private:
    const char* text_;
};

}  // namespace service
