#pragma once

#include <functional>
#include <vector>

#include "ui/common/CommonPopScreen.h"

/// The notice that the network failed a request: "Network error. Please try again." and its OK. Every request that
/// meets such a failure and asks the player raises it here, those that he sent and those that the game sends on its
/// own alike (the game-time report, the check of the token): one notice shows at a time, a request that fails while
/// it shows adds none, and its one OK gives the screen back and lets every request that raised it try again.
class NetworkNotice : public CommonPopScreen {
public:
    /// Shows the notice, or joins the one that shows. `retry` runs once, when the player answers it.
    static void raise(std::function<void()> retry = {});
    /// The same for a request that the game cannot go on without as it is, such as the check of the token at the
    /// start: the notice shows `words` (the service's, or the network's) and also offers Cancel, the way on without
    /// the request, which `giveUp` takes; Back is Cancel. A notice that shows already is joined, and keeps its words.
    static void ask(const std::string& words, std::function<void()> retry, std::function<void()> giveUp);
    /// Whether the notice shows, or the question that a stage's start asks when the network fails it: a report that
    /// goes out on its own waits for the answer before it asks again.
    static bool showing();

    ~NetworkNotice() override;
    void close() override;

private:
    static NetworkNotice& showOrJoin(const std::string& words, ScreenType type);

    std::vector<std::function<void()>> retries_, giveUps_;
};
