/*
 * Paints the title by hand and answers its buttons. The constructor loads the settings and
 * background, builds one of two button layouts and starts the music. A released button comes back
 * to onMessage as its id plus Button::kReleased, and most of the work is then handed to the title
 * functions. Starting a game opens the story first and then removes this screen.
 */
#include "ui/account/title/LogoScreen.h"

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/JavaBridge.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Button.h"
#include "net/StatConfig.h"
#include "ui/account/settings/HelpScreen.h"
#include "ui/account/settings/SettingScreen.h"
#include "ui/account/title/TitleActions.h"

namespace {

enum Id {
    kNewGame = 0,
    kLoad = 10,
    kSettings = 20,
    kHelp = 30,
    kEndless = 100,
    kWeb = 120,
    kBanner = 130,
    kProfile = 140
};
// Arrives as a bare message type, without kReleased added. It shares a switch with the released
// ids, so a clash between them would be a duplicate case label and fail to compile.
constexpr int kNewGameConfirmed = 90;
constexpr int kFirstEndlessScene = 92;
constexpr float kBackgroundScale = 0.33333334f;

// Turns a button id into the message type of its release, so kLoad becomes 10 + kReleased. It is
// constexpr because the results serve as case labels.
constexpr int released(Id id) {
    return id + static_cast<int>(Button::kReleased);
}

struct StandardButton {
    Id id;
    const char* picture;
    DRect area;
};
// Areas are x, y, width and height. Each picture name stands for two files, the plain one and one
// ending in _press.
const StandardButton kStandardButtons[] = {
    {kLoad, "global_bnt2", {338, 292, 155, 41}}, {kNewGame, "global_bnt1", {152, 292, 155, 41}},
    {kHelp, "help", {582, 150, 52, 57}},         {kSettings, "setting", {582, 80, 52, 57}},
    {kProfile, "btn_yh", {582, 10, 52, 57}},
};

void showAnimatedLogo(bool visible) {
    if (ChessApplication* application = ChessApplication::getInstance())
        application->setVisibleLayer(ChessApplication::kLogoAnimationTag, visible);
}

}  // namespace

LogoScreen::LogoScreen() : Screen(ScreenId::Logo) {
    qvData->loadSettingFlag();
    background = CreateShrinkImageFile(title::backgroundPicture(), kBackgroundScale, true);
    InitControl();
    title::playMusic();
    // Without the skeletal animation onPaint draws the background picture, so there is no layer to
    // show and the work ends here.
    if (!funConst->OpenSkeletalAnimation) return;
    chess->getGraphics()->resetBuffer();
    showAnimatedLogo(true);
}

// The animation layer belongs to the application and would stay visible after this screen has
// gone.
LogoScreen::~LogoScreen() {
    if (funConst->OpenSkeletalAnimation) showAnimatedLogo(false);
}

void LogoScreen::InitControl() {
    versionLine = title::versionLine();
    if (modConst->EDITION_OPEN_TREASURY)
        addTwoModeButtons();
    else
        addStandardButtons();

    const ChessViewTool* screen = ChessViewTool::getInstance();
    // Centred on the screen's height and begun 5 to the left of its edge: on a screen 480 high, a
    // picture 100 high gets y = 240 - 50 = 190. Without a picture no button is made.
    if (const QVImage* web = modConst->WEB ? pictures["web.png"] : nullptr)
        addButton(kWeb, {-5, screen->getScreenHeight() / 2 - web->height / 2, web->width, web->height}, web);
    // The button gets a plain pointer to this image, so the member holds a share of it for as long
    // as the screen lives.
    if (modConst->ENABLE_BANNER) banner = qvData->bannerImage;
    if (banner) {
        addButton(kBanner, {screen->getScreenWidth() / 2 - banner->width / 2, 0, banner->width, banner->height},
                  banner.get());
    }
}

void LogoScreen::addStandardButtons() {
    for (const StandardButton& button : kStandardButtons) {
        const std::string name = button.picture;
        addButton(button.id, button.area, pictures[name + ".png"], pictures[name + "_press.png"]);
    }
}

void LogoScreen::addTwoModeButtons() {
    constexpr int kTop = 310, kFromMiddle = 80, kMargin = 4;
    const int width = ChessViewTool::getInstance()->getScreenWidth();
    const QVImage *story = pictures["jqms.png"], *endless = pictures["wjms.png"], *load = pictures["dqjd.png"],
                  *help = pictures["help.png"];
    const auto at = [](int x, const QVImage* picture) { return DRect(x, kTop, widthOf(picture), heightOf(picture)); };

    // The two mode buttons leave a gap of 2 * 80 around the middle. On a screen 800 wide, a story
    // picture 160 wide starts at 400 - 160 - 80 = 160 and ends at 320, and the endless one starts
    // at 480. The load button is centred in that gap, so a picture wider than 160 would overlap
    // its neighbours.
    addButton(kNewGame, at(width / 2 - widthOf(story) - kFromMiddle, story), story);
    addButton(kEndless, at(width / 2 + kFromMiddle, endless), endless);
    addButton(kLoad, at(width / 2 - widthOf(load) / 2, load), load);
    addButton(kSettings, at(kMargin, help), pictures["setting.png"]);
    addButton(kHelp, at(width - widthOf(help) - kMargin, help), help);
}

Button* LogoScreen::addButton(int id, const DRect& area, const QVImage* normal, const QVImage* pressed) {
    Button* button = addControl<Button>(area, "", id, normal);
    button->setPressImage(pressed);
    button->setDrawButtonRect(false);
    // The help button is made in either case and merely hidden when help is off.
    button->visible = id != kHelp || modConst->IS_OPEN_HELP;
    return button;
}

void LogoScreen::onPaint(DBufferGraphics* graphics) {
    const ChessViewTool* screen = ChessViewTool::getInstance();
    if (!funConst->OpenSkeletalAnimation) graphics->drawImage(background.get(), 0, 0);

    constexpr int kMargin = 4, kLineHeight = 18;
    // Position 1 puts the line at the bottom, at y = 462 on a screen 480 high; other values put it
    // at the top.
    const int y = modConst->VERSION_INFO_POSITION == 1 ? screen->getScreenHeight() - kLineHeight : kMargin;
    graphics->setFont(kFont14);
    // The black copy, one to the right and one down, is the shadow. It must come before the white
    // text, or it would cover it.
    graphics->setColor_RGB(0x000000).drawString(versionLine, kMargin + 1, y + 1);
    graphics->setColor_RGB(0xFFFFFF).drawString(versionLine, kMargin, y);
    graphics->resetFont();

    Screen::onPaint(graphics);
    // Dimming comes after the base class has painted, so that it covers the buttons too while the
    // login shows.
    if (funConst->LoginLayerVisible && chess->getScreenByID(ScreenId::Login))
        graphics->fillTransRect_Black(0, 0, screen->getScreenWidth(), screen->getScreenHeight());
}

void LogoScreen::onMessage(Message* message) {
    switch (message->type) {
        case released(kNewGame):
        case kNewGameConfirmed: return beginNewGame();
        case released(kEndless): return beginNewGame_WJMS();
        case released(kLoad): return title::openSlotList();
        // As the help key does: a shown button that opened nothing would only puzzle the player.
        case released(kHelp): return showHelp();
        case released(kProfile): return title::openProfile();
        case released(kSettings):
            if (modConst->useYvScreens) return title::openSettings();
            // Counted here only for the hand-drawn dialog, because title::openSettings counts the
            // same event itself.
            StatConfig::getInstance()->onEvent("main_menu_setting");
            chess->open<SettingScreen>();
            break;
        case released(kBanner):
            openBrowserURL(qvData->bannerUrl);
            // One visit to the page hides the banner on this screen.
            message->sender->visible = false;
            break;
        default: break;
    }
}

bool LogoScreen::onKeyPressed(int key) {
    if (key == kKeyBack) StatConfig::getInstance()->startExit();
    if (key == kKeyH) showHelp();
    if (key == kKeyL) title::openSlotList();
    return true;
}

void LogoScreen::showHelp() {
    StatConfig::getInstance()->onEvent("main_menu_help");
    chess->open<HelpScreen>();
}

void LogoScreen::beginNewGame() {
    title::beginStory("main_menu_start");
    removeScreen(this, false);
}

// Unlike beginNewGame, which leaves firstScene at its default and so keeps the scene that the
// reset chose, this passes a scene of its own.
void LogoScreen::beginNewGame_WJMS() {
    title::beginStory("main_menu_start_wjms", kFirstEndlessScene);
    removeScreen(this, false);
}
