#pragma once

#include <cstdint>

/// One number for each of the five abilities. The members lie in the order that saves use; the subscript takes the
/// ability index (0 power, 1 intelligence, 2 defence, 3 explosion, 4 fortune), which is the ability code minus 951.
struct AbilityValues {
    static constexpr int kCount = 5;

    int32_t power = 0;
    int32_t defence = 0;
    int32_t intelligence = 0;
    int32_t explosion = 0;
    int32_t fortune = 0;

    int32_t& operator[](int index) { return this->*member(index); }
    int32_t operator[](int index) const { return this->*member(index); }
    bool operator==(const AbilityValues&) const = default;

private:
    static constexpr int32_t AbilityValues::*member(int index) {
        switch (index) {
            case 0: return &AbilityValues::power;
            case 1: return &AbilityValues::intelligence;
            case 2: return &AbilityValues::defence;
            case 3: return &AbilityValues::explosion;
            default: return &AbilityValues::fortune;
        }
    }
};
