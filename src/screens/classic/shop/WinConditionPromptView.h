#pragma once

#include "ui/common/Popup.h"

/// The victory conditions, beside the duels that the battle's script can start.
class WinConditionPromptView : public Popup {
public:
    static constexpr int kZOrder = 59;

    void show(bool visible);
    /// Moves the open view there.
    void addParent(engine::Node* parent);
    void close() override;

private:
    void loadConditionData();
};
