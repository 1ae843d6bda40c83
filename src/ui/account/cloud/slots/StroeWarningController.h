#pragma once

#include "ui/common/Popup.h"

/// The notice about cloud saves that the slot screen offers. Its words are all in the layout.
class StroeWarningController : public Popup {
public:
    static StroeWarningController* getInstance() { return singleNode<StroeWarningController>(); }
    void show(bool visible);
};
