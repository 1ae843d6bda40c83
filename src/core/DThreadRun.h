#pragma once

#include <deque>
#include <memory>

#include "core/DRunnable.h"

/// The queue of work that the main thread runs at the start of each frame. It takes no lock.
class DThreadRun {
public:
    DThreadRun() = default;
    DThreadRun(const DThreadRun&) = delete;
    DThreadRun& operator=(const DThreadRun&) = delete;
    ~DThreadRun() {
        for (DRunnable* unit : units) unit->cleanup();
    }

    /// The unit must stay valid until it has run.
    void addRunnable(DRunnable* unit) { units.push_back(unit); }

    /// For a unit made with deleteAfterRun.
    void addRunnable(std::unique_ptr<DRunnable> unit) { addRunnable(unit.release()); }

    /// Runs in order of arrival until nothing is left, units queued meanwhile included.
    void runList() {
        while (!units.empty()) {
            DRunnable* unit = units.front();
            units.pop_front();
            unit->run();
            unit->cleanup();
        }
    }

private:
    std::deque<DRunnable*> units;
};
