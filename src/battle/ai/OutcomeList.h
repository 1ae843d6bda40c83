#pragma once

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "battle/ai/ActionSingleGain.h"

/// The outcomes of one action. An outcome keeps its address while others are added, and a range-for also reaches those
/// added on its way. Clearing keeps the storage, so a list that is refilled for each candidate stops allocating.
class OutcomeList {
public:
    template <class List>
    struct Cursor {
        auto& operator*() const { return (*list)[index]; }
        void operator++() { ++index; }
        bool operator==(std::default_sentinel_t) const { return index >= list->size(); }

        List* list;
        int index;
    };

    OutcomeList() = default;
    OutcomeList(OutcomeList&& other) noexcept { swap(other); }
    OutcomeList& operator=(OutcomeList&& other) noexcept {
        clear();
        swap(other);
        return *this;
    }

    int size() const { return count; }
    bool empty() const { return count == 0; }
    ActionSingleGain& operator[](int index) { return *slots[index]; }
    const ActionSingleGain& operator[](int index) const { return *slots[index]; }
    ActionSingleGain& back() { return *slots[count - 1]; }
    const ActionSingleGain& back() const { return *slots[count - 1]; }

    ActionSingleGain& add(const ActionSingleGain& outcome) {
        if (count == static_cast<int>(slots.size()))
            slots.push_back(std::make_unique<ActionSingleGain>(outcome));
        else
            *slots[count] = outcome;
        return *slots[count++];
    }

    void clear() { count = 0; }

    void swap(OutcomeList& other) noexcept {
        slots.swap(other.slots);
        std::swap(count, other.count);
    }

    Cursor<OutcomeList> begin() { return {this, 0}; }
    Cursor<const OutcomeList> begin() const { return {this, 0}; }
    std::default_sentinel_t end() const { return {}; }

private:
    std::vector<std::unique_ptr<ActionSingleGain>> slots;
    int count = 0;
};
