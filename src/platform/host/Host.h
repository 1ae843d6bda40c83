#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace host {

/// A static method of the application's Java side. It takes texts and ints, and gives one of them, a boolean or
/// nothing.
struct Method {
    const char* className;
    const char* name;
    const char* signature;
};

using Argument = std::variant<int, std::string>;

struct Answer {
    int number = 0;  ///< Also a boolean.
    std::string text;
};

/// The application around the game: a Java one once a virtual machine has loaded the library, else the desktop.
class Host {
public:
    virtual ~Host() = default;

    static Host& current();
    /// Null puts the desktop back.
    static void install(std::unique_ptr<Host> host);

    virtual bool has(const Method& method) = 0;
    /// Nothing when there is no such method.
    virtual std::optional<Answer> call(const Method& method, std::span<const Argument> arguments) = 0;
};

/// An http or https address without blanks or control characters.
bool isWebAddress(std::string_view url);

}  // namespace host
