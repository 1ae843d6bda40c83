/*
 * Masks each line that has a reader, then sends it to standard error, the listener or both. The
 * threshold and the listener share one mutex, which is held through the whole output, so lines
 * from several threads don't mix. `masked` walks the text word by word and hides phone-shaped
 * words and the values that follow secret names.
 */
#include "platform/engine/system/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

#include "platform/engine/base/Immortal.h"

namespace engine::log {
namespace {

constexpr std::string_view kMask = "***";
constexpr std::string_view kLevelNames[] = {"debug", "info", "warning", "error"};
constexpr size_t kPhoneDigits = 11;

/// A member is secret when its name ends in one of these, whatever the case.
constexpr std::string_view kSecretEndings[] = {"token",       "sign",      "signature", "validatecode", "phone",
                                               "phonenumber", "phonenum",  "mobile",    "password",     "secret",
                                               "visitor",     "visitorid", "idcard"};

struct State {
    std::mutex mutex;
    Level threshold = Level::Info;
    std::function<void(Level, const std::string&)> listener;
};

// Never destroyed: other static objects log while the process ends.
State& state() {
    return immortal<State>();
}

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isSecretName(std::string_view word) {
    // Underscores and case are dropped before comparing, so "Access_Token" becomes "accesstoken"
    // and matches "token".
    std::string name;
    for (const unsigned char c : word)
        if (c != '_') name += static_cast<char>(std::tolower(c));
    return std::ranges::any_of(kSecretEndings, [&](std::string_view ending) { return name.ends_with(ending); });
}

bool isPhoneNumber(std::string_view word) {
    // The whole word must fit: eleven digits inside a longer run of digits or letters are left as
    // they are.
    return word.size() == kPhoneDigits && word[0] == '1' && word.find_first_not_of("0123456789") == word.npos;
}

/// Where the value starts when `rest` begins like `": "` or `=`; npos when no value follows the name.
size_t valueOffset(std::string_view rest) {
    // In `": "abc"` the colon is at 1 and the value starts at 4. Skipping backslashes as well lets
    // this work on JSON that is quoted inside another string.
    const size_t separator = rest.find_first_not_of("\\\" ");
    if (separator == rest.npos || (rest[separator] != ':' && rest[separator] != '=')) return rest.npos;
    // A scope operator follows a name in code and brings no value.
    if (rest.substr(separator).starts_with("::")) return rest.npos;
    return rest.find_first_not_of("\\\" ", separator + 1);
}

}  // namespace

std::string masked(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        const size_t length = std::ranges::find_if_not(text, isWordChar) - text.begin();
        // A character outside words is taken alone, so each round removes at least one and the
        // loop ends.
        const std::string_view word = text.substr(0, std::max<size_t>(length, 1));
        text.remove_prefix(word.size());
        result += isPhoneNumber(word) ? kMask : word;
        if (length == 0 || !isSecretName(word)) continue;

        const size_t start = valueOffset(text);
        if (start == text.npos) continue;
        // For "token=abc&x=1" the rest is "=abc&x=1", with start 1 and end 4: the result gets
        // "=***" and the walk goes on at "&x=1". In "token=&x=1" both are 1, so nothing is masked.
        const size_t end = std::min(text.find_first_of("\\\"&,} \n", start), text.size());
        result += text.substr(0, start);
        if (end > start) result += kMask;
        text.remove_prefix(end);
    }
    return result;
}

void write(Level level, std::string_view text) {
    State& log = state();
    const std::scoped_lock lock(log.mutex);
    // Without a reader the line is dropped before the cost of masking.
    if (level < log.threshold && !log.listener) return;
    const std::string line = masked(text);
    if (level >= log.threshold)
        std::fputs(fmt::format("[{}] {}\n", kLevelNames[static_cast<int>(level)], line).c_str(), stderr);
    // The listener runs with the mutex held, so it must not log or call the setters here, which
    // would lock it again.
    if (log.listener) log.listener(level, line);
}

void setThreshold(Level level) {
    const std::scoped_lock lock(state().mutex);
    state().threshold = level;
}

void setListener(std::function<void(Level, const std::string&)> listener) {
    const std::scoped_lock lock(state().mutex);
    state().listener = std::move(listener);
}

}  // namespace engine::log
