#pragma once

#include "ui/common/Popup.h"

/// The newcomer's daily sign-in (xin shou qian dao), on the package menu bar.
class NewbieSignIn : public Popup {
public:
    /// The panel, loaded and hidden on first use.
    static NewbieSignIn* getInstance();

    /// Showing renders it from the status that `ChessData` holds; hiding keeps it loaded.
    virtual void show(bool visible) = 0;
};
