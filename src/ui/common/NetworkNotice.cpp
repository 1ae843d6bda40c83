#include "ui/common/NetworkNotice.h"

#include "app/Localization.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/ScreenTools.h"

namespace {

/// The notice that shows, or null.
NetworkNotice* shown = nullptr;

}  // namespace

void NetworkNotice::raise(std::function<void()> retry) {
    NetworkNotice& notice = showOrJoin(LL("wanluocuowuqingchongshi"), TYPE_CONFIRM);
    if (retry) notice.retries_.push_back(std::move(retry));
}

void NetworkNotice::ask(const std::string& words, std::function<void()> retry, std::function<void()> giveUp) {
    NetworkNotice& notice = showOrJoin(words, TYPE_CONFIRM_CANCEL);
    if (retry) notice.retries_.push_back(std::move(retry));
    if (giveUp) notice.giveUps_.push_back(std::move(giveUp));
}

NetworkNotice& NetworkNotice::showOrJoin(const std::string& words, ScreenType type) {
    if (shown && shown->isOpen()) return *shown;
    auto* notice = engine::create<NetworkNotice>();
    shown = notice;
    notice->updateInfoConfirmLayer(words, type, [notice](EventType event) {
        // The answer closes this notice: a request that fails again as it tries raises a new one. A notice with no
        // Cancel takes every answer for a retry.
        const std::vector<std::function<void()>> chosen =
            std::move(event == EVENT_CANCEL && !notice->giveUps_.empty() ? notice->giveUps_ : notice->retries_);
        notice->retries_.clear();
        notice->giveUps_.clear();
        if (shown == notice) shown = nullptr;
        for (const auto& answer : chosen) answer();
    });
    return *notice;
}

bool NetworkNotice::showing() {
    if (shown && shown->isOpen()) return true;
    // The yes-or-no dialog says the same of a stage's start, and is one at a time of its own.
    const ComformScreenController* question = singleNodeSlot<ComformScreenController>().get();
    return question && question->isOnScreen() && question->getMessage() == LL("wangluocuowuqingchongshi");
}

NetworkNotice::~NetworkNotice() {
    if (shown == this) shown = nullptr;
}

void NetworkNotice::close() {
    if (shown == this) shown = nullptr;
    CommonPopScreen::close();
}
