#pragma once

#include "ui/common/Popup.h"

/// The sign-in events (qian dao huo dong): one tab for each event that the service runs.
class SignIn : public Popup {
public:
    /// The panel, loaded and hidden on first use.
    static SignIn* getInstance();

    /// Showing renders it from the record that `ChessData` holds; hiding keeps it loaded, with its tab.
    virtual void show(bool visible) = 0;
};
