#pragma once

namespace widgets {
class Widget;
}

/// The places of the bar's buttons in the status list that scripts set and saves keep.
enum class MenuSlot {
    Save = 1,
    Load,
    Army,
    Equipment,
    Backpack,
    Training,
    Buy,
    Sell,
    Forge,
    Sortie,
    Challenge,
    Activities,
    Mall,
    LimitedGift,
    NewcomerSignIn,
    ActivitySignIn,
    Recharge,
    Mail,
    Notes,
    Codex,
    Settings = 22,
    MonthCard,
};

/// Any other value leaves the button alone.
enum class ButtonStatus { Shown = 1, Hidden = 2, Disabled = 3 };

ButtonStatus menuButtonStatus(MenuSlot slot);
void ButtonSetStatus(widgets::Widget* button, MenuSlot slot);
