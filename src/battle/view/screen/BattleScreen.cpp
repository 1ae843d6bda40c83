// The battle screen's life, its tick and its messages.

#include "battle/BattleScreen.h"

#include <fmt/format.h>
#include <json/value.h>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "app/Localization.h"
#include "app/PlatformShims.h"
#include "app/ScreenResponse.h"
#include "app/Sounds.h"
#include "battle/BattleActor.h"
#include "battle/ai/Field.h"
#include "battle/view/MapView.h"
#include "battle/view/effects/BannerTimers.h"
#include "battle/view/effects/WeatherLayer.h"
#include "battle/view/panels/ActorInfo.h"
#include "battle/view/panels/MiniMap.h"
#include "battle/view/panels/SceneName.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/controls/Button.h"
#include "graphics/controls/ChoiceBox.h"
#include "graphics/controls/RichLabel.h"
#include "platform/engine/Director.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/Random.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/engine/text/Label.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/menu/MenuBarController.h"
#include "screens/classic/menu/MenuBarController_xv_yv.h"
#include "ui/account/cloud/StoreLoadController.h"
#include "ui/battle/GuideController.h"
#include "ui/battle/TubianView.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/Marquee.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/world_boss/WorldBossNew_xv.h"

using engine::Director;
using mapview::heightOf;
using mapview::widthOf;

namespace {

// Both are counted in calls of handleTimer. The counter is tested before it is raised, so a talk
// counted from 0 is pressed on the 21st tick.
constexpr int kInfoTicks = 100, kAutoTalkTicks = 20;

engine::Label* addLoadingLabel(float size, engine::Color4B colour) {
    engine::Label* label = engine::Label::createWithTTF("", "hyqtsj.TTF", size);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setTextColor(colour);
    // The font is made at twice the size it shows at: 100 points halved look like 50.
    label->setScale(0.5f);
    label->setVisible(false);
    // The label hangs on the application's layer and not on this screen, so the screen's
    // destructor has to take it off.
    ChessApplication::getInstance()->getChessLayer()->addChild(label);
    return label;
}

void askToRestart() {
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("feifacundang"), CommonPopScreen::TYPE_CONFIRM,
                                                           [](CommonPopScreen::EventType answer) {
                                                               // Any other answer leaves the game running.
                                                               if (answer == CommonPopScreen::EVENT_CONFIRM)
                                                                   Director::getInstance()->restart();
                                                           });
}

/// A panel over the battle: one that takes Back, such as the bar, the details or the army, or the save slots.
bool isPanelOpen() {
    return KeyBackController::getInstance()->viewControllerSize() != 0 || StoreLoadController::getInstance()->isShown();
}

/// Keeps the ticker away from battles that follow one another.
void throttleTicker() {
    using engine::UserDefault;
    constexpr int kMostShows = 2, kPause = 24, kPasses = 3;
    const std::string now = GetNewTimeString();
    const auto part = [&](int from, int digits) { return std::stoi(now.substr(from, digits)); };
    const int stamp = part(0, 4) * 10000 + part(4, 2) * 1000 + part(6, 2) * 100 + part(8, 2);

    int count = UserDefault::getInt("login_counts");
    const int elapsed = stamp - UserDefault::getInt("login_data");
    if (count < kMostShows) {
        UserDefault::setInt("login_counts", ++count);
        UserDefault::setInt("login_data", stamp);
    }
    if ((elapsed <= kPause && elapsed != 0) || count >= kMostShows) return Marquee::getInstance()->show(false);
    Marquee::getInstance()->setDetail("", kPasses);
    if (elapsed > kPause) UserDefault::setInt("login_counts", 0);
}

void stopAutoPlay() {
    BattleControler::isTrustee = 0;
    qvData->trusteeMode = 0;
}

void showMenuBar() {
    MenuBarController_xv_yv* bar = MenuBarController_xv_yv::getInstance();
    bar->addParent(Director::getInstance()->getRunningScene());
    bar->setViewVisible(true);
}

/// Only a panel that the battle showed: one made here would open its package, which is gone once the game has ended.
template <class Overlay>
void closeOverlay() {
    if (Overlay* overlay = singleNodeSlot<Overlay>()) {
        overlay->show(false);
        overlay->removeFromParent();
    }
    // The slot is emptied even when there was no overlay to close.
    Overlay::setNull();
}

int statusOf(const std::string& body) {
    constexpr int kNoBody = -2;
    if (body.empty()) return kNoBody;
    Json::Value reply;
    // An empty body gives -2, and the codes 1 and -1 pass through. A body that does not parse,
    // lacks a code or has another one, such as 5, gives 0.
    const int code = js::parse(body, reply) ? js::getInt(reply, "code") : 0;
    return code == 1 || code == -1 ? code : 0;
}

}  // namespace

BattleScreen::BattleScreen()
    : Screen(ScreenId::Battle),
      talkController(RichLabelController::getInstance()),
      hideImage(CreateGlobalImageFile("ui/hide.png")),
      cursorImage(CreateGlobalImage("Mark/14")),
      effectMarkImage(CreateGlobalImage("Mark/13")),
      minimapButtonImage(modConst->useYvScreens ? CreateGlobalImageFile("ui/MiniMap_yv.png")
                                                : CreateGlobalImage("ui/MiniMap")),
      redCellImage(CreateGlobalImageFile("ui/honggezi.png")),
      blueCellImage(CreateGlobalImageFile("ui/langezi.png")),
      greenCellImage(CreateGlobalImageFile("ui/lvgezi.png")),
      fogImage(CreateGlobalImageFile("fog.png")),
      titleLabel(addLoadingLabel(100, {243, 197, 137, 255})),
      tipLabel(addLoadingLabel(32, {255, 255, 255, 255})) {
    // The controller gets its way back to the screen here, before onAppend starts it.
    controler.screen = this;
    engine::Random::reseedFromClock();
    // The max keeps the bound at 1 when the setting is 0, and the added 1 makes the pictures count
    // from 1.
    loadingImage =
        CreateGlobalImage(fmt::format("Logo/{}", engine::Random::below(std::max(modConst->LOGO_IMAGE_NUM, 1)) + 1));
    history->minimap_state = 1;
    // The handler captures nothing of the screen. The registration is kept so that the destructor
    // can end it, else each new battle would add one more question.
    restartListener =
        engine::EventDispatcher::getInstance()->addCustomEventListener("RESTART_GAME", [](auto&&) { askToRestart(); });
}

BattleScreen::~BattleScreen() {
    // An effect that the end of the battle cut short must not silence the next battle's first.
    SkillEffect::sound_playing = false;
    // These variables belong to the history, which outlives the screen, so a wind picture left in
    // them would carry over into what follows.
    if (windImage) {
        for (const Var variable : {Var::WindMarker, Var::WindImage, Var::WindX, Var::WindY}) history->var(variable) = 0;
    }
    titleLabel->removeFromParent();
    tipLabel->removeFromParent();
    if (modConst->NEW_TUBIAN == 1) closeOverlay<TubianView>();
    if (modConst->NEW_WORLDBOSS == 1) closeOverlay<WorldBossNew_xv>();
    engine::EventDispatcher::getInstance()->removeEventListener(restartListener);
}

void BattleScreen::onAppend() {
    controler.onInit();
    ChessViewTool::getInstance()->setScreenFullSize();
}

void BattleScreen::onRemove() {
    resetWindow();
    // The screen that follows paints before this one is deleted, and its own title would show through ours.
    if (sceneName) sceneName->setShown(false);
    // With a Logo screen already in place, the music is left playing.
    if (!chess->getScreenByID(ScreenId::Logo)) ChessStopMp3();
    // The flag spares the scene data once: it is read and lowered in the same step, so the next
    // removal resets the data again unless the flag has been raised anew.
    if (!std::exchange(history->screen_removed_flag, false)) history->InitSceneData();
    BattleControler::auto_run = 0;
    // Automatic play is switched off before the controller is torn down, so that the next battle
    // does not start with it on.
    stopAutoPlay();
    controler.onDestroy();
    if (modConst->useYvScreens)
        MenuBarController_xv_yv::getInstance()->setViewVisible(false);
    else
        MenuBarController::getInstance()->setViewVisible(false);
}

void BattleScreen::resetWindow() {
    ChessViewTool::getInstance()->setScreenDefaultSize();
    history->screen_state = 0;
}

void BattleScreen::initControl() {
    throttleTicker();
    // A battle that is fought again enters a second time.
    clear(miniMap);
    // The old controls go before new ones are made, as a second entry would otherwise leave two of
    // each.
    clear(sceneName);
    clear(titleButton);
    clear(minimapButton);
    clear(hideButton);

    // With this setting the map, the title and their two buttons are never made and stay null,
    // which is why the code that uses them tests the pointers first.
    if (!modConst->EDITION_DIRECT_SORTIE) {
        miniMap = addControl<MiniMap>(kMinimap);
        sceneName = addControl<SceneName>();
        // A button without a frame lies over the title box and takes its taps. It also does the
        // sliding: slideTitle moves the button and then copies its place to the box.
        titleButton = addControl<Button>(DRect(0, 5, sceneName->boxWidth, 30), "", kTitleButton);
        titleButton->setDrawButtonRect(false);
        titleButton->slideStep = 4;

        const QVImage* tab = minimapButtonImage.get();
        // Placed from the map's left edge, so the map must exist first. The two overlap by one
        // pixel: with the map at 300 and a tab 20 wide, the button starts at 281.
        minimapButton = addControl<Button>(DRect(miniMap->rect.x - widthOf(tab) + 1, 0, widthOf(tab), heightOf(tab)),
                                           "", kMinimapButton, tab);
        minimapButton->setDrawButtonRect(false);
    }

    const DRect screen = mapview::screen();
    const QVImage* handle = hideImage.get();
    // Half of the handle lies beyond the right edge: on a screen 480 wide, a handle of 40 starts
    // at 460.
    hideButton = addControl<Button>(
        DRect(screen.width - widthOf(handle) / 2, screen.height - heightOf(handle), widthOf(handle), heightOf(handle)),
        "", kHideButton, handle);
    hideButton->setDrawButtonRect(false);
    // Hidden at first, and hidden again by its own tap, which brings the menu bar back in its
    // place.
    hideButton->visible = false;
    if (modConst->useYvScreens) MenuBarController_xv_yv::getInstance()->setViewVisible(false);

    // The weather is only marked here. The layer is made on the first tick that nothing blocks.
    weatherDirty = modConst->SHOW_WEATHER_EFFECT != 0;
    paintedWeather = history->air;
    InitFullScreenPoint();
}

void BattleScreen::InitFullScreenPoint() {
    // Emptied first because initControl can run more than once, and the cells would be listed
    // twice.
    allCells.clear();
    field::forEachCell([this](DPoint cell) { allCells.push_back(cell); });
}

void BattleScreen::handleTimer() {
    // The age is tested before it is raised, so counted from 0 the popup goes on the 102nd tick.
    if (infoPopup && infoAge++ > kInfoTicks) clear(infoPopup);
    // A tap shows the panel before the cells that it lights, which the panel then makes room for.
    if (auto* panel = dynamic_cast<ActorInfo*>(infoPopup)) panel->standClearOf(litCells());
    slideTitle();
    // Comes before the block test below, since a talk is itself one of the things that block.
    // Placed after it, automatic play could never turn a talk's pages.
    if (BattleControler::isTrustee) advanceTalk();
    Screen::handleTimer();
    // Also while a talk or a banner holds the battle: one that comes back again and again stalls it too.
    controler.stallWatch.tick(controler);
    // From here on nothing runs while a talk, a choice or a panel stands, so the battle's own
    // steps wait until it is gone.
    if (isBlocked()) return;

    startFirstGuide();
    controler.Ontimer();
    // Reading the mark also lowers it, so the layer is built once for each change and not on each
    // tick.
    if (std::exchange(weatherDirty, false)) PaintWeather(history->air);
}

void BattleScreen::PaintWeather(int type) {
    paintedWeather = type;
    // The new layer replaces the old one, which is destroyed with the assignment.
    weatherLayer = std::make_unique<WeatherLayer>(type);
}

void BattleScreen::slideTitle() {
    // Without a title button there may be no scene name either, so that test comes first. A
    // roundTextX of 0 means there is no distance to slide yet.
    if (!titleButton || sceneName->roundTextX == 0) return;
    // The button follows the box's current width, so that taps match what is drawn.
    titleButton->rect.width = sceneName->boxWidth;
    // The title waits whole while a panel stands over the battle: once the last one closes, the place and the word of
    // the round show again for their five seconds before the box slides out.
    if (isPanelOpen()) {
        titleButton->rect.x = 0;
        titleButton->slideState = Button::Slide::Start;
    } else {
        // The button moves between -roundTextX and 0, so a roundTextX of 90 lets it reach x = -90.
        titleButton->UpdateBtnState(-sceneName->roundTextX, 0);
    }
    // The box counts its shift to the left as positive: a button at x = -30 gives an offset of 30.
    sceneName->offsetX = -titleButton->rect.x;
}

void BattleScreen::advanceTalk() {
    // The hand-drawn box types each page out and lets it stand before it turns it, as it does for a replay: taken
    // away on a count of ticks, a long line would go before the player had read its first words.
    if (!modConst->IS_USING_RICHLABEL_CCS) {
        if (talkLabel && !talkLabel->turnsItsPages()) talkLabel->setDelay(1);
        return;
    }
    if (autoTalkTicks++ < kAutoTalkTicks) return;
    autoTalkTicks = 0;
    // Pressing stands in for the player's tap, so the talk turns its page or ends as it would by
    // hand.
    if (talkController->isShow()) talkController->press();
}

bool BattleScreen::isTalking() const {
    // The talk has two forms, chosen by a setting. One is a shared controller that is shown or
    // not, the other a control that exists just while it talks.
    return modConst->IS_USING_RICHLABEL_CCS ? talkController->isShow() : talkLabel != nullptr;
}

bool BattleScreen::isBlocked() const {
    // A negative highlightTicks means no highlight is running; 0 already blocks, as that is where
    // highlight() starts the count.
    return isTalking() || choiceBox || hitEffectPanel || stateChangePanel || bannerPanel || highlightTicks >= 0;
}

void BattleScreen::startFirstGuide() {
    // The guide opens once for a screen, in the first scene of a teaching game that has guides on
    // and has not flagged this one as done.
    if (history->guide_flag || !chess->isTeaching || !modConst->GUIDE_ON || guideShown || history->game_scene != 0)
        return;
    // The player must be able to act, or the guide would point at a general who cannot be chosen
    // yet.
    if (controler.state != BattleState::ChooseUnit || history->getCurActionSide() != Side::Own) return;
    HistoryActor* first = history->battle_own.get(0);
    // The first own general has to stand idle with a turn left. An empty slot ends the attempt,
    // and the next tick tries again.
    if (!first || first->actionPose != ViewState::Standing || first->turn.actionFinished) return;
    // A coordinate of 0 counts as not placed on the map.
    if (first->x == 0 || first->y == 0) return;

    // The general is made current and pointed at before the guide opens over the battle.
    history->cur_actor = first;
    pointAt(first);
    history->battle_flag_a = static_cast<uint8_t>(history->GetCurRound());
    // Set before the guide opens, so that later ticks do not open a second one.
    guideShown = true;
    // A hidden map is slid out first; one that is out or moving is left alone, since changeState
    // would turn it around.
    if (miniMap && miniMap->slideState == MiniMap::Slide::Hidden) miniMap->changeState();
    openGuide(kFirstTurnGuide);
}

void BattleScreen::openGuide(int type) {
    GuideController* guide = GuideController::getInstance();
    guide->addParent(Director::getInstance()->getRunningScene());
    // The guide gets its screen and its type before it is shown.
    guide->setBattleScreen(this);
    guide->setGuidType(type);
    guide->show(true);
}

void BattleScreen::sampleRichLabel(const std::string& text) {
    constexpr int kPlainStyle = 2;
    if (modConst->IS_USING_RICHLABEL_CCS) {
        // Text, message id and style go in before the talk joins the running scene. The id kTalk
        // is what brings its end back to onMessage.
        talkController->setInfo(text, kTalk, kPlainStyle);
        talkController->setDelay(1);
        talkController->addToParent(Director::getInstance()->getRunningScene(), 0);
    } else {
        fill<RichLabel>(talkLabel, text, kTalk, kPlainStyle)->setDelay(1);
    }
}

void BattleScreen::highlight(const DRect& area, HistoryActor* general) {
    highlightRect = area;
    // From this moment isBlocked() holds the battle, until the count is negative again.
    highlightTicks = 0;
    hoverActor = general;
}

void BattleScreen::answerChoice() {
    // A message that comes after the box has gone is ignored.
    if (!choiceBox) return;
    // The answer counts from 1 and is added once for each option in the box: the second of three
    // options appends 2, 2, 2. It is read before the box is cleared, which would take the
    // selection with it.
    chess->choiceAnswers.insert(chess->choiceAnswers.end(), choiceBox->size(), choiceBox->selected + 1);
    clear(choiceBox);
    MenuBarController_xv_yv* bar = MenuBarController_xv_yv::getInstance();
    bar->setViewShowChoiceBox(false);
    // In a battle the menu bar is brought back if it was hidden; elsewhere it stays as it is.
    if (history->inBattle() && !bar->viewIsVisible()) showMenuBar();
}

void BattleScreen::onMessage(Message* message) {
    switch (message->type) {
        // The cases are control ids, some with an event added, as in a button's id plus kReleased.
        // Two ids must therefore lie further apart than the events reach.
        case kChoiceBox: return answerChoice();
        case kTalk:
            // The next talk starts with its full time, whatever had been counted for this one.
            autoTalkTicks = 0;
            return modConst->IS_USING_RICHLABEL_CCS ? talkController->removeFromParent() : clear(talkLabel);
        case kActorInfo:
        case kMinimap: return;
        case kHitEffect: return clear(hitEffectPanel);
        case kStateChange: return clear(stateChangePanel);
        case kGainInfo: return clear(infoPopup);
        case kLandInfo: return clear(landInfo);
        case kBanner + int{BannerTimer::kDone}: return clear(bannerPanel);
        case kExitToTitle:
        case kGiveUp:
        case kLeaveBattle: return chess->ExitToLogo();
        case kQuit: return ChessExit();
        case kMinimapButton + int{Button::kReleased}:
            if (miniMap) miniMap->changeState();
            return;
        // Asking to end the phase and ending it are two messages: this one goes through nextRound,
        // the next starts the friends' round directly.
        case kAskEndPhase: return nextRound(0);
        case kEndPhase: return controler.RoundStartFriend();
        case kCancel: return cornerPress();
        case kRetry: return controler.EnterBattle();
        case kShowOlderMenuBar: return MenuBarController::getInstance()->viewShowBar();
        case kAnswerYes: chess->askAnswer = 1; return;
        case kTitleButton + int{Button::kReleased}:
            if (titleButton && sceneName->roundTextX != 0)
                titleButton->slideState =
                    titleButton->slideState <= Button::Slide::Out ? Button::Slide::Out : Button::Slide::Back;
            return;
        case kStopAutoPlay: return stopAutoPlay();
        case kHideButton + int{Button::kReleased}:
            // While the battle is in another state the tap does nothing, and the handle stays for
            // a later one.
            if (controler.state != BattleState::ChooseUnit) return;
            if (hideButton) hideButton->visible = false;
            return showMenuBar();
        default: engine::log::debug("The battle screen has no use for message {}", message->type);
    }
}

bool BattleScreen::onResponse(ScreenResponse* response) {
    // The channel's answer to Back is no reply of the service: it asks whether to leave, as on every other screen.
    if (response->isTypeShowExitWindow()) return Screen::onResponse(response);
    // Just the reduced status is kept, not the reply itself: 1, -1, 0 for anything else and -2 for
    // no body.
    replyStatus = statusOf(response->content);
    return false;
}
