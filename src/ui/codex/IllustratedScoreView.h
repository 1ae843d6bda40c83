#pragma once

#include <cstdint>

#include "ui/codex/IllustratedView.h"
#include "ui/common/Popup.h"

namespace engine {
class EventListener;
}

/// The score of one codex type: what its grades add to every general, and the grades to collect.
class IllustratedScoreView : public Popup {
public:
    /// The event that refreshes it; with the name `kRefreshName` the codex's main page is rebuilt too.
    static constexpr const char* kRefreshEvent = "EVENT_REFRESH_ILLUSTRATED_VIEW";
    static constexpr const char* kRefreshName = "refresh_score_view";

    /// Made on first use, and listening for its refresh event from then on.
    static IllustratedScoreView* getInstance();

    /// Shows the score view of a type with the score that its panel showed.
    void loadLayerShow(ILLUSTRATED_COLLECT_TYPE type, int32_t score);
    /// Rebuilds the generals' additions as it goes.
    void close() override;

private:
    void refresh();
    void collect(int rewardId);

    ILLUSTRATED_COLLECT_TYPE type_ = COLLECT_GENERALS;
    int32_t score_ = 0;
};
