/*
 * Opens the settings layout, fills its boxes from history and writes each change straight back
 * through changeSetting. The tables pair the layout's part names with settings or web pages, and
 * both the binding and showValues walk them. The caller gives a parent through addParent before
 * show(true). Closing by the button or the back key goes through CloseScreen, which saves;
 * show(false) alone does not.
 */
#include "ui/account/settings/SettingController_yv.h"

#include <array>
#include <utility>

#include "app/Sounds.h"
#include "data/ChessData.h"
#include "platform/engine/actions/Actions.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/account/settings/FramedWebView.h"
#include "ui/common/MaskGrayLayer.h"

namespace {

constexpr int kZOrder = 60;
constexpr float kDropSeconds = 0.6f, kDropPeriod = 0.5f;

constexpr std::pair<const char*, Setting> kSwitches[] = {
    {"CheckBox_music_bg", Setting::Music},
    {"CheckBox_sound_effect", Setting::Sound},
    {"CheckBox_battle_blood", Setting::HpBars},
    {"CheckBox_battle_thumbnail", Setting::AutoMinimap},
    {"CheckBox_conversation", Setting::ManualPaging},
};

// The Speed values index the boxes, so the names must stand in the order fast, middle, slow.
struct SpeedGroup {
    Setting setting;
    std::array<const char*, 3> boxes;  ///< By Speed.
};
constexpr SpeedGroup kSpeeds[] = {
    {Setting::MessageSpeed, {"CheckBox_show_fast", "CheckBox_show_middle", "CheckBox_show_slow"}},
    {Setting::MoveSpeed, {"CheckBox_move_fast", "CheckBox_move_middle", "CheckBox_move_slow"}},
    {Setting::ShowSpeed, {"CheckBox_show_fast_0", "CheckBox_show_middle_0", "CheckBox_show_slow_0"}},
};

constexpr std::pair<const char*, WebPage> kPages[] = {
    {"Button_1", WebPage::Privacy},        {"Button_2", WebPage::UserAgreement},  {"Button_2_0", WebPage::Children},
    {"Button_1_1_0", WebPage::SharedData}, {"Button_1_1", WebPage::PersonalData},
};

}  // namespace

// The value is stored for any setting, but playback changes only for the music switch, and only if
// a track is set: an id of 0 or less leaves the player alone.
void changeSetting(Setting which, int value) {
    history->setSetting(which, value);
    if (which != Setting::Music || history->music_id <= 0) return;
    if (value != 0)
        ChessPlayMp3(history->music_id);
    else
        ChessStopMp3();
}

void SettingController_yv::show(bool visible) {
    if (!visible) {
        // Only the story state needs the menu bar's touch turned on again here.
        if (history->game_state == GameState::Story) MenuBarController_yv::getInstance()->setMenuBarTouchEnable(true);
        return close();
    }
    // A second call while open would bind the layout again and restart the drop.
    if (isOpen()) return;
    initcsbFiles();
    showValues();

    namespace act = engine::act;
    const engine::Size screen = visibleSize();
    // Starts above the screen and drops to its centre: with screen and view both 720 high, from
    // 1440 to 360.
    view()->setPosition(screen.width / 2, screen.height + view()->getHeight());
    view()->runAction(act::ease(engine::Ease::ElasticOut, act::moveTo(kDropSeconds, screen.center()), kDropPeriod));
}

void SettingController_yv::initcsbFiles() {
    // The parent serves one opening and is then forgotten, so a later opening gets null unless
    // addParent has been called again.
    openLayout("ty_SheZhi.csb", {.zOrder = kZOrder, .parent = std::exchange(parent_, nullptr)});
    // The negative order puts the dark mask behind the layout's parts.
    addChild(MaskGrayLayer::create(MaskGrayLayer::kDark), -1);
    onClick("Button_close", [this] { CloseScreen(); });
    for (const auto& [name, page] : kPages)
        bindSilentClick(optionalPart(name), [this, page = page] { FramedWebView::open(page, this); });

    for (const auto& [name, setting] : kSwitches) {
        auto* box = part<widgets::CheckBox>(name);
        box->addListener(widgets::EventType::Changed,
                         [box, setting = setting](auto&&) { changeSetting(setting, box->isSelected()); });
    }
    for (const SpeedGroup& group : kSpeeds) {
        for (const int speed : {Speed::Fast, Speed::Medium, Speed::Slow}) {
            // The group may be captured by reference because the table is static; the speed is a
            // loop variable and must be copied.
            part(group.boxes[speed])->addListener(widgets::EventType::Changed, [this, &group, speed](auto&&) {
                changeSetting(group.setting, speed);
                // The three boxes do not know of each other. Reading the stored value back clears
                // the old choice, and selects a box again if a tap on the current choice cleared
                // it.
                showValues();
            });
        }
    }
}

void SettingController_yv::showValues() {
    for (const auto& [name, setting] : kSwitches) part<widgets::CheckBox>(name)->setSelected(history->setting(setting));
    for (const SpeedGroup& group : kSpeeds) {
        for (const int speed : {Speed::Fast, Speed::Medium, Speed::Slow})
            part<widgets::CheckBox>(group.boxes[speed])->setSelected(history->setting(group.setting) == speed);
    }
}

void SettingController_yv::CloseScreen() {
    // Saving comes before the popup closes, and the menu bar returns after it.
    qvData->saveSettingFlag();
    history->resetLogoScreenBuf();
    show(false);
    restoreMenuBar();
}

bool SettingController_yv::popView() {
    // False leaves the back key unused when nothing is open.
    if (!isOpen()) return false;
    CloseScreen();
    return true;
}
