#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace endurance {

/// How many mutations each test tries: a short dose by default, `QVGAME_MUTATIONS` for a long run.
inline int mutationCount(int shortDose) {
    const char* text = std::getenv("QVGAME_MUTATIONS");
    return text ? std::max(1, std::atoi(text)) : shortDose;
}

/// Damages bytes the way disks, transfers and hostile senders do: flipped bits, numbers at their limits, lost, doubled
/// or inserted runs and cut tails. The same seed gives the same damage.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : random_(seed) {}

    std::string bytes(std::string data) {
        const int rounds = 1 + below(3);
        for (int i = 0; i < rounds; ++i) damage(data);
        return data;
    }

    /// Keeps the text JSON and changes its values: other types, limits, missing members, shorter lists.
    nlohmann::json json(nlohmann::json value) {
        const int rounds = 1 + below(4);
        for (int i = 0; i < rounds; ++i) damageValue(pick(value));
        return value;
    }

    int below(int n) { return n <= 0 ? 0 : static_cast<int>(random_() % static_cast<uint32_t>(n)); }

private:
    enum class ByteDamage { FlipBit, LimitByte, LimitWord, DropRun, DoubleRun, InsertRun, CutTail, Count };
    enum class ValueDamage { Limit, OtherType, Null, Wrapped, EmptyObject, Shortened, LongerOrPath, Count };

    template <class Kind>
    Kind pickKind() {
        return static_cast<Kind>(below(static_cast<int>(Kind::Count)));
    }

    static constexpr int64_t kLimits[] = {0,     -1,     1,     127,   128,        255,
                                          32767, -32768, 65535, 65000, 2147483647, -2147483647 - 1};

    void damage(std::string& data) {
        if (data.empty()) {
            data.push_back(static_cast<char>(below(256)));
            return;
        }
        const size_t at = below(static_cast<int>(data.size()));
        switch (below(7)) {
            case 0: data[at] = static_cast<char>(data[at] ^ (1 << below(8))); break;
            case 1: data[at] = static_cast<char>(kLimits[below(std::size(kLimits))]); break;
            case 2: {  // a little-endian word at a limit
                const int64_t value = kLimits[below(std::size(kLimits))];
                const int width = below(2) ? 4 : 2;
                for (int b = 0; b < width && at + b < data.size(); ++b)
                    data[at + b] = static_cast<char>(value >> (8 * b));
                break;
            }
            case 3: data.erase(at, 1 + below(16)); break;
            case 4: data.insert(at, data.substr(at, 1 + below(16))); break;
            case 5: data.insert(at, std::string(1 + below(8), static_cast<char>(below(256)))); break;
            default: data.resize(at); break;
        }
    }

    /// A random element of the tree, the root included.
    nlohmann::json& pick(nlohmann::json& value) {
        nlohmann::json* at = &value;
        while ((at->is_array() || at->is_object()) && !at->empty() && below(4) != 0) {
            auto it = at->begin();
            std::advance(it, below(static_cast<int>(at->size())));
            at = &*it;
        }
        return *at;
    }

    void damageValue(nlohmann::json& value) {
        switch (below(7)) {
            case 0: value = kLimits[below(std::size(kLimits))]; break;
            case 1: value = value.is_number() ? nlohmann::json(value.dump()) : nlohmann::json(-1); break;
            case 2: value = nullptr; break;
            case 3: value = nlohmann::json::array({value}); break;
            case 4: value = nlohmann::json::object(); break;
            case 5:
                if (value.is_array() && !value.empty())
                    value.erase(value.begin() + below(static_cast<int>(value.size())));
                else if (value.is_object() && !value.empty())
                    value.erase(value.begin());
                else
                    value = 3.5e12;
                break;
            default:
                if (value.is_string())
                    value = value.get<std::string>() + std::string(1 + below(40), '9');
                else
                    value = "../../" + std::to_string(below(1000));
                break;
        }
    }

    std::mt19937 random_;
};

}  // namespace endurance
