#pragma once

#include "platform/engine/base/Ref.h"

namespace ui {
class Component;
class Root;
}  // namespace ui

/// The showcase (kan ban): the player's chosen character before a chosen scene, behind the main-interface bar.
/// Without OPEN_KANBAN, and while it is closed, every operation does nothing.
class Showcase {
public:
    Showcase();
    ~Showcase();

    /// Puts it on the main scene, unless it is there.
    void open();
    void close();
    /// Sets `isShowKanban` too.
    void setShown(bool shown);
    void refreshGameBackgroundImg();
    /// Fills a component's loaders "chara", "live2d" and "scene".
    static void dress(ui::Component* view);

private:
    void loadKanBanResource();

    engine::Ref<ui::Root> kanbanRoot;
    engine::Ref<ui::Component> kanbanView;
};
