/*
 * Stores worked-out abilities in one flat vector that is in use only between open and close. Both
 * find and keep go through slotOf, which turns a general's place in history->actors, the ability's
 * index and the choice with or without states into one slot. Outside that span, or during a pause,
 * find reports nothing and keep stores nothing.
 */
#include "state/general/battle/AbilityMemo.h"

#include <functional>
#include <limits>
#include <vector>

#include "platform/engine/base/Immortal.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr AbilityMemo::Kept kNotKept{std::numeric_limits<int64_t>::min(), 0};
constexpr int kPerGeneral = 2 * AbilityValues::kCount;

bool opened = false;
/// kPerGeneral values for each general of the table, in its order.
std::vector<AbilityMemo::Kept>& kept() {
    struct Held {
        std::vector<AbilityMemo::Kept> value;
    };
    return engine::immortal<Held>().value;
}

AbilityMemo::Kept* slotOf(const HistoryActor& general, int index, bool withStates) {
    // By place in the table rather than by id, which a table may repeat.
    const HistoryActor* first = history->actors.data();
    // Plain < on pointers into different arrays has no guaranteed result; std::less gives a total
    // order, so a general outside the table reliably gets no slot.
    const std::less<const HistoryActor*> before;
    if (before(&general, first) || !before(&general, first + history->actors.size())) return nullptr;
    const std::ptrdiff_t row = &general - first;
    if (std::ssize(kept()) < (row + 1) * kPerGeneral) kept().resize(history->actors.size() * kPerGeneral, kNotKept);
    // For row 2 and ability 3 this is 2 * kPerGeneral + 6 without states and + 7 with them.
    return &kept()[row * kPerGeneral + 2 * index + (withStates ? 1 : 0)];
}

}  // namespace

void AbilityMemo::open() {
    kept().assign(history->actors.size() * kPerGeneral, kNotKept);
    opened = true;
}

void AbilityMemo::close() {
    if (!opened) return;
    opened = false;
    kept().clear();
}

std::optional<AbilityMemo::Kept> AbilityMemo::find(const HistoryActor& general, int index, bool withStates) {
    if (!opened || paused > 0) return std::nullopt;
    const Kept* slot = slotOf(general, index, withStates);
    if (!slot || slot->value == kNotKept.value) return std::nullopt;
    return *slot;
}

void AbilityMemo::keep(const HistoryActor& general, int index, bool withStates, Kept value) {
    if (!opened || paused > 0) return;
    if (Kept* slot = slotOf(general, index, withStates)) *slot = value;
}
