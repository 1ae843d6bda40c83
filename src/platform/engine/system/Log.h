#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

/// The diagnostic log, safe on any thread. Tokens, signs and phone numbers are masked in every line.
namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

void write(Level level, std::string_view text);

/// Lines below this level stay off standard error. The default is Info.
void setThreshold(Level level);

/// Also hands every line, whatever its level, to the listener. An empty function removes it.
void setListener(std::function<void(Level, const std::string&)> listener);

/// The text with the values of secret members (JSON, form or header) and anything shaped like a phone number hidden.
std::string masked(std::string_view text);

template <class... Args>
void debug(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Debug, fmt::vformat(format, fmt::make_format_args(args...)));
}

template <class... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Info, fmt::vformat(format, fmt::make_format_args(args...)));
}

template <class... Args>
void warn(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
}

template <class... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Error, fmt::vformat(format, fmt::make_format_args(args...)));
}

}  // namespace engine::log
