#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Geometry.h"

namespace play {

class Player;

/// Ends the play; the text says what was seen instead.
struct StepFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The words after a step's name. Asking for one that is missing or of the wrong kind fails the step.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {}

    /// Splits at blanks; double quotes keep a phrase together and '#' starts a comment.
    static Arguments split(std::string_view line);

    size_t size() const { return words_.size(); }
    const std::string& word(size_t index) const;
    bool isNumber(size_t index) const;
    int number(size_t index) const;
    int numberOr(size_t index, int fallback) const { return index < size() ? number(index) : fallback; }
    engine::Vec2 point(size_t index) const;

    /// The words from `index` on.
    Arguments from(size_t index) const;
    std::string joined() const;

private:
    std::vector<std::string> words_;
};

struct Step {
    std::string_view name;
    void (*run)(Player&, const Arguments&);
};

/// Something that a play can expect, wait for or tap towards.
struct Condition {
    std::string_view name;
    /// Empty when it holds, else what is there instead.
    std::string (*mismatch)(const Arguments&);
};

std::span<const Step> inputSteps();
std::span<const Step> gameSteps();
std::span<const Condition> nodeConditions();
std::span<const Condition> gameConditions();

}  // namespace play
