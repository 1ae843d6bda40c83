#pragma once

#include <array>
#include <memory>
#include <optional>

#include "app/DialogScreen.h"
#include "scenes/duel/PKActionGain.h"
#include "scenes/duel/PKManualActor.h"

class Button;
class SkillEffect;

/// The duel that the player fights, round by round. It leaves its result in Var::DuelResult.
class PKManualScreen : public DialogScreen {
public:
    enum class Phase { Waiting = 1, Setup, Advance, OwnAction, EnemyAction };
    enum Result : int { kLost, kWon, kDrawn };
    /// The ids of the buttons.
    enum Id : int { kStart = 10, kAttack = 20, kStrategy = 30, kItem = 40, kTreasure = 50 };
    static constexpr int kRounds = 10;

    /// Both ids are rows of the general table.
    PKManualScreen(int ownId, int enemyId);
    ~PKManualScreen() override;

    void onAppend() override;
    void onRemove() override;
    void onPaint(DBufferGraphics* graphics) override;
    void onMessage(Message* message) override;
    void handleTimer() override;

    PKManualActor* GetPKManualActor(const HistoryActor* general);
    /// Starts the player's action: with neither a strategy nor an item, the normal attack.
    void GenerateOwnMostGain(const SkillAttr* skill, const GoodAttr* item);
    PKActionGain GenerateOppoMostGain();

    PKManualActor ownFighter, enemyFighter;
    Button *startButton = nullptr, *attackButton = nullptr, *strategyButton = nullptr, *itemButton = nullptr;
    Button* treasureButton = nullptr;  ///< only under IS_TREASURE_SKILL
    int round = 0;
    Phase phase = Phase::Setup;

private:
    /// A script may name a general that the table lacks; such a duel is drawn at once.
    bool hasFighters() const { return ownFighter.general && enemyFighter.general; }
    void makeButtons();
    void SetBtnEnable(bool on);
    void CheckUseSkillAndGoods(const HistoryActor* general);
    static void CheckBuffTimes(PKManualActor& fighter);

    void setUp();
    void startRound();
    void tickAdvance();
    void tickAction();
    void startAction();
    void endAction();
    void finish(Result result);
    void UpdateMostGain(std::optional<PKActionGain>& best, const PKActionGain& candidate);
    void GenerateRealGain();

    void drawActorInfo(DBufferGraphics* graphics, const PKManualActor& fighter, int x, int y);
    void drawActorAbility(DBufferGraphics* graphics, HistoryActor* general, int level, int ability, int x, int y);

    ImagePtr frameImage, arenaImage;
    std::array<ImagePtr, 10> buttonImages;  ///< normal and disabled, button by button
    bool hasStrategy = false, hasItem = false;
    int phaseTimer = 0;
    std::unique_ptr<SkillEffect> skillEffect;
    std::optional<PKActionGain> currentGain;
};
