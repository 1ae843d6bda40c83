#pragma once

#include "ui/common/Popup.h"

enum class Setting : int;

/// The settings screen. Changes apply at once and are saved when it closes.
class SettingController_yv : public SinglePopup<SettingController_yv> {
public:
    void addParent(engine::Node* parent) { parent_ = parent; }
    void show(bool visible);
    /// Saves, closes, and brings the menu bar back.
    void CloseScreen();
    bool popView() override;

private:
    void initcsbFiles();
    void showValues();

    engine::Node* parent_ = nullptr;
};

/// Stores the value; the music follows its switch.
void changeSetting(Setting which, int value);
