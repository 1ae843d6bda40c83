/*
 * Runs the duel as a set of phases that handleTimer moves on, with phaseTimer counting down inside
 * the timed ones. After the setup and the walk inwards, each round waits for the player's choice,
 * plays his action from currentGain, then picks and plays the enemy's. An action starts at timer
 * 0, takes effect at 40 and ends at 1. The duel ends when a fighter's HP is 0 after the other's
 * action, or after the last round. Painting runs apart from this, and moves the fighters' own
 * animation ticks.
 */
#include "scenes/duel/PKManualScreen.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/view/effects/SkillEffect.h"
#include "battle/view/menus/NewSecondSelectScreen.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "graphics/Boxes.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Button.h"
#include "scenes/duel/DuelSheets.h"
#include "state/BarTile.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

using State = PKManualActor::State;

constexpr int kBarHeight = 8, kRowHeight = 15;

const QVImage* tile(BarTile which) {
    return history->mark_images[which];
}

}  // namespace

PKManualScreen::PKManualScreen(int ownId, int enemyId)
    : DialogScreen(ScreenId::PKManual),
      ownFighter(history->actor(ownId), true),
      enemyFighter(history->actor(enemyId), false),
      frameImage(CreateGlobalImageFile("ui/PKManual/bg.png")),
      arenaImage(CreateGlobalImage("Logo/13")) {
    rect = {0, 0, 390, 350};
    // Must come before makeButtons, which places the buttons by the final rect.
    center();
    makeButtons();
    ChessPlayMp3(kDuelMusic);
}

// Defined here because the header only declares SkillEffect, and destroying the unique_ptr needs
// the complete type.
PKManualScreen::~PKManualScreen() = default;

void PKManualScreen::makeButtons() {
    constexpr int kIdStep = 10, kPitch = 60;
    for (size_t i = 0; i < buttonImages.size(); ++i)
        buttonImages[i] = CreateGlobalImageFile(fmt::format("ui/PKManual/{}.png", i + 1));

    const QVImage* first = buttonImages.front().get();
    const int top = rect.y + (modConst->IS_TREASURE_SKILL ? 110 : 180);
    const auto add = [&](Id id, int row) {
        // Each button owns two neighbouring pictures, normal and disabled: kItem is 40, so 40 / 10
        // - 1 = 3 gives index 6 and, for the disabled one, 7. New ids must keep the step of ten.
        const int pictures = (id / kIdStep - 1) * 2;
        const DRect area(rect.x + rect.width - 85, top + row * kPitch, first ? first->width : 0,
                         first ? first->height : 0);
        auto* button = addControl<Button>(area, "", id, buttonImages[pictures].get());
        button->setLeftDisableImage(buttonImages[pictures + 1].get());
        button->setDrawButtonRect(false);
        return button;
    };
    startButton = add(kStart, 0);
    attackButton = add(kAttack, 0);
    // Shares row 0 with the start button and takes its place when the advance begins.
    attackButton->visible = false;
    strategyButton = add(kStrategy, 1);
    itemButton = add(kItem, 2);
    if (modConst->IS_TREASURE_SKILL) treasureButton = add(kTreasure, 3);
}

void PKManualScreen::onAppend() {
    DialogScreen::onAppend();
    if (!hasFighters()) return;
    ownFighter.enter();
    enemyFighter.enter();
}

void PKManualScreen::onRemove() {
    if (hasFighters()) {
        // The reverse of the order in onAppend. If both fighters were the same general, the second
        // to enter would have saved levels already cleared, so the first must restore last.
        enemyFighter.leave();
        ownFighter.leave();
    }
    if (history->music_id > 0) ChessPlayMp3(history->music_id);
    DialogScreen::onRemove();
}

PKManualActor* PKManualScreen::GetPKManualActor(const HistoryActor* general) {
    // Compares ids, and takes whoever is not the player's general for the enemy.
    return general->actorId == ownFighter.general->actorId ? &ownFighter : &enemyFighter;
}

void PKManualScreen::onMessage(Message* message) {
    // Waiting covers both the time before the start and the player's choice in each round;
    // releases in other phases are dropped, so a running action can't be replaced.
    if (phase != Phase::Waiting) return;
    switch (message->type - Button::kReleased) {
        case kStart:
            phase = Phase::Advance;
            phaseTimer = 0;
            break;
        case kAttack: GenerateOwnMostGain(nullptr, nullptr); break;
        case kStrategy: chess->open<NewSecondSelectScreen>(&ownFighter, false, SkillGroup::Ordinary); break;
        case kItem: chess->open<NewSecondSelectScreen>(&ownFighter); break;
        case kTreasure: chess->open<NewSecondSelectScreen>(&ownFighter, true, SkillGroup::Ordinary); break;
        default: break;
    }
}

void PKManualScreen::SetBtnEnable(bool on) {
    attackButton->enabled = on;
    // Relies on the flags that CheckUseSkillAndGoods refreshes, so startRound calls that first.
    strategyButton->enabled = on && hasStrategy;
    itemButton->enabled = on && hasItem;
    if (treasureButton) treasureButton->enabled = on && hasStrategy;
}

// A skill counts if its mark is not zero and its id is in the skill table; MP is not looked at.
// Items come from the common stock in history, not from the general.
void PKManualScreen::CheckUseSkillAndGoods(const HistoryActor* general) {
    hasStrategy = std::ranges::any_of(general->learnedSkills, [](const auto& mark) {
        return mark.second != 0 && qvData->dicSkill.inRange(mark.first);
    });
    hasItem = std::ranges::any_of(history->getConsumeGoodList(), [](const auto& stock) { return stock.second > 0; });
}

// Called once at the end of a full round. A timer at 1 goes to 2, then to 3, and the third call
// clears it together with the buff level; 0 stays 0.
void PKManualScreen::CheckBuffTimes(PKManualActor& fighter) {
    constexpr int kLastBuffRound = 2;
    for (int ability = 0; ability < AbilityIndex::kCount; ++ability) {
        int& timer = fighter.buffTimers[ability];
        if (timer > kLastBuffRound)
            timer = fighter.general->states.abilityState[ability] = 0;
        else if (timer > 0)
            ++timer;
    }
}

void PKManualScreen::handleTimer() {
    if (!hasFighters()) return finish(kDrawn);
    // Read before the phase can change. When startRound switches to Waiting at timer 1, the
    // countdown below still brings it to 0, the value at which the next action starts.
    const bool timed = phase != Phase::Setup && phase != Phase::Waiting;
    if (phase == Phase::Setup)
        setUp();
    else if (phase == Phase::Advance)
        tickAdvance();
    else if (timed)
        tickAction();
    if (timed) --phaseTimer;
    Screen::handleTimer();
}

void PKManualScreen::setUp() {
    // The advance takes 80 pixels off the gap on each side: offsets 224 and 16 become 144 and 96,
    // so the fighters end 48 pixels apart.
    ownFighter.x = rect.x + 224;
    enemyFighter.x = rect.x + 16;
    for (PKManualActor* fighter : {&ownFighter, &enemyFighter}) {
        fighter->y = rect.y + 90;
        fighter->SetActorState(State::Idle);
    }
    round = 0;
    // Leaves the start button alone, so it is the one that can be used until the advance.
    SetBtnEnable(false);
    phase = Phase::Waiting;
}

void PKManualScreen::startRound() {
    ++round;
    CheckUseSkillAndGoods(ownFighter.general);
    SetBtnEnable(true);
    phase = Phase::Waiting;
}

void PKManualScreen::tickAdvance() {
    if (phaseTimer == 1) return startRound();
    if (phaseTimer != 0) return;
    enemyFighter.SetActorState(State::Advance);
    phaseTimer = ownFighter.SetActorState(State::Advance);
    startButton->visible = false;
    attackButton->visible = true;
    SetBtnEnable(false);
}

void PKManualScreen::tickAction() {
    constexpr int kImpactTimer = 40;
    if (phaseTimer == 0) return startAction();
    if (phaseTimer == 1) return endAction();
    if (phaseTimer != kImpactTimer) return;

    // An effect appears over the target only for a skill whose skill_act is in the table; the gain
    // itself is applied either way, 20 ticks after the action began.
    if (const SkillAttr* skill = currentGain->skill; skill && qvData->dicSkillAct.inRange(skill->skill_act)) {
        const PKManualActor* target = GetPKManualActor(currentGain->target);
        skillEffect = std::make_unique<SkillEffect>(skill->skill_act, target->x, target->y, 1);
    }
    GenerateRealGain();
}

void PKManualScreen::startAction() {
    // The enemy chooses only now, when the player's action has already taken effect. For
    // OwnAction, currentGain must have been filled before the timer gets here.
    if (phase == Phase::EnemyAction) currentGain = GenerateOppoMostGain();
    const PKActionGain& gain = *currentGain;
    phaseTimer = GetPKManualActor(gain.actor)
                     ->SetActorState(gain.skill  ? State::Cast
                                     : gain.item ? State::UseItem
                                                 : State::Attack);
    // An item leaves its target's stance as it is.
    if (!gain.item) GetPKManualActor(gain.target)->SetActorState(gain.skill ? State::Struck : State::Hit);
    SetBtnEnable(false);
}

void PKManualScreen::endAction() {
    skillEffect.reset();
    SkillEffect::sound_playing = false;
    currentGain.reset();
    if (phase == Phase::OwnAction) {
        phase = Phase::EnemyAction;
        // Tests for exactly 0, so whatever lowers HP has to stop there.
        if (enemyFighter.hp == 0) finish(kWon);
    } else if (ownFighter.hp == 0) {
        finish(kLost);
    } else if (round >= kRounds) {
        finish(kDrawn);
    } else {
        // Buffs age only when the duel goes on to another round.
        CheckBuffTimes(ownFighter);
        CheckBuffTimes(enemyFighter);
        startRound();
    }
}

void PKManualScreen::finish(Result result) {
    history->var(Var::DuelResult) = result;
    removeScreen(this, true);
}

void PKManualScreen::onPaint(DBufferGraphics* graphics) {
    if (!hasFighters()) return;
    graphics->drawImage(frameImage.get(), rect.x - 37, rect.y - 26);
    DialogScreen::onPaint(graphics);
    graphics->drawImage(arenaImage.get(), rect.x + 5, rect.y + 32);
    drawActorInfo(graphics, ownFighter, rect.x + 155, rect.y + 190);
    drawActorInfo(graphics, enemyFighter, rect.x + 5, rect.y + 190);
    graphics->setColor_RGB(0).drawString(LL("huiheshu"), rect.x + 300, rect.y + 35);
    drawStaticBox(graphics, fmt::format(" {}/{}", round, kRounds).c_str(), rect.x + 345, rect.y + 35, 40, 15, true, 0,
                  0, 0);
    ownFighter.onPaint(graphics);
    enemyFighter.onPaint(graphics);
    // Painted last, so the effect lies over both fighters.
    if (skillEffect) skillEffect->paint(graphics);
}

void PKManualScreen::drawActorInfo(DBufferGraphics* graphics, const PKManualActor& fighter, int x, int y) {
    HistoryActor& general = *fighter.general;
    drawGroupbox(graphics, duelName(general), x, y, x + 135, y + 155, false);
    graphics->setColor_RGB(0).drawString(qvData->dicJob[general.jobId].name, x + 10, y + 10);
    graphics->drawString(fmt::format("Lv {}", general.GetActorLv()), x + 100, y + 10);

    y += 30;
    const auto drawPoints = [&](const char* label, const QVImage* fill, const QVImage* rest, int64_t value,
                                int64_t most) {
        graphics->setColor_RGB(0).drawString(label, x + 10, y - 2);
        drawColorBar(graphics, fill, rest, static_cast<int>(value), static_cast<int>(most), 0, x + 35, y, 95,
                     kBarHeight, true, nullptr, 0, 0, 0);
        // Moves the captured y on, so the ability rows below continue where the points end.
        y += kRowHeight;
    };
    drawPoints("HP", tile(kHpTile), nullptr, fighter.hp, general.getTotalHP());
    drawPoints("MP", tile(kMpTile), nullptr, fighter.mp, general.getTotalMP());
    drawPoints("Exp", tile(kExpTile), tile(kRaisedTile), general.exp,
               modConst->getLevelExp(ModConst::kGeneralLevel, general.GetActorLv()));

    constexpr std::pair<const char*, int> kRows[] = {{"gongjili", AbilityIndex::Power},
                                                     {"fangyuli", AbilityIndex::Defence},
                                                     {"jingshenli", AbilityIndex::Intelligence},
                                                     {"baofali", AbilityIndex::Burst},
                                                     {"shiqi", AbilityIndex::Fortune}};
    for (const auto& [key, ability] : kRows) {
        const std::string label = LL(key);
        // Labels up to 39 pixels wide start at 10; a wider one moves left to end at 49, just
        // before the bar. A width of 45 starts at 4.
        graphics->setColor_RGB(0).drawString(label, x + std::min(10, 49 - graphics->getStringWidth(label)), y - 2);
        drawActorAbility(graphics, &general, general.states.abilityState[ability], ability, x + 50, y);
        y += kRowHeight;
    }
}

void PKManualScreen::drawActorAbility(DBufferGraphics* graphics, HistoryActor* general, int level, int ability, int x,
                                      int y) {
    const int value = general->getRealAbility(ability, false, nullptr);
    const int percent = level == 0 ? 0 : history->getFiveAbilityBuffEffect(level);
    // Turns the share into a positive length for a lowered ability too. With a value of 200 and 20
    // percent, the bar is 200 plus 40 raised and the text 240/200; with -20 percent it is 160 plus
    // 40 lowered, and 160/200.
    const int extra = (level < 0 ? -percent : percent) * value / 100;
    drawColorBar(graphics, tile(kAbilityTile), tile(level < 0 ? kLoweredTile : kRaisedTile),
                 level < 0 ? value - extra : value, history->GetMaxActorAttrNum(value), extra, x, y, 80, kBarHeight,
                 nullptr);
    const std::string text =
        level == 0 ? fmt::format("   {}", value) : fmt::format("{}/{}", (percent + 100) * value / 100, value);
    graphics->setColor_RGB(0).drawString(text, x + 45, y - 2);
}
