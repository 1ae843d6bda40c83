#pragma once

#include <algorithm>
#include <iterator>
#include <map>
#include <type_traits>

// Which field of a save record goes with which member of the game is written down once, as calls of
// `link(field, member)`. `Saving` and `Loading` are the two ways to walk such a table.

/// Numbers and enumerations are cast, whatever their widths.
template <class From, class To>
void transfer(const From& from, To& to) {
    if constexpr (std::is_same_v<From, To>) {
        to = from;
    } else {
        to = static_cast<To>(from);
    }
}

/// As many elements from the start as both hold.
template <class From, class To>
void transferPrefix(const From& from, To&& to) {
    std::copy_n(std::begin(from), std::min<size_t>(std::size(from), std::size(to)), std::begin(to));
}

/// Replaces the whole map.
template <class From, class To>
void transferEntries(const From& from, To& to) {
    to.clear();
    for (const auto& [key, value] : from) transfer(value, to[static_cast<typename To::key_type>(key)]);
}

struct Saving {
    void operator()(auto& field, const auto& member) const { transfer(member, field); }
    void prefix(auto&& field, const auto& member) const { transferPrefix(member, field); }
    void entries(auto& field, const auto& member) const { transferEntries(member, field); }
};

struct Loading {
    void operator()(const auto& field, auto& member) const { transfer(field, member); }
    void prefix(const auto& field, auto&& member) const { transferPrefix(field, member); }
    void entries(const auto& field, auto& member) const { transferEntries(field, member); }
};
