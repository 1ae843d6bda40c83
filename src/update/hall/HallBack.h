#pragma once

#include <functional>
#include <vector>

#include "platform/engine/scene/Node.h"
#include "ui/common/KeyBackDelegate.h"

/// Lets the back key close the hall's panel that stands on top, as that panel's own close or Cancel does. No layer of
/// the game hears keys before a module starts, so this node hears them for the hall; a dialog that shows over the hall
/// takes Back before it. With no panel of the hall on the screen, the key goes on.
class HallBack : public engine::Node, public KeyBackDelegate {
public:
    struct Panel {
        /// Shows while the panel offers its close.
        const engine::Node* shows;
        std::function<void()> close;
    };

    /// `topFirst`: the panels in the order that they stand, the one drawn over the others first.
    explicit HallBack(std::vector<Panel> topFirst) : panels_(std::move(topFirst)) {}
    ~HallBack() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool popView() override;

private:
    std::vector<Panel> panels_;
};
