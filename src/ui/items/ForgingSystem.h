#pragma once

#include "ui/common/FGUIBase.h"

/// The forging system of the editions that forge elsewhere: a frame that holds nothing but its close button.
class ForgingSystem : public FGUIBase {
public:
    /// A new one on every call, shown at once; null when it cannot be built.
    static ForgingSystem* getInstance();
    bool init() override;
};
