#pragma once

#include <algorithm>
#include <cstdint>

#include "data/Table.h"
#include "data/codes/Effect.h"
#include "state/general/ActorCodes.h"

class HistoryActor;
struct Seid;

/// `Effect::None` for an id that the table does not hold.
Effect effectType(int seid);

/// One special effect on its way into a general. Each family of types has its own source file.
class EffectApplication {
public:
    /// `cause` is the effect that named this one, if any.
    EffectApplication(HistoryActor& actor, int seid, SEID_TYPE source, int level,
                      const EffectApplication* cause = nullptr);

    void run();

private:
    bool isBlocked() const;
    /// Applies an effect that this one names. False, with nothing done, when that would go round in a circle.
    bool applyNamed(int seid, SEID_TYPE source, int level) const;

    // Each is false when the type belongs to another family.
    bool addAbilityBonus();
    bool fillSingleSlot();
    bool fillSlotGroup();
    bool castRangeEffect();
    bool keepRecord();
    bool keepInContainer();
    bool followLink();
    bool setFlag();

    void addMp(int amount, bool everyItemRemembers);
    void lockStates();
    void handToOpponents();
    void keepStealing();
    void keepSummedBonus();

    template <class T>
    static void keepLarger(T& slot, int value) {
        if (value > slot) slot = static_cast<T>(value);
    }
    template <class T>
    static void keepSmallestNonZero(T& slot, int value) {
        if (slot == 0 || value < slot) slot = static_cast<T>(value);
    }

    HistoryActor& actor_;
    const int seid_;
    const SEID_TYPE source_;
    const int level_;
    const EffectApplication* const cause_;
    const Seid* const row_;  ///< null for an effect that the table does not hold
    const Effect type_;
    const NumberList& v_;  ///< the effect's numbers; 0 past their end
    bool logged_ = true;
};
