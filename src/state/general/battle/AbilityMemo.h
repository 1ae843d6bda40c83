#pragma once

#include <cstdint>
#include <optional>

class HistoryActor;

/// While the computer weighs thousands of actions on an unchanging field, a general's ability comes out the same every
/// time it is asked for, but for the term of the general that it is weighed against. The memo keeps each for as long as
/// the aura census lasts. An aura's chance is rolled even when it is certain; an ability whose working drew only such
/// numbers is kept with their count, and taking it from the memo draws as many again, so that the dice go on as they
/// would have. One that a real roll went into is never kept: asking again has to roll again.
class AbilityMemo {
public:
    static void open();
    static void close();

    struct Kept {
        int64_t value;
        uint32_t draws;
    };
    /// Without the opponent's term.
    static std::optional<Kept> find(const HistoryActor& general, int index, bool withStates);
    static void keep(const HistoryActor& general, int index, bool withStates, Kept kept);

    /// Numbers drawn whose values decide nothing.
    static void noteIdleDraws(uint64_t count = 1) { idleDraws += count; }
    static uint64_t idle() { return idleDraws; }

    /// While one exists, abilities are worked out afresh and not kept: a general's states are borrowed to see what
    /// would change.
    class Pause {
    public:
        Pause() { ++paused; }
        ~Pause() { --paused; }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
    };

private:
    static inline int paused = 0;
    static inline uint64_t idleDraws = 0;
};
