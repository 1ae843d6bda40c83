#pragma once

#include "platform/engine/scene/Node.h"

/// The older training screen of the generals (pei yang): a picker of generals, and for the one picked his training
/// missions and points, class change, skins and wash fruit. It stands on roots of its own and is never put on the
/// scene itself; the back key does not close it.
class CharactorTrainView : public engine::Node {
public:
    /// Made on first use; `init` shows it.
    static CharactorTrainView* getInstance();
    /// Null while it is closed.
    static CharactorTrainView* current();
    /// Forgets the screen: the next `getInstance` makes a new one.
    static void setNull();

    /// Opens the picker.
    bool init() override = 0;
    /// Shows or hides the training view, once one is built.
    virtual void show(bool visible) = 0;
};
