/*
 * Carries out the byte-string operations on unchanging buffers that handles share. An operation
 * with a different result builds a new buffer, while toString, and trim or replace when they have
 * nothing to do, can hand back the same one. Handles reach their buffer through operator->, which
 * puts an empty one in place of null, so reading a null handle works like reading empty text.
 */
#include "core/DString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace {

int toPosition(std::size_t found) {
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

}  // namespace

DString DStringBuf::cat(std::string_view left, std::string_view right) {
    return std::string(left).append(right);
}
DString DStringBuf::valueOf(char byte) {
    // The count is needed because a lone char has no terminator; a NUL byte gives an empty string,
    // not a null one.
    return {&byte, 1};
}
DString DStringBuf::valueOf(int number) {
    return std::to_string(number);
}

int DStringBuf::charAt(int index) const {
    return index >= 0 && index < length() ? static_cast<signed char>(text[index]) : 0;
}

int DStringBuf::hashCode() const {
    std::uint32_t hash = 0;
    // Unsigned arithmetic lets long texts wrap around without undefined behaviour. "ab" gives 97 *
    // 31 + 98 = 3105.
    for (const unsigned char byte : text) hash = hash * 31 + byte;
    return static_cast<int>(hash);
}

int DStringBuf::indexOf(int byte, int from) const {
    // The view takes in the terminator, so a search for 0 in "abc" gives 3, the length.
    const std::string_view withTerminator(text.c_str(), text.size() + 1);
    return toPosition(withTerminator.find(static_cast<char>(byte), std::max(from, 0)));
}

int DStringBuf::indexOf(const DString& part, int from) const {
    return toPosition(text.find(part.view(), std::max(from, 0)));
}

int DStringBuf::lastIndexOf(int byte, int from) const {
    // A start past the end is pulled back to the last byte; empty text starts at -1 and skips the
    // loop.
    for (int i = std::min(from, length() - 1); i >= 0; --i) {
        if (charAt(i) == byte) return i;
    }
    return -1;
}

int DStringBuf::lastIndexOf(const DString& part, int from) const {
    // rfind takes an unsigned position, so a negative start would turn into a huge one and search
    // the whole text.
    return from < 0 ? -1 : toPosition(text.rfind(part.view(), from));
}

int DStringBuf::compareTo(const DString& other) const {
    return text.compare(other.view());
}
bool DStringBuf::equals(const DString& other) const {
    return !other.isNull() && text == other.view();
}
bool DStringBuf::endsWith(const DString& part) const {
    return text.ends_with(part.view());
}

bool DStringBuf::startsWith(const DString& part, int position) const {
    // The range check comes first because substr throws past the end. A position equal to the
    // length is allowed and matches only an empty part.
    return position >= 0 && position <= length() && std::string_view(text).substr(position).starts_with(part.view());
}

DString DStringBuf::substring(int begin) const {
    return substring(begin, length());
}

DString DStringBuf::substring(int begin, int end) const {
    // begin is settled first, as it is the lower bound for end: on "hello", (-2, 3) gives "hel"
    // and (3, 1) gives an empty string.
    begin = std::clamp(begin, 0, length());
    return {text.c_str() + begin, std::clamp(end, begin, length()) - begin};
}

DString DStringBuf::trim() const {
    // " ab " gives begin 1 and end 3. Text of blanks alone gives -1 and 0, which substring turns
    // into an empty string.
    const int begin = toPosition(text.find_first_not_of(' '));
    const int end = toPosition(text.find_last_not_of(' ')) + 1;
    return begin <= 0 && end == length() ? toString() : substring(begin, end);
}

DString DStringBuf::replace(char from, char to) const {
    if (text.empty()) return toString();
    std::string changed = text;
    std::ranges::replace(changed, from, to);
    // The conversion reads up to the first NUL, so replacing 'b' with NUL in "abc" leaves "a".
    return changed;
}

DString DStringBuf::reverse() const {
    return std::string(text.rbegin(), text.rend());
}
DString DStringBuf::clone() const {
    return text;
}

DString DStringBuf::toString() const {
    // The lock yields nothing for a buffer that no shared_ptr owns, such as the static one behind
    // null handles; that one is copied instead.
    auto self = weak_from_this().lock();
    return self ? DString(std::move(self)) : clone();
}

DString::DString(const char* text) {
    if (text) buffer = std::make_shared<DStringBuf>(text);
}

DString::DString(const char* bytes, int count) {
    if (bytes) buffer = std::make_shared<DStringBuf>(std::string_view(bytes, std::max(count, 0)));
}

DString DString::format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The first pass only measures, without the terminator.
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (length < 0) return {};

    std::string text(length, '\0');
    // The first pass used up the argument list, so it must be started again.
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

const DStringBuf* DString::operator->() const {
    static const DStringBuf empty;
    return buffer ? buffer.get() : &empty;
}
