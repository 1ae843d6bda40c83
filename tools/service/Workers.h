#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace service {

/// The server's workers, one to a connection: made as connections come, up to `most`, and kept for the next. The game
/// needs a few; a crowd of idle connections gets workers of its own rather than a place in a queue before the game's.
class Workers : public httplib::TaskQueue {
public:
    explicit Workers(size_t most) : most_(most) {}
    ~Workers() override { shutdown(); }

    void enqueue(std::function<void()> job) override;
    /// Lets every worker finish what it has and what waits, then joins them.
    void shutdown() override;

private:
    void work();

    const size_t most_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace service
