/*
 * Builds and runs a strip of picture buttons at the bottom edge, plus an optional banner at the
 * top. The constructor lays everything out in the open position and then closes the strip, so open
 * and close only have to shift the controls by one strip height. Control events arrive in
 * onMessage as numbers made from the button's id; most cases close the strip first and then open
 * the screen asked for. While the strip is open, handleTimer decides which buttons react, and
 * onPaint decides which battle buttons are visible and draws the weather. Hit testing and weather
 * drawing both rely on barTop, which moves together with the controls.
 */
#include "screens/classic/menu/MenuBarScreen.h"

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/BattleScreen.h"
#include "battle/view/roster/ArmyInfoScreen.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Button.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Message.h"
#include "graphics/controls/Pictures.h"
#include "graphics/controls/RichLabel.h"
#include "platform/widgets/WebView.h"
#include "scenes/RedeScreen.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/widget/MenuBarView.h"
#include "screens/classic/shop/WinConditionPromptScreen.h"
#include "screens/classic/store/StoreInfoScreen.h"
#include "screens/classic/store/dialogs/SuitInfoScreen.h"
#include "screens/classic/store/dialogs/TreasureInfoScreen.h"
#include "state/History.h"
#include "ui/account/settings/SettingScreen.h"
#include "ui/codex/HistoricalInfoScreen.h"
#include "ui/codex/LandInfoScreen.h"

namespace {

// kButtonPlaces only sets the spacing: addButtons divides the width as if for ten buttons, however
// many it really adds.
constexpr int kStripHeight = 60, kButtonPlaces = 10;
constexpr int kWeatherWidth = 130, kWeatherHeight = 50, kWeatherDrop = 7;
constexpr int kWeatherFrames = 4, kPaintsPerFrame = 10, kFadeSteps = 9;
constexpr int kStoreTab = 2;
constexpr int kTotalScoreVar = 666;

// A control's message type is its id plus an event offset, so this gives the number onMessage
// receives when that button is let go. It is constexpr because the results serve as case labels.
constexpr int released(MenuBarScreen::Id id) {
    return int{id} + int{DImageButton::kReleased};
}

int screenWidth() {
    return ChessViewTool::getInstance()->getScreenWidth();
}

// Null when there is no battle screen, so callers must check the result.
BattleScreen* findBattle() {
    return dynamic_cast<BattleScreen*>(Chess::getInstance()->getScreenByID(ScreenId::Battle));
}

// The new weather is the index into kSounds, and a number outside the table plays nothing. Going
// from cloudy to clear is the one change that depends on the old weather: it plays kCloudsPart
// instead of the table's entry.
void playWeatherChange(int from, int to) {
    constexpr int kSounds[] = {111, 109, 110, 135, 136};
    constexpr int kCloudsPart = 134;
    if (to < 0 || to >= std::ssize(kSounds)) return;
    playSound(to == Weather::Clear && from == Weather::Cloudy ? kCloudsPart : kSounds[to]);
}

}  // namespace

MenuBarScreen::MenuBarScreen() : Screen(ScreenId::MenuBar) {
    // Picture names count from 1 and weather numbers from 0, so weather 0 uses Weather/1 and
    // weather 4 uses Weather/5.
    for (size_t weather = 0; weather < weatherImages.size(); ++weather)
        weatherImages[weather] = loadLayoutPicture(fmt::format("Weather/{}", weather + 1));
    weatherFrameImage = loadLayoutPicture(modConst->HIDE_BOTTOM_WEATHER ? "Weather/6" : "Weather/7");
    addButtons();
    addBanner();
    // The member opened starts out true and the controls have just been placed in the open
    // position, so this call really slides them away. It has to come after both add calls, or the
    // controls added later would miss the shift.
    close();
}

// The images vector owns each picture for the life of the screen, and the controls get plain
// pointers. Those point at the picture and not at the vector's element, so they stay good when the
// vector grows.
const QVImage* MenuBarScreen::load(const std::string& name) {
    return images.emplace_back(loadLayoutPicture("ui/MenuBar/" + name + ".png")).get();
}

// The wanted flags are worked out once, while the screen is being built. A later change of story
// state or stage adds or removes no button.
void MenuBarScreen::addButtons() {
    const bool full = !modConst->EDITION_DIRECT_SORTIE;
    const struct {
        Id id;
        std::string picture;
        bool wanted;
    } entries[] = {
        {kSave, "baocun", true},
        {kLoad, "duqu", true},
        {kSettings, "shezhi", true},
        {kArmy, "wujiang", full},
        {kBackpack, "beibao", full},
        {kNotes, modConst->OPEN_HISTORICAL_INFO ? "HistoricalInfo" : "dixing",
         full && (modConst->LAND_BUTTON_ENABLE || modConst->OPEN_HISTORICAL_INFO)},
        {kTreasures, "tujian", full},
        {kSuits, "suit", modConst->OPEN_SUIT_INFO_SCREEN && history->inStory()},
        {kScore, "scoreboard", modConst->SCOREBOARD_ENABLE == 1 && history->var(Var::StageNumeral) == 0},
        {kEndRound, "jieshu", true},
        {kConditions, "tiaojian", full},
        {kAutoPlay, "trustee", full},
        {kExit, "exit_game", modConst->HIDE_BOTTOM_WEATHER != 0},
    };

    // The save picture sets the size of every place and the top of the strip, so all buttons get
    // its width and height whatever their own pictures measure.
    const QVImage* model = load("baocun");
    barTop = ChessViewTool::getInstance()->getScreenHeight() - heightOf(model);
    DRect place(0, barTop, widthOf(model), heightOf(model));
    // Whole-number division: on a screen 1000 wide with buttons 60 wide, (1000 - 600 - 130) / 10
    // leaves a gap of 27.
    const int gap = (screenWidth() - kButtonPlaces * place.width - kWeatherWidth) / kButtonPlaces;
    for (const auto& entry : entries) {
        // An unwanted button takes no place, so the following ones move up and the row has no
        // hole.
        if (!entry.wanted) continue;
        const QVImage* normal = load(entry.picture);
        addControl<DImageButton>(place, entry.id, normal, normal, load(entry.picture + "_disable"));
        place.x += place.width + gap;
    }
    // The weather control has no picture of its own; it covers what is left of the row up to the
    // right edge, and drawWeather paints there.
    if (!modConst->HIDE_BOTTOM_WEATHER)
        addControl<DImageButton>(DRect(place.x, barTop + kWeatherDrop, screenWidth() - place.x, place.height), kWeather,
                                 nullptr);
}

void MenuBarScreen::addBanner() {
    if (!modConst->ENABLE_BANNER || !qvData->bannerImage) return;
    // The shared pointer is kept in a member because the button is given only the raw pointer.
    bannerImage = qvData->bannerImage;
    const DRect place((screenWidth() - bannerImage->width) / 2, 0, bannerImage->width, bannerImage->height);
    addControl<Button>(place, "", kBanner, bannerImage.get())->setDrawButtonRect(false);
    bannerShown = true;
}

QVControl* MenuBarScreen::button(Id id) const {
    for (QVControl* control : getControls())
        if (control->id == id) return control;
    return nullptr;
}

void MenuBarScreen::open() {
    // The flag is switched before slide runs, because slide reads it to decide on the banner. A
    // second call finds the flag already set and does nothing; otherwise the controls would move
    // another 60 up.
    if (!std::exchange(opened, true)) slide(-kStripHeight, MenuBarView::kShowing);
}

void MenuBarScreen::close() {
    if (std::exchange(opened, false)) slide(kStripHeight, MenuBarView::kHiding);
}

// A negative dy moves the strip up. The banner moves with the other controls, so it is back at its
// own place only while the strip is open, and it is hidden the rest of the time. Moving barTop by
// the same amount keeps the hit test and the weather in step with the buttons.
void MenuBarScreen::slide(int dy, int message) {
    for (QVControl* control : getControls()) control->move(0, dy);
    barTop += dy;
    chess->OnMsg(CreateMessage(message, nullptr));
    if (QVControl* banner = button(kBanner)) banner->visible = opened && bannerShown;
}

void MenuBarScreen::setMenuEnable(bool enabled) {
    for (QVControl* control : getControls())
        if (control->id != kExit && control->id != kBanner) control->enabled = enabled;
}

void MenuBarScreen::handleTimer() {
    if (!opened) return;
    // Everything is switched off first and the listed buttons are switched on again only when the
    // story scene is free. This runs on each tick while the strip is open, so an enabled state set
    // from elsewhere lasts only until the next tick.
    setMenuEnable(false);
    if (const RedeScreen* hub = RedeScreen::find(); history->inStory() && hub && hub->state == RedeScreen::State::Free)
        for (Id id : {kSave, kLoad, kSettings, kScore, kArmy, kBackpack, kNotes, kTreasures, kSuits})
            if (QVControl* control = button(id)) control->enabled = true;
    Screen::handleTimer();
}

void MenuBarScreen::onPaint(DBufferGraphics* graphics) {
    constexpr int kLightGrey = 0xEBEBEB;
    graphics->setColor_RGB(kLightGrey);
    // The animation advances on every tenth paint and runs through frames 0 to 3, so its speed
    // follows the paint rate.
    if (paintCount++ % kPaintsPerFrame == 0) weatherFrame = (weatherFrame + 1) % kWeatherFrames;
    for (Id id : {kEndRound, kConditions, kAutoPlay})
        if (QVControl* control = button(id)) control->visible = history->inBattle();
    // The weather is drawn before the base class paints.
    if (history->inBattle() && !modConst->HIDE_BOTTOM_WEATHER) drawWeather(graphics);
    Screen::onPaint(graphics);
}

// Cross-fades from lastWeather to the current weather over nine paints. The old picture is drawn
// plain, and the new one over it with a fade argument that falls from 9 to 1. When fadeStep wraps
// to 0 the new weather becomes lastWeather and the fade ends.
void MenuBarScreen::drawWeather(DBufferGraphics* graphics) {
    // A negative value means nothing has been drawn yet; taking the current weather avoids a fade
    // and a sound on the first paint.
    if (lastWeather < 0) lastWeather = history->air;
    drawWeatherBox(graphics, lastWeather, kDrawNormal);
    if (lastWeather == history->air) return;

    // Step 0 occurs once per fade, so the sound plays once and not on all nine paints.
    if (fadeStep == 0 && !modConst->EDITION_DIRECT_SORTIE) playWeatherChange(lastWeather, history->air);
    drawWeatherBox(graphics, history->air, kDrawNormal | drawCrossFade(kFadeSteps - fadeStep));
    fadeStep = (fadeStep + 1) % kFadeSteps;
    if (fadeStep == 0) lastWeather = history->air;
}

void MenuBarScreen::drawWeatherBox(DBufferGraphics* graphics, int weather, int flags) const {
    const auto draw = [&](const QVImage* image, int top, int height, int y) {
        if (!image) return;
        const int x = screenWidth() - kWeatherWidth;
        if (flags == kDrawNormal) return graphics->drawRegion(image, 0, top, kWeatherWidth, height, flags, x, y);
        graphics->drawRegion_UnNormal(image, 0, top, kWeatherWidth, height, flags, x, y);
    };
    // The frames lie one below another in the picture, 50 rows each, so frame 3 starts at row 150.
    // A weather number outside the array leaves only the surrounding frame drawn.
    if (weather >= 0 && weather < std::ssize(weatherImages))
        draw(weatherImages[weather].get(), kWeatherHeight * weatherFrame, kWeatherHeight, barTop + kWeatherDrop + 1);
    draw(weatherFrameImage.get(), 0, kWeatherHeight + 1, barTop + kWeatherDrop);
}

bool MenuBarScreen::isOnStrip(int x, int y) const {
    return QVControl::contains(DRect(0, barTop, screenWidth(), kStripHeight), x, y);
}

// A press between two buttons counts as handled too, so it does not pass through the strip.
bool MenuBarScreen::pointerPressed(int x, int y) {
    return Screen::pointerPressed(x, y) || isOnStrip(x, y);
}

// While open, the bar takes every release: one that no control handles closes it, even in a gap of
// the strip itself. While closed it takes none.
bool MenuBarScreen::pointerReleased(int x, int y) {
    if (!opened) return false;
    if (Screen::pointerReleased(x, y)) return true;
    menu::reportSceneEvent("menu");
    close();
    return true;
}

void MenuBarScreen::onMessage(Message* message) {
    const auto closeFor = [this](const char* event) {
        close();
        menu::reportSceneEvent(event);
    };
    switch (message->type) {
        case released(kSave): return closeFor("btn_save");
        case released(kLoad): return closeFor("btn_read");
        case released(kSettings):
            closeFor("btn_setting");
            chess->open<SettingScreen>();
            return;
        case released(kArmy):
            closeFor("btn_army");
            chess->open<ArmyInfoScreen>();
            return;
        case released(kBackpack):
            closeFor("btn_goods");
            chess->open<StoreInfoScreen>(kStoreTab, false);
            return;
        case released(kNotes):
            closeFor("btn_terrain");
            return modConst->OPEN_HISTORICAL_INFO ? HistoricalInfoScreen::open() : LandInfoScreen::open();
        case released(kTreasures):
            closeFor("btn_treasure");
            chess->open<TreasureInfoScreen>();
            return;
        case released(kEndRound): closeFor("btn_round_over"); return menu::askToEndRound();
        case released(kConditions):
            closeFor("btn_win_condition");
            // The message number handed over here is the one answered by the kShowGoalArea case
            // below.
            chess->open<WinConditionPromptScreen>(menu::winConditionText(), menu::kShowGoalArea);
            return;
        case released(kAutoPlay): close(); return menu::setAutoPlay(true);
        case menu::kShowGoalArea: return showGoalArea();
        case released(kSuits):
            closeFor("btn_suitinfo");
            chess->open<SuitInfoScreen>();
            return;
        case kExit: close(); return menu::askToLeaveGame([] { Chess::getInstance()->ExitToLogo(); });
        case kExitToTitle: return chess->ExitToLogo();
        case released(kScore): close(); return showScore();
        case released(kBanner):
            widgets::WebView::openInBrowser(qvData->bannerUrl);
            // Clearing the flag, and not just hiding the control, keeps slide from showing the
            // banner again the next time the strip opens.
            bannerShown = false;
            if (QVControl* banner = button(kBanner)) banner->visible = false;
            return;
        default: return;
    }
}

void MenuBarScreen::showGoalArea() {
    BattleScreen* battle = findBattle();
    // The area is held in map cells with both corners included, hence the + 1: columns 2 to 4 are
    // 4 - 2 + 1 = 3 cells wide. It is turned into pixels for the battle screen.
    const auto [marked, left, top, right, bottom] = history->highlight_area;
    if (!battle || !marked) return;
    battle->highlightRect =
        DRect(left * kCellSize, top * kCellSize, (right - left + 1) * kCellSize, (bottom - top + 1) * kCellSize);
    history->CheckPos(left, top);
    history->CheckPos(right, bottom);
}

void MenuBarScreen::showScore() {
    if (modConst->SCOREBOARD_ENABLE != 1) return;
    constexpr int kPlace = 1;
    const std::string text = LL("dangqianzongfenshu") + std::to_string(history->var(kTotalScoreVar));
    // With this setting one shared box is put on the main scene; otherwise the label becomes a
    // control of the battle or story screen that is running.
    if (modConst->IS_USING_RICHLABEL_CCS) {
        RichLabelController* box = RichLabelController::getInstance();
        box->setInfo(text, RedeScreen::kTalk, kPlace);
        box->setDelay(1);
        return box->addToParent(mainScene(), 0);
    }
    // Generic because the battle and story screens are different types that both have a talkLabel.
    // Either lookup may give null, and then nothing is shown.
    const auto tell = [&](auto* screen) {
        if (!screen) return;
        screen->talkLabel = screen->appendActiveControl(std::make_unique<RichLabel>(text, RedeScreen::kTalk, kPlace));
        screen->talkLabel->setDelay(1);
    };
    if (history->inBattle()) tell(findBattle());
    if (history->inStory()) tell(RedeScreen::find());
}
