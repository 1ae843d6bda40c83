#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/engine/scene/Layer.h"

namespace widgets {
class Button;
class Widget;
}  // namespace widgets

/// The menu bar of a battle. While it shows, no touch reaches the map: one beside its buttons closes it.
class MenuBarView_xv_yv : public engine::Layer {
public:
    bool init() override;
    void onEnter() override;

    void show(bool visible);
    /// During automatic play only the button that ends it shows.
    void reload();
    void CloseScreen();

    /// The controller's `setViewVisible`.
    std::function<void(bool)> visibleCallback;
    bool waitCommand = false;
    bool showChoiceBox = false;

private:
    void initcsbFiles();
    void bindButtons();
    void showSaveLock();
    void placePlate(const engine::Size& screen);
    void save();
    void switchAutoPlay(bool on);

    widgets::Widget* part(std::string_view name) const;
    widgets::Button* button(std::string_view name) const;

    widgets::Widget* rootNode = nullptr;
    std::optional<float> plateX;  ///< where the layout puts the player's plate
};
