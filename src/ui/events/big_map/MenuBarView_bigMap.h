#pragma once

#include "platform/engine/scene/Layer.h"

namespace widgets {
class Button;
class Widget;
}  // namespace widgets

/// The strip along the bottom of the big map, with its second row that folds out and the guild's button in the top
/// left corner.
class MenuBarView_bigMap : public engine::Layer {
public:
    static MenuBarView_bigMap* create();

    bool init() override;
    void show(bool visible);

private:
    void initCsbFile();
    void initBtnGuild();
    void onFoldClick();

    widgets::Widget* root = nullptr;
    widgets::Widget* panel = nullptr;
    widgets::Widget* foldPanel = nullptr;
    widgets::Widget* mainRow = nullptr;
    widgets::Button* btnFold = nullptr;
    widgets::Button* btnGuild = nullptr;
};
