#pragma once

#include <functional>

#include "platform/engine/scene/Layer.h"

namespace widgets {
class ImageView;
class PageView;
class Widget;
}  // namespace widgets

/// The two pages of the guild's introduction, over the whole screen.
class BigMapGuildView : public engine::Layer {
public:
    static BigMapGuildView* create();

    bool init() override;
    void show(bool visible);
    /// Marks the dot of the page that the player has turned to.
    void changePageState();

    /// How the view closes itself: the controller's `show`.
    std::function<void(bool)> showCallback;

private:
    void markDots(int page);

    widgets::Widget* root = nullptr;
    widgets::PageView* pageView = nullptr;
    widgets::ImageView* dot1 = nullptr;
    widgets::ImageView* dot2 = nullptr;
};
