#pragma once

#include <memory>

/// A unit of work for DThreadRun.
class DRunnable {
public:
    explicit DRunnable(bool deleteAfterRun) : ownsItself(deleteAfterRun) {}
    virtual ~DRunnable() = default;

    virtual void run() = 0;

    /// Deletes a unit that was made to be deleted after its run.
    void cleanup() {
        if (ownsItself) std::default_delete<DRunnable>()(this);
    }

private:
    bool ownsItself;
};
