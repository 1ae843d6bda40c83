/*
 * Draws the hand-made settings window and applies each change at once through changeSetting, which
 * it shares with the layout version. Two tables drive it: the constructor makes the controls from
 * them, and onMessage finds the setting again by subtracting an entry's id from the message type.
 * The close button saves the settings. Full screen is the exception, as it waits for a confirmed
 * restart.
 */
#include "ui/account/settings/SettingScreen.h"

#include "app/Localization.h"
#include "app/PlatformShims.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/CheckBox.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/RadioButtonGroup.h"
#include "state/History.h"
#include "ui/account/settings/SettingController_yv.h"
#include "ui/common/ComformScreenController.h"

namespace {

constexpr const char* kBackground = "ui/SettingScreen/setting_bg.png";
constexpr int kClose = 70;

// A message's type is the id plus the box's new state, so the ids stand ten apart to keep the sums
// from meeting those of other controls.
struct Switch {
    int id;
    Setting setting;
    const char* label;
};
constexpr Switch kSwitches[] = {
    {0, Setting::Music, "tingbeijingyinyue"},
    {10, Setting::Sound, "tingyinxiao"},
    {20, Setting::HpBars, "zhandoushixianshixuetiao"},
    {30, Setting::AutoMinimap, "zhandoushizidongxianshizhanchangsuoxiaotu"},
    {40, Setting::ManualPaging, "huihuachuangkoubuzidongguanbi"},
    {80, Setting::HoldToFastForward, "changankuaijin"},
    {90, Setting::CloseAdverts, "guanbiguanggao"},
    {100, Setting::FullScreen, "dakaiquanpingmoshi"},
};

// The id plus a Speed value makes the message type, and top is measured from the window's upper
// edge.
struct SpeedGroup {
    int id;
    Setting setting;
    const char* label;
    int top;
};
constexpr SpeedGroup kSpeeds[] = {
    {50, Setting::MessageSpeed, "xunxixianshisudu", 220},
    {60, Setting::MoveSpeed, "wujiangyidongsudu", 294},
};

}  // namespace

SettingScreen::SettingScreen() : DialogScreen(ScreenId::Setting) {
    // The background's size sets the window's, and center() then fixes its corner. The controls
    // below take absolute positions from that corner, so they must be added afterwards.
    rect.width = widthOf(pictures[kBackground]);
    rect.height = heightOf(pictures[kBackground]);
    center();
    drawBackground = false;
    addSwitches();
    addSpeeds();
    addControl<DImageButton>(DPoint{rect.x + 303, rect.y + 11}, kClose, pictures["ui/close.png"],
                             pictures["ui/close_press.png"]);
}

void SettingScreen::addSwitches() {
    int y = rect.y + 61;
    for (const Switch& entry : kSwitches) {
        auto* box = addControl<CheckBox>(DRect(rect.x + 72, y, 250, 20), LL(entry.label),
                                         history->setting(entry.setting) != 0, entry.id);
        box->setstringwhite();
        // A hidden switch is still created and keeps its place, since y moves on either way: the
        // rows start at 61, 84, 107 and so on.
        box->visible = entry.setting != Setting::FullScreen &&
                       (entry.setting != Setting::CloseAdverts || modConst->AddCloseADFunction);
        y += 23;
    }
}

void SettingScreen::addSpeeds() {
    for (const SpeedGroup& entry : kSpeeds) {
        auto* group =
            addControl<RadioButtonGroup>(DRect(rect.x + 42, rect.y + entry.top, 250, 40), LL(entry.label), entry.id);
        int x = rect.x + 82;
        // The order fast, medium, slow gives each button the index of its Speed value, which
        // setChoisedIndex and onMessage rely on. The buttons stand at 82, 147 and 212 from the
        // window's left edge.
        for (const char* speed : {"kuai", "zhong", "man"}) {
            group->addButton(DRect(x, rect.y + entry.top + 29, 50, 42), LL(speed));
            x += 65;
        }
        group->setstringwhite();
        group->setChoisedIndex(history->setting(entry.setting));
    }
}

void SettingScreen::onPaint(DBufferGraphics* graphics) {
    graphics->drawImage(pictures[kBackground], rect.x, rect.y);
    // The bars are drawn before the controls so that the speed buttons appear on top of them.
    for (const SpeedGroup& entry : kSpeeds)
        graphics->drawImage(pictures["ui/SettingScreen/setting_bar.png"], rect.x + 40, rect.y + entry.top + 15);
    graphics->setColor_RGB(0xFFFFFF);
    Screen::onPaint(graphics);
    graphics->resetFont();
}

void SettingScreen::onMessage(Message* message) {
    if (message->type == kClose + DImageButton::kReleased) {
        qvData->saveSettingFlag();
        history->resetLogoScreenBuf();
        // Returns at once, because the screen has been removed and the message belongs to no
        // setting.
        return removeScreen(this, true);
    }
    for (const Switch& entry : kSwitches) {
        const int value = message->type - entry.id;
        // A difference that is neither box state means the message is for another control.
        if (value != CheckBox::kUnchecked && value != CheckBox::kChecked) continue;
        // Nothing is stored yet: the box already shows the new state, but the setting waits for
        // the answer.
        if (entry.setting == Setting::FullScreen) return askForRestart(static_cast<CheckBox*>(message->sender), value);
        changeSetting(entry.setting, value);
    }
    for (const SpeedGroup& entry : kSpeeds) {
        const int speed = message->type - entry.id;
        // Type 61 gives 61 - 60 = 1, the medium move speed; against the message speed it gives 11,
        // which is out of range.
        if (speed >= Speed::Fast && speed <= Speed::Slow) changeSetting(entry.setting, speed);
    }
}

// Any answer but confirm sets the box back to the stored value. Confirm stores the new value and
// must save it before the game exits, or the next start would not find it.
void SettingScreen::askForRestart(CheckBox* box, bool fullScreen) {
    const auto onAnswer = [box, fullScreen](ComformScreenController::EventType answer) {
        if (answer != ComformScreenController::CONFIRM) return box->setChecked(history->setting(Setting::FullScreen));
        changeSetting(Setting::FullScreen, fullScreen);
        qvData->saveSettingFlag();
        ChessExit();
    };
    ComformScreenController* dialog = ComformScreenController::getInstance();
    // The answer comes later and holds a bare pointer to a box of this screen, hence the guard
    // tied to the screen's lifetime.
    dialog->setDeterminMenue(LL("chongqiyouxishengxiao"), lifetime.guard(onAnswer),
                             ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}
