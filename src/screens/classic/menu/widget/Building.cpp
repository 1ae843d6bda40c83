/*
 * Makes the buttons of MenuBarView and answers their clicks. The game's state and the mod's
 * settings decide which names a menu gets. Its buttons are then laid out from the edge of the
 * content, but outside the visible area, and the slides in MenuBarView.cpp bring them in by the
 * same distance. One name serves as picture file, node name, map key and callback argument. The
 * menu button, the left arrow and the button that ends automatic play belong to none of the three
 * menus.
 */
#include "app/Chess.h"
#include "app/JavaBridge.h"
#include "app/Sounds.h"
#include "battle/BattleScreen.h"
#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/controls/Message.h"
#include "platform/engine/Director.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/widgets/Button.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/widget/MenuBarView.h"
#include "state/History.h"

namespace {

constexpr float kInset = 5, kRowGap = 5, kColumnGap = 4, kLeftGap = 10;

std::string shared(const std::string& file) {
    return ChessFile::getResourcePath(file, false, kGlobalResource);
}

// The content is centred in the window, so half of the spare width lies at each side: a window of
// 1000 with content of 800 gives 100 here and 900 in rightEdge.
float leftEdge() {
    const engine::Director* director = engine::Director::getInstance();
    const ChessViewTool* tool = ChessViewTool::getInstance();
    const float content = history->setting_flag9 == 1 ? director->getLayoutFrameSize().width
                                                      : tool->getScreenSize().width * tool->getFullScreenScale().width;
    return (director->getWinSize().width - content) / 2;
}

float rightEdge() {
    return engine::Director::getInstance()->getWinSize().width - leftEdge();
}

/// The names that are not empty.
std::vector<std::string> present(std::vector<std::string> names) {
    // Drops the names that when() turned down; each would otherwise become a button and take up a
    // place.
    std::erase(names, "");
    return names;
}

std::string when(bool wanted, std::string name) {
    return wanted ? name : "";
}

}  // namespace

std::string MenuBarView::picture(const std::string& name) {
    return shared("ui/MenuBar/" + name + ".png");
}

engine::Size MenuBarView::pictureSize(const std::string& name) {
    // Builds a temporary picture only to measure it. The layouts measure one picture and space a
    // whole menu by it.
    return widgets::Picture(picture(name)).size();
}

std::string MenuBarView::notesButton() {
    // With both switches on, the historical info wins.
    return modConst->OPEN_HISTORICAL_INFO ? "HistoricalInfo" : when(modConst->LAND_BUTTON_ENABLE, "shenmi");
}

std::string MenuBarView::groupBuyButton() {
    constexpr int kGroupBuy = 1, kLuckyDraw = 2;
    return modConst->OPEN_TEAM_BUY == kGroupBuy ? "tuangou" : when(modConst->OPEN_TEAM_BUY == kLuckyDraw, "choujiang");
}

std::string MenuBarView::challengeButton() {
    const menu::StageType type = menu::currentStageType();
    return type == menu::StageType::Story ? "Challenge_N"
                                          : when(type == menu::StageType::ChallengeLocked, "Challenge_S");
}

widgets::Button* MenuBarView::addItem(const std::string& file, engine::Vec2 place, std::function<void()> onClick) {
    auto* item = widgets::Button::create(file, file);
    item->setPosition(place);
    item->setPressedActionEnabled(true);
    bindSilentClick(item, std::move(onClick));
    addChild(item);
    return item;
}

void MenuBarView::addButton(Menu& menu, const std::string& name, engine::Vec2 place) {
    // The handler keeps a reference to the menu, and onButton tells the menus apart by address.
    // That works because they are members that Menu::clear empties in place.
    widgets::Button* button = addItem(picture(name), place, [this, &menu, name] { onButton(menu, name); });
    button->loadTextureDisabled(picture(name + "_disable"));
    button->setName(name);
    menu.buttons.emplace(name, button);
}

void MenuBarView::initMenuItem() {
    const engine::Vec2 corner(rightEdge() - kInset, kInset);
    // Marks the menu button as already in its battle place, so neither showBar nor update moves it
    // until a tap or hideAction clears the flag.
    if (isBattleStacked()) menuSlid = true;
    menuButton = addItem(picture("caidan"), corner, [this] { onMenuButton(); });
    menuButton->setVisible(history->battle_mode == BattleKind::Tower ||
                           menu::currentStageType() != menu::StageType::Challenge);

    leftArrowButton =
        addItem(picture("zuojiantou"), {leftEdge() + kInset, visibleSize().height / 2}, [this] { onLeftArrow(); });
    leftArrowButton->setVisible(!hideVerticalButton && history->inStory());

    // Lies in the same corner as the menu button, so it starts hidden; setVisibleTrusteeCancelItem
    // swaps the two.
    trusteeCancelItem = addItem(shared("ui/trustee_cancel.png"), corner, [this] { onTrusteeCancel(); });
    trusteeCancelItem->setVisible(false);
}

void MenuBarView::initHorizontalMenus2() {
    showChoiceBox = waitCommand = false;
    const bool story = history->inStory();
    horizontal.names = present({
        notesButton(),
        when(story, "discountshangcheng"),
        story ? when(modConst->ENABLE_ZHUANGBEI_HECHENG, "hecheng") : "jieshu",
        story ? groupBuyButton() : when(history->inBattle(), "tiaojian"),
        story && modConst->OPEN_SUIT_INFO_SCREEN ? "suit" : "trustee",
        "tujian",
        when(story, challengeButton()),
        "wujiang",
        when(story, "zhuangbei"),
        "beibao",
    });

    const engine::Size size = pictureSize("hecheng");
    if (size.isEmpty()) return;
    // Filled from the right, last name first. With a right edge of 900 and a width of 80, the x
    // values are 740, 655, 570. The y is kBarTravel below the resting place, which showAction adds
    // back.
    engine::Vec2 place(rightEdge() - 2 * size.width, size.height / 2 - kBarTravel);
    for (auto name = horizontal.names.rbegin(); name != horizontal.names.rend(); ++name) {
        addButton(horizontal, *name, place);
        horizontalPositions.push_back(place);
        place.x -= size.width + kRowGap;
    }
}

void MenuBarView::initVerticalMenus() {
    vertical.names =
        history->inStory() ? Names{"maichu", "maijin", "baocun", "duqu", "chubing"} : Names{"baocun", "duqu"};
    const engine::Size size = pictureSize("maichu");
    // Filled upwards from the last name. With a height of 60 the y values are 90, 154, 218; the x
    // waits kBarTravel too far right.
    engine::Vec2 place(rightEdge() - size.width / 2 + kBarTravel, size.height * 1.5f);
    for (auto name = vertical.names.rbegin(); name != vertical.names.rend(); ++name) {
        addButton(vertical, *name, place);
        place.y += size.height + kColumnGap;
    }
}

void MenuBarView::initVerticalMenus1() {
    if (!history->inStory()) return;
    const bool hideReplay =
        engine::UserDefault::getBool(statGetDeviceParams(StatDeviceParamType::VersionName) + "_isHideReplay");
    // The gift code button takes the activity button's place for a player who is not logged in, so
    // SHEQU_HIDE_ACTIVITY hides either.
    const bool giftCodes = !qvData->accountLoggedIn && modConst->SHEQU_SHOW_GIFTCODE;
    vertical1.names = present({
        when(!modConst->SHEQU_HIDE_ACHIEVEMENT, "chengjiu"),
        "shezhi",
        when(!modConst->SHEQU_HIDE_USER, "yonghu"),
        when(!modConst->SHEQU_HIDE_ACTIVITY, giftCodes ? "lipinma" : "huodong"),
        "exit_game",
        when(!hideReplay && !modConst->SHEQU_HIDE_REPLAY, "luxiang"),
    });

    const engine::Size size = pictureSize("huodong");
    if (size.isEmpty()) return;
    const float middle = visibleSize().height / 2, left = leftEdge() - kLeftTravel;
    engine::Vec2 outer(left + size.width / 2, middle - 2 * size.height - kLeftGap);
    engine::Vec2 inner(left + size.width * 1.5f + kInset, middle + kLeftGap);
    const int count = static_cast<int>(vertical1.names.size());
    for (int index = count - 1; index >= 0; --index) {
        // Both columns grow upwards from the end of the list. Of six names, indexes 5 and 4 go to
        // the inner column and 3 to 0 to the outer one; of two, both go to the outer.
        engine::Vec2& place = index <= count / 2 ? outer : inner;
        addButton(vertical1, vertical1.names[index], place);
        place.y += size.height + kLeftGap;
    }
}

void MenuBarView::onButton(const Menu& menu, const std::string& name) {
    playClickSound();
    if (guideMode) {
        // The guide lets only the save button through, and its callback runs before the ordinary
        // one.
        if (name != "baocun") return;
        if (guideCallback) guideCallback();
    }
    const Callback& callback =
        &menu == &horizontal ? horizontalCallback : (&menu == &vertical ? verticalCallback : vertical1Callback);
    if (callback) callback(name);
}

void MenuBarView::onMenuButton() {
    if (guideMode) return;
    playSound(0);
    if (isBattleStacked()) menuSlid = false;
    // A tap during the settling time after a move makes its sound but does not turn the bar round
    // halfway.
    if (barActionDone) barShown ? hideBar() : showBar();
}

void MenuBarView::onLeftArrow() {
    if (guideMode) return;
    playSound(0);
    if (leftBarActionDone) leftBarShown ? hideLeftBar() : showLeftBar();
}

void MenuBarView::onTrusteeCancel() {
    playClickSound();
    playSound(0);
    // The menu button returns at once, before the battle screen is told to stop automatic play.
    setVisibleTrusteeCancelItem(false);
    Chess::getInstance()->OnMsg(CreateMessage(BattleScreen::kStopAutoPlay, nullptr));
}
