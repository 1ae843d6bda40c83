#pragma once

#include <array>
#include <cstdint>

class DBufferGraphics;
class HistoryActor;
class QVImage;
struct GoodAttr;
struct SkillAttr;

/// A fighter of the interactive duel. His HP and MP are his own, and never reach the general.
class PKManualActor {
public:
    enum class State { Idle, Advance, Attack, Hit, Cast, Struck, UseItem };

    PKManualActor(HistoryActor* fighter, bool ofPlayer) : general(fighter), isPlayer(ofPlayer) {}

    /// What the strategy and item chooser reports. Null is no choice.
    void SelectSkill(const SkillAttr* skill);
    void SelectGood(const GoodAttr* item);

    /// Full HP and MP, and no buffs until `leave` gives the general his own back.
    void enter();
    void leave();
    /// Gives the number of ticks that the state takes.
    int SetActorState(State next);
    void onPaint(DBufferGraphics* graphics);

    HistoryActor* general;
    bool isPlayer;  ///< stands on the right
    int64_t hp = 0;
    int mp = 0;
    int x = 0, y = 0;
    State state = State::Idle;
    int64_t shownChange = 0;
    std::array<int, 5> buffTimers{};  ///< by ability index; 0 while none runs

private:
    void paintState(DBufferGraphics* graphics);
    void DrawActorHurt(DBufferGraphics* graphics) const;

    int tick = 0;
    std::array<int8_t, 5> savedBuffLevels{};
    const QVImage* itemImage = nullptr;
};
