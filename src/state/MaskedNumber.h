#pragma once

#include <cstdint>

/// A fresh masking key. Keys have a generator of their own, so writing a number never shifts the dice.
uint64_t drawMaskKey();

/// A number that never lies in memory as itself, to keep memory editors off it.
template <class T>
class MaskedNumber {
public:
    MaskedNumber(T value = 0) { set(value); }

    T get() const { return static_cast<T>(word_ ^ key_); }
    operator T() const { return get(); }
    void set(T value) {
        key_ = static_cast<T>(drawMaskKey());
        word_ = static_cast<T>(value ^ key_);
    }
    /// The setters' convention: a value of 0 or more is stored, a negative one means "add the delta".
    void setOrAdd(int64_t value, int64_t delta) { set(static_cast<T>(value >= 0 ? value : get() + delta)); }

private:
    T word_;
    T key_;
};
