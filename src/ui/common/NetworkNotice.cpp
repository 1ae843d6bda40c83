#include "ui/common/NetworkNotice.h"

#include "app/Localization.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/ScreenTools.h"

namespace {

/// The notice that shows, or null.
NetworkNotice* shown = nullptr;

}  // namespace

void NetworkNotice::raise(std::function<void()> retry) {
    if (!showing()) {
        auto* notice = engine::create<NetworkNotice>();
        shown = notice;
        notice->updateInfoConfirmLayer(LL("wanluocuowuqingchongshi"), TYPE_CONFIRM, [notice](EventType) {
            // The answer closes this notice: a request that fails again as it tries raises a new one.
            const std::vector<std::function<void()>> retries = std::move(notice->retries_);
            if (shown == notice) shown = nullptr;
            for (const auto& again : retries) again();
        });
    }
    if (retry) shown->retries_.push_back(std::move(retry));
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
