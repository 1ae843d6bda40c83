#include "platform/engine/system/MainThread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/engine/system/Clock.h"

namespace engine {
namespace {

/// Most background work waits on the network, so the pool may outnumber the cores.
constexpr size_t kMaxWorkers = 8;

class Dispatcher {
public:
    ~Dispatcher() { stop(); }

    void post(MainThread::Job job) {
        const std::scoped_lock lock(mutex_);
        ready_.emplace(nextTicket_++, std::move(job));
    }

    void start(MainThread::Job work, MainThread::Job done) {
        const std::scoped_lock lock(mutex_);
        if (!taking_) return;
        // The completion stays here, so that what it captures is only ever touched on the main thread.
        completions_.emplace(nextTicket_, std::move(done));
        waiting_.push_back({nextTicket_++, std::move(work)});
        if (completions_.size() > workers_.size() && workers_.size() < kMaxWorkers)
            workers_.emplace_back([this] { serve(); });
        changed_.notify_all();
    }

    std::map<uint64_t, MainThread::Job> takeReady() {
        const std::scoped_lock lock(mutex_);
        return std::exchange(ready_, {});
    }

    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        while (true) {
            std::vector<uint64_t> waited;
            changed_.wait(lock, [&] {
                waited = waitedFor();
                wakeHeldPastTheirTime(waited);
                return std::ranges::all_of(waited, [this](uint64_t work) { return answersLate_.contains(work); });
            });
            // What is left waits for the rest to be done, which it is: each is told so once, with no lock held, as
            // its peer takes its own to answer.
            std::vector<MainThread::Job> answerNow;
            for (const uint64_t work : waited) answerNow.push_back(std::move(answersLate_.extract(work).mapped()));
            if (answerNow.empty()) return;
            lock.unlock();
            for (const MainThread::Job& job : answerNow) job();
            lock.lock();
        }
    }

    bool holdsWorkOff() {
        const std::scoped_lock lock(mutex_);
        return !heldUntil_.empty();
    }

    uint64_t currentWork() const { return currentTicket_.value_or(0); }

    void heldUntil(uint64_t work, int64_t untilMillis) {
        const std::scoped_lock lock(mutex_);
        if (!completions_.contains(work)) return;
        if (untilMillis == 0)
            heldUntil_.erase(work);
        else
            heldUntil_[work] = untilMillis;
        changed_.notify_all();
    }

    void answersLate(uint64_t work, MainThread::Job answerNow) {
        const std::scoped_lock lock(mutex_);
        if (!completions_.contains(work)) return;
        if (answerNow)
            answersLate_[work] = std::move(answerNow);
        else
            answersLate_.erase(work);
        changed_.notify_all();
    }

    void wakeWith(MainThread::Job wake) {
        const std::scoped_lock lock(mutex_);
        if (!currentTicket_) return;
        if (wake)
            wakes_[*currentTicket_] = std::move(wake);
        else
            wakes_.erase(*currentTicket_);
    }

    /// The task of the calling pool thread is waited for no more.
    void letGo() {
        const std::scoped_lock lock(mutex_);
        if (!currentTicket_) return;
        letGo_.insert(*currentTicket_);
        changed_.notify_all();
    }

    void stop() {
        {
            const std::scoped_lock lock(mutex_);
            stopping = true;
            // Work that waits for its peer would otherwise see the stop only at its next look.
            for (const auto& [work, wake] : wakes_) wake();
        }
        changed_.notify_all();
        workers_.clear();
        waiting_.clear();
        completions_.clear();
        letGo_.clear();
        heldUntil_.clear();
        answersLate_.clear();
        wakes_.clear();
        wokenFor_.clear();
        takeReady();
        stopping = false;
    }

    void stopTaking() {
        const std::scoped_lock lock(mutex_);
        taking_ = false;
    }

    std::atomic<bool> stopping = false;

private:
    struct Task {
        uint64_t ticket;
        MainThread::Job work;
    };

    /// The work that a headless tick waits for now: neither let go nor held until later on the clock.
    std::vector<uint64_t> waitedFor() const {
        // The clock moves on the main thread alone, between the waits of its ticks.
        const int64_t now = Clock::steadyMillis();
        std::vector<uint64_t> waited;
        for (const auto& [work, done] : completions_) {
            const auto held = heldUntil_.find(work);
            if (!letGo_.contains(work) && (held == heldUntil_.end() || now >= held->second)) waited.push_back(work);
        }
        return waited;
    }

    /// Wakes the work among `waited` whose hold has run out on the driven clock, once for each time that it was held
    /// until: it gives its peer up then, and would otherwise see so only at its next look while the tick waits for it.
    void wakeHeldPastTheirTime(const std::vector<uint64_t>& waited) {
        for (const uint64_t work : waited) {
            const auto held = heldUntil_.find(work);
            const auto wake = wakes_.find(work);
            if (held == heldUntil_.end() || wake == wakes_.end()) continue;
            if (std::exchange(wokenFor_[work], held->second) != held->second) wake->second();
        }
    }

    void serve() {
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return stopping || !waiting_.empty(); });
            if (stopping) return;
            Task task = std::move(waiting_.front());
            waiting_.pop_front();
            currentTicket_ = task.ticket;
            lock.unlock();
            std::exchange(task.work, nullptr)();
            lock.lock();
            currentTicket_.reset();
            letGo_.erase(task.ticket);
            heldUntil_.erase(task.ticket);
            answersLate_.erase(task.ticket);
            wakes_.erase(task.ticket);
            wokenFor_.erase(task.ticket);
            ready_.insert(completions_.extract(task.ticket));
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    /// 0 names no work.
    uint64_t nextTicket_ = 1;
    std::deque<Task> waiting_;
    std::map<uint64_t, MainThread::Job> completions_;
    std::map<uint64_t, MainThread::Job> ready_;
    std::set<uint64_t> letGo_;
    /// Work that its peer holds on purpose, and when on the driven clock it is to give the peer up.
    std::map<uint64_t, int64_t> heldUntil_;
    /// Work whose peer answers it once the work beside it is done, and how to have it answer now.
    std::map<uint64_t, MainThread::Job> answersLate_;
    /// Work that waits for its peer, and how to end its wait at once as the pool stops or its hold runs out.
    std::map<uint64_t, MainThread::Job> wakes_;
    /// Work woken as its hold ran out, and the time on the driven clock that it was held until then.
    std::map<uint64_t, int64_t> wokenFor_;
    std::vector<std::jthread> workers_;
    bool taking_ = true;
    static thread_local std::optional<uint64_t> currentTicket_;
};

thread_local std::optional<uint64_t> Dispatcher::currentTicket_;

/// Destroyed at exit, unlike the other objects of the run: a process that never shut down joins its pool here.
Dispatcher& dispatcher() {
    static Dispatcher instance;
    return instance;
}

}  // namespace

void MainThread::post(Job job) {
    dispatcher().post(std::move(job));
}

void MainThread::runInBackground(Job work, Job done) {
    dispatcher().start(std::move(work), std::move(done));
}

bool MainThread::drain() {
    const std::map<uint64_t, Job> ready = dispatcher().takeReady();
    for (const auto& [ticket, job] : ready)
        if (job) job();
    return !ready.empty();
}

void MainThread::waitForBackgroundWork() {
    dispatcher().waitUntilIdle();
}

void MainThread::letScreenGo() {
    dispatcher().letGo();
}

uint64_t MainThread::currentWork() {
    return dispatcher().currentWork();
}

void MainThread::heldUntil(uint64_t work, int64_t untilMillis) {
    dispatcher().heldUntil(work, untilMillis);
}

void MainThread::answersLate(uint64_t work, Job answerNow) {
    dispatcher().answersLate(work, std::move(answerNow));
}

bool MainThread::holdsWorkOff() {
    return dispatcher().holdsWorkOff();
}

void MainThread::wakeWith(Job wake) {
    dispatcher().wakeWith(std::move(wake));
}

void MainThread::shutDown() {
    dispatcher().stop();
}

void MainThread::stopTakingWork() {
    dispatcher().stopTaking();
}

bool MainThread::isShuttingDown() {
    return dispatcher().stopping;
}

}  // namespace engine
