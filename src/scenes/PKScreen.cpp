/*
 * Plays a duel as a timed state machine: `phase` says what the screen is waiting for, and
 * `phaseTicks` how long a timed phase still lasts. When a wait ends, handleTimer runs the battle's
 * script again, and operations such as PKActorAttack1 pose the fighters and set the next wait. The
 * paint methods read the same two fields, so the countdown also drives what appears on screen. The
 * constructor takes over the battle's state, title and music, and PKEnd gives them back.
 */
#include "scenes/PKScreen.h"

#include <fmt/format.h>

#include <array>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "battle/view/panels/SceneName.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/ChoiceBox.h"
#include "graphics/controls/RichLabel.h"
#include "scenes/RichLabelController.h"
#include "scenes/duel/DuelSheets.h"
#include "screens/classic/menu/MenuBarController_xv_yv.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kArenaWidth = 628, kArenaHeight = 388, kMargin = 25;
constexpr int kOpeningTicks = 70, kKnockOutTicks = 30, kFallTicks = 10;
constexpr int kShadow = 0x999999, kWhite = 0xFFFFFF, kEnemyColor = 0x0000FF, kOwnColor = 0xFF0000;

// Null when no battle is on the screen stack, so callers test the result before they use it.
BattleScreen* battleScreen() {
    return dynamic_cast<BattleScreen*>(Chess::getInstance()->getScreenByID(ScreenId::Battle));
}

// A positive duel variable decides the picture; otherwise the land under the enemy does, so a
// mapid of 4 loads img/Logo/5. If that image cannot be had, the global Logo/6 stands in.
ImagePtr loadBackdrop(const HistoryActor* enemy) {
    int number = history->var(Var::DuelBackdrop);
    if (number <= 0 && enemy) number = history->getLandAttr(enemy->x, enemy->y)->mapid + 1;
    ImagePtr image = CreateImage(fmt::format("img/Logo/{}", number), true);
    // Inside a conditional expression a local is not moved implicitly, hence the explicit move.
    return image ? std::move(image) : CreateGlobalImage("Logo/6");
}

/// A fighter's small portrait.
struct Portrait {
    // A fighter without a general gets a null image of size 0, so the layout sums that use width
    // and height still work.
    explicit Portrait(const PKActor& fighter)
        : image(fighter.general ? history->GetFaceImage(fighter.general->actorId, true) : nullptr),
          width(image ? image->width : 0),
          height(image ? image->height : 0),
          mode(fighter.fallen ? kDrawNormal | kDrawGreyscale : kDrawNormal) {}

    // Must stay declared before width and height, whose initialisers read it.
    const QVImage* image;
    int width, height, mode;
};

std::string nameOf(const PKActor& fighter) {
    return fighter.general ? duelName(*fighter.general) : "";
}

void drawShadowed(DBufferGraphics* graphics, std::string_view text, int x, int y, int rgb, int shadowOffset) {
    graphics->setColor_RGB(kShadow).drawString(text, x + shadowOffset, y + shadowOffset);
    graphics->setColor_RGB(rgb).drawString(text, x, y);
}

}  // namespace

PKScreen::PKScreen(int firstId, int secondId)
    : Screen(ScreenId::PK),
      arena((ChessViewTool::getInstance()->getScreenWidth() - kArenaWidth) / 2,
            (ChessViewTool::getInstance()->getScreenHeight() - kArenaHeight) / 2, kArenaWidth, kArenaHeight),
      phaseTicks(kOpeningTicks),
      dialogueBox(RichLabelController::getInstance()),
      tileImage(CreateGlobalImage("Logo/12")) {
    ownFighter.general = history->actor(firstId);
    enemyFighter.general = history->actor(secondId);
    // The ids may come in either order: a first general of the enemy's side changes places, so
    // that ownFighter holds the other one. This has to happen before the backdrop is chosen, which
    // depends on where the enemy stands.
    if (ownFighter.general && ownFighter.general->side == Side::Enemy)
        std::swap(ownFighter.general, enemyFighter.general);
    ownFighter.facing = PKActor::kRightHand;
    ownFighter.setOppPKActor(&enemyFighter);
    enemyFighter.setOppPKActor(&ownFighter);
    // With an arena 628 wide, the enemy starts 170 pixels from its left edge and the own fighter
    // 362, which puts them 192 apart.
    enemyFighter.x = arena.x + kArenaWidth / 2 - 144;
    ownFighter.x = arena.x + kArenaWidth / 2 + 48;
    enemyFighter.y = ownFighter.y = arena.y + kArenaHeight / 2 - 48;
    backdropImage = loadBackdrop(enemyFighter.general);

    if (BattleScreen* battle = battleScreen()) {
        savedBattleState = std::exchange(battle->controler.state, BattleState::Duel);
        autoAdvance = BattleControler::isTrustee;
        // The battle's title texts float above every hand-drawn screen, and would stand over the arena's edge.
        if (battle->sceneName && battle->sceneName->visible) {
            // Set only if the title was visible, so PKEnd does not bring up one that was hidden
            // before the duel.
            battleTitleHidden = true;
            battle->sceneName->setShown(false);
        }
    }
    // The bar, with the button that stops the computer's play, would cover the speech and the own face.
    if (MenuBarController_xv_yv* bar = MenuBarController_xv_yv::getInstance(); bar->viewIsVisible()) {
        battleBarHidden = true;
        bar->setViewVisible(false);
    }
    ChessPlayMp3(kDuelMusic);
}

PKScreen* PKScreen::find() {
    return dynamic_cast<PKScreen*>(Chess::getInstance()->getScreenByID(ScreenId::PK));
}

// Also records the choice in activeFighter, which tickEntrance uses later; where an operation
// selects both fighters, the last call counts.
PKActor& PKScreen::select(int own) {
    activeFighter = own ? &ownFighter : &enemyFighter;
    return *activeFighter;
}

void PKScreen::wait(Phase next, int ticks) {
    phase = next;
    phaseTicks = ticks;
}

// Calls setState twice on purpose: first with `state`, to learn its length, then with kEnter,
// which is the pose that stays. If entering takes 20 ticks and the state 12, the wait is 32, and
// tickEntrance switches to the state when 12 are left.
void PKScreen::PKActorAppear(int own, int state, const std::string& text) {
    PKActor& fighter = select(own);
    appearState = state;
    appearTicks = fighter.setState(state);
    wait(Phase::Entrance, appearTicks + fighter.setState(PKActor::kEnter));
    pendingText = text;
}

void PKScreen::PKActorAttack1(int own, int kind, int strong) {
    const std::array answers{strong ? PKActor::kHeavyHit : PKActor::kHit, PKActor::kBlock, PKActor::kPushedBack,
                             PKActor::kDodge, PKActor::kLeapOver};
    // A kind from 0 to 4 picks the opponent's answer. With any other value he keeps his pose,
    // while the attacker still strikes.
    if (kind >= 0 && kind < std::ssize(answers)) select(!own).setState(answers[kind]);
    wait(Phase::Animation, select(own).setState(strong ? PKActor::kHeavyStrike : PKActor::kStrike));
}

void PKScreen::PKActorAttack2(int own, int kind, int guarded) {
    constexpr std::array kAttacks{PKActor::kStrike, PKActor::kCharge, PKActor::kPass};
    phase = Phase::Animation;
    // An unknown kind changes no pose and leaves phaseTicks as it was; once that is used up, the
    // script simply goes on.
    if (kind < 0 || kind >= std::ssize(kAttacks)) return;
    // In a pass both fighters ride, so `guarded` matters only for the other two attacks.
    select(!own).setState(kAttacks[kind] == PKActor::kPass ? PKActor::kPass
                          : guarded                        ? PKActor::kBlock
                                                           : PKActor::kHit);
    phaseTicks = select(own).setState(kAttacks[kind]);
}

void PKScreen::PKActorDie(int side) {
    // select expects 0 for the enemy, so the comparison turns the side round: 1 becomes 0, and any
    // other value 1.
    select(side != 1).fallen = true;
    wait(Phase::Animation, kFallTicks);
}

void PKScreen::PKActorAction(int own, int state) {
    wait(Phase::Animation, select(own).setState(state));
}

void PKScreen::PKActorTalk(int own, const std::string& text, int) {
    if (!text.empty()) say(select(own), text);
}

void PKScreen::PKShowKO() {
    wait(Phase::KnockOut, kKnockOutTicks);
}

void PKScreen::PKEnd() {
    if (BattleScreen* battle = battleScreen()) {
        battle->controler.state = savedBattleState;
        if (std::exchange(battleTitleHidden, false) && battle->sceneName) battle->sceneName->setShown(true);
    }
    // Idle stops handleTimer from running the script. It also makes the test in runScript fail
    // when the script itself has called PKEnd, so the duel is not closed twice.
    phase = Phase::Idle;
    removeScreen(this, true);
    ChessPlayMp3(history->music_id);
    if (std::exchange(battleBarHidden, false)) restoreMenuBar();
}

// Speech has no tick count: the phase lasts until kSpeechOver clears talkLabel, and the next timer
// call then runs the script.
void PKScreen::say(const PKActor& fighter, const std::string& text) {
    phase = Phase::Speech;
    const int speaker = fighter.general ? fighter.general->actorId : TalkItem::kNarrator;
    // Compares addresses, so callers must pass one of the two member fighters and not a copy.
    const int side = &fighter == &ownFighter;
    talkLabel = appendActiveControl(std::make_unique<RichLabel>(text, kSpeechOver, speaker, kTalkInDuel, side));
    if (autoAdvance || replay.mode == BattleReplay::Mode::Playing) talkLabel->setDelay(1);
}

void PKScreen::runScript() {
    // Set before the script runs, so that afterwards any other phase shows that a command has
    // begun a wait, a speech or the end.
    phase = Phase::Script;
    // Without a battle, or once its script is over, nothing else would ever close the duel.
    BattleScreen* battle = battleScreen();
    const bool running = battle && battle->controler.scriptHandler.RunScript();
    if (!running && phase == Phase::Script && !dialogueBox->isShow() && !infoLabel && !choiceBox) PKEnd();
}

void PKScreen::handleTimer() {
    Screen::handleTimer();
    // An open box holds everything, countdowns included.
    if (choiceBox || infoLabel || dialogueBox->isShow()) return;
    switch (phase) {
        case Phase::Script: return runScript();
        case Phase::Entrance: return tickEntrance();
        case Phase::Speech:
            if (!talkLabel) runScript();
            return;
        case Phase::Idle: return;
        default:
            // Opening, KnockOut and Animation come here. A wait of 30 is counted down in 30 calls,
            // and the 31st runs the script.
            if (phaseTicks <= 0) return runScript();
            --phaseTicks;
    }
}

void PKScreen::tickEntrance() {
    if (--phaseTicks == appearTicks) activeFighter->setState(appearState);
    if (phaseTicks > 0) return;
    // Has to come before say, which sets Speech; the other way round the script would run on
    // without waiting for the speech.
    phase = Phase::Script;
    if (!pendingText.empty()) say(*activeFighter, std::exchange(pendingText, {}));
}

void PKScreen::onMessage(Message* message) {
    if (message->type == kSpeechOver) {
        removeControl(std::exchange(talkLabel, nullptr));
    } else if (message->type == kChoiceMade && choiceBox) {
        // Appends the answer once for each option, counted from 1: picking the second of three
        // options adds 2, 2, 2.
        chess->choiceAnswers.insert(chess->choiceAnswers.end(), choiceBox->size(), choiceBox->selected + 1);
        removeControl(std::exchange(choiceBox, nullptr));
    } else if (message->type == kInfoOver) {
        // An info label takes precedence; the shared dialogue box is closed only when there is
        // none.
        if (infoLabel)
            removeControl(std::exchange(infoLabel, nullptr));
        else if (modConst->IS_USING_RICHLABEL_CCS)
            dialogueBox->removeFromParent();
    }
}

void PKScreen::onPaint(DBufferGraphics* graphics) {
    phase == Phase::Opening ? paintOpening(graphics) : paintFight(graphics);
    // Both painters may leave the large font set.
    graphics->resetFont();
}

void PKScreen::paintOpening(DBufferGraphics* graphics) {
    // These are compared with a count that falls from 70, so a smaller number appears later: the
    // tiles after 6 ticks, the enemy after 11, "VS" after 31 and the own fighter after 51.
    constexpr int kTileAt = 64, kEnemyAt = 59, kVersusAt = 39, kOwnAt = 19, kNameShadow = 5;
    if (phaseTicks <= kTileAt && tileImage) {
        // Tiles are drawn whole, so the last row and column may reach past the arena. A tile 100
        // wide, for instance, would end at 700 instead of 628.
        graphics->setClip(arena.x, arena.y, arena.width, arena.height);
        for (int y = 0; y < arena.height; y += tileImage->height)
            for (int x = 0; x < arena.width; x += tileImage->width)
                graphics->drawImage(tileImage.get(), arena.x + x, arena.y + y);
        graphics->resetClip();
    }

    graphics->setFont(kFont67);
    if (phaseTicks <= kEnemyAt) {
        const Portrait face(enemyFighter);
        drawShadowed(graphics, nameOf(enemyFighter), arena.x + face.width + 30, arena.y + kMargin, kEnemyColor,
                     kNameShadow);
        graphics->drawImage(face.image, arena.x + kMargin, arena.y + kMargin);
    }
    if (phaseTicks <= kVersusAt) {
        const int x = arena.x + (backdropImage ? backdropImage->width : arena.width) / 2 - 36;
        const int y = arena.y + (backdropImage ? backdropImage->height : arena.height) / 2 - 40;
        // Gives "VS" two shadows: black at an offset of 2, then the grey one of drawShadowed at 1,
        // with the white text on top.
        graphics->setColor_RGB(0).drawString("VS", x + 2, y + 2);
        drawShadowed(graphics, "VS", x, y, kWhite, 1);
    }
    if (phaseTicks <= kOwnAt) {
        const Portrait face(ownFighter);
        const std::string name = nameOf(ownFighter);
        const int right = arena.x + arena.width - face.width, y = arena.y + arena.height - face.height - kMargin;
        // The name grows leftwards from the portrait by 36 pixels for each byte, not each
        // character: 6 bytes start it 246 pixels left of `right`.
        drawShadowed(graphics, name, right - 36 * static_cast<int>(name.size()) - 30, y, kOwnColor, kNameShadow);
        graphics->drawImage(face.image, right - kMargin, y);
    }
    Screen::onPaint(graphics);
}

void PKScreen::paintFight(DBufferGraphics* graphics) {
    constexpr int kFirstHalfAt = 29, kSecondHalfAt = 19;
    const int centreX = arena.x + arena.width / 2, centreY = arena.y + arena.height / 2;
    if (backdropImage)
        graphics->drawImage(backdropImage.get(), centreX - backdropImage->width / 2,
                            centreY - backdropImage->height / 2);
    // Comes before the portraits and fighters, which therefore cover whatever the base class
    // paints; in the opening it comes last.
    Screen::onPaint(graphics);

    // Built anew at each paint, so a portrait turns grey as soon as its fighter is marked as
    // fallen.
    const Portrait enemy(enemyFighter), own(ownFighter);
    graphics->drawImage(enemy.image, arena.x + kMargin, arena.y + kMargin, enemy.mode);
    graphics->drawImage(own.image, arena.x + arena.width - own.width - kMargin,
                        arena.y + arena.height - own.height - 35, own.mode);
    ownFighter.onPaint(graphics, arena);
    enemyFighter.onPaint(graphics, arena);

    if (phase != Phase::KnockOut) return;
    graphics->setFont(kFont67);
    // Of the 30 ticks that PKShowKO sets, the first word appears at 29 and the second joins it ten
    // ticks later.
    if (phaseTicks <= kFirstHalfAt) drawShadowed(graphics, LL("sheng"), centreX - 100, centreY - 40, kWhite, 2);
    if (phaseTicks <= kSecondHalfAt) drawShadowed(graphics, LL("fu"), centreX + 28, centreY - 40, kWhite, 2);
}
