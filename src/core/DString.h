#pragma once

#include <memory>
#include <string>
#include <string_view>

class DString;

/// The unchanging bytes behind a DString. Positions are byte positions; -1 is "not found".
class DStringBuf : public std::enable_shared_from_this<DStringBuf> {
public:
    DStringBuf() = default;
    /// Keeps the text up to its first NUL.
    explicit DStringBuf(std::string_view bytes) : text(bytes.substr(0, bytes.find('\0'))) {}

    static DString cat(std::string_view left, std::string_view right);
    static DString valueOf(char byte);
    static DString valueOf(int number);

    int length() const { return static_cast<int>(text.size()); }
    const char* getNativeCharPtr() const { return text.c_str(); }
    /// The byte as a signed value; 0 outside the text.
    int charAt(int index) const;
    int hashCode() const;

    int indexOf(int byte, int from = 0) const;
    int indexOf(const DString& part, int from = 0) const;
    int lastIndexOf(int byte) const { return lastIndexOf(byte, length() - 1); }
    int lastIndexOf(int byte, int from) const;
    int lastIndexOf(const DString& part) const { return lastIndexOf(part, length() - 1); }
    int lastIndexOf(const DString& part, int from) const;

    int compareTo(const DString& other) const;
    bool equals(const DString& other) const;
    bool startsWith(const DString& part, int position = 0) const;
    bool endsWith(const DString& part) const;

    DString substring(int begin) const;
    DString substring(int begin, int end) const;
    /// Removes blanks only: tabs and line ends stay.
    DString trim() const;
    DString replace(char from, char to) const;
    DString reverse() const;
    DString clone() const;
    /// A handle that shares this buffer.
    DString toString() const;

private:
    std::string text;
};

/// A handle to shared text. It may be null, which is not the same as empty, though it reads as empty.
class DString {
public:
    DString() = default;
    DString(const char* text);
    DString(const char* bytes, int count);
    DString(const std::string& text) : DString(text.c_str()) {}
    explicit DString(std::shared_ptr<const DStringBuf> shared) : buffer(std::move(shared)) {}

    /// Null when the formatter fails.
    [[gnu::format(printf, 1, 2)]] static DString format(const char* format, ...);

    bool isNull() const { return !buffer; }
    bool isEmpty() const { return view().empty(); }
    bool IsNullOrEmpty() const { return isEmpty(); }

    /// Null for a null string, where c_str() gives "".
    const char* getNativeCharPtr() const { return buffer ? buffer->getNativeCharPtr() : nullptr; }
    const char* c_str() const { return (*this)->getNativeCharPtr(); }
    std::string_view view() const { return {c_str(), static_cast<std::size_t>((*this)->length())}; }
    std::string str() const { return std::string(view()); }

    const DStringBuf* operator->() const;
    char operator[](int index) const { return static_cast<char>((*this)->charAt(index)); }

    DString& operator+=(const DString& other) { return *this = *this + other; }
    friend DString operator+(const DString& left, const DString& right) {
        return DStringBuf::cat(left.view(), right.view());
    }
    friend bool operator==(const DString& left, const DString& right) {
        return left.isNull() == right.isNull() && left.view() == right.view();
    }

private:
    std::shared_ptr<const DStringBuf> buffer;
};
