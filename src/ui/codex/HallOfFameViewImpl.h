#pragma once

#include "ui/common/Popup.h"

/// The generals' biography book: the ten generals of the hall of fame with their stories.
class HallOfFameViewImpl : public SinglePopup<HallOfFameViewImpl> {
public:
    /// Reads the hall of fame afresh and shows it.
    bool init() override;
};
