#pragma once

#include "platform/engine/input/EventListener.h"
#include "ui/common/Popup.h"

/// Lists the resistances of the enemies of a mutation (tu bian) stage. The view goes wherever the node goes.
class TubianView : public Popup {
public:
    static constexpr const char* kCloseEvent = "CLOSE_TUBIAN";

    static TubianView* getInstance() { return singleNode<TubianView>(); }
    /// The next `getInstance` builds a new one. The caller takes this one off the scene first.
    static void setNull();

    bool init() override;
    void addParent(engine::Node* parent);
    /// After the close event it builds the view again instead.
    void show(bool visible);

private:
    void loadResource();
    void updateTubianPanel();

    engine::Ref<engine::CustomListener> closeListener;
};
