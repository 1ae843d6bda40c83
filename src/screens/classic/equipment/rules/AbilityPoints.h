#pragma once

#include <array>
#include <cstdint>

#include "screens/classic/equipment/rules/ScreenGeneration.h"

class HistoryActor;

// These add to one of the five abilities, by its index.
void raiseBaseAbility(HistoryActor& general, int index, int amount);
void raiseCurrentAbility(HistoryActor& general, int index, int amount);
void raiseExtraAbility(HistoryActor& general, int index, int amount);
/// What one stored unit of a base ability is shown as.
int baseAbilityStep();

/// Shares out a general's free points. The newer screen writes each point at once and can take it back until `confirm`;
/// the older one writes nothing before `confirm`, and raises the current abilities too.
class AbilityPoints {
public:
    /// The five abilities come first, by their index.
    enum Value { kPower, kIntelligence, kDefence, kExplosion, kFortune, kHp, kMp, kValueCount };

    explicit AbilityPoints(ScreenGeneration generation) : atOnce_(generation == ScreenGeneration::Newer) {}

    /// Forgets what was allotted. Without a general there are no points.
    void start(HistoryActor* general);
    void plus(Value value);
    void minus(Value value);
    void confirm();

    int remaining() const;
    int allotted(Value value) const { return allotted_[value]; }
    int allottedInAll() const;
    /// The value as the screens show it.
    int64_t shown(Value value) const;

private:
    void write(Value value, int points);

    bool atOnce_;
    HistoryActor* general_ = nullptr;
    std::array<int, kValueCount> allotted_{};
};
