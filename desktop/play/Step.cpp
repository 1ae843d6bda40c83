#include "play/Step.h"

#include <fmt/format.h>

#include <charconv>
#include <iomanip>
#include <optional>
#include <sstream>

namespace play {
namespace {

std::optional<int> parseNumber(const std::string& word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || *end != '\0') return std::nullopt;
    return value;
}

}  // namespace

Arguments Arguments::split(std::string_view line) {
    std::istringstream stream{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; (stream >> std::ws).peek() != '#' && stream >> std::quoted(word);) words.push_back(word);
    return Arguments(std::move(words));
}

const std::string& Arguments::word(size_t index) const {
    if (index >= size()) throw StepFailure("an argument is missing");
    return words_[index];
}

bool Arguments::isNumber(size_t index) const {
    return index < size() && parseNumber(words_[index]);
}

int Arguments::number(size_t index) const {
    if (const auto value = parseNumber(word(index))) return *value;
    throw StepFailure(fmt::format("\"{}\" is not a number", word(index)));
}

engine::Vec2 Arguments::point(size_t index) const {
    return {static_cast<float>(number(index)), static_cast<float>(number(index + 1))};
}

Arguments Arguments::from(size_t index) const {
    return Arguments({words_.begin() + static_cast<ptrdiff_t>(std::min(index, size())), words_.end()});
}

std::string Arguments::joined() const {
    return fmt::format("{}", fmt::join(words_, " "));
}

}  // namespace play
