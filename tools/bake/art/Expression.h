#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bake {

using Parameters = std::vector<std::pair<std::string, std::string>>;

/// Named values, and the small expression language of templates and manifests (docs/content.md).
/// Mistakes throw std::invalid_argument.
class Scope {
public:
    explicit Scope(const Scope* outer = nullptr) : outer_(outer) {}

    void set(const std::string& name, std::string value) { values_[name] = std::move(value); }
    void setNumber(const std::string& name, double value);
    /// Sets each parameter to its expanded text, in order.
    void setAll(const Parameters& parameters);

    const std::string* find(const std::string& name) const;
    /// Starts to note whether `name`, set in this scope itself, is looked up from here on; false when it is not set
    /// here.
    bool watch(const std::string& name);
    bool watchedWasRead() const { return watchedRead_; }
    double number(const std::string& name, double fallback) const;

    /// Replaces every `$name` and `{expression}` of the text.
    std::string expand(std::string_view text) const;
    bool test(std::string_view expression) const;

private:
    const Scope* outer_;
    std::unordered_map<std::string, std::string> values_;
    std::string watched_;
    mutable bool watchedRead_ = false;
};

}  // namespace bake
