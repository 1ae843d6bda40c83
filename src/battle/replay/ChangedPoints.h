#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "script/format/PartyParams.h"

class HistoryActor;
class Script;

/// The `ability` command that sets the value; none for a value that does not fit the command.
std::unique_ptr<Script> valueSetting(const HistoryActor& general, params::GeneralValue kind, int64_t value);

/// Some outcomes raise a general's level or points at once, while the commands of the action are written, and no
/// command of the record does that. Taken before the writing, this gives the replay the values that have changed since.
class ChangedPoints {
public:
    /// Of every general in the battle.
    ChangedPoints();
    explicit ChangedPoints(HistoryActor& general);
    /// Writes the changes into the record, before the commands that come after them.
    void record() const;

private:
    struct Points {
        HistoryActor* general;
        int level;
        int64_t maxHp, hp;
        int maxMp, mp;
    };

    static Points of(HistoryActor& general);

    std::vector<Points> before;
};
