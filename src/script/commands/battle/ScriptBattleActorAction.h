#pragma once

#include "script/Command.h"
#include "script/format/BattleParams.h"

/// Plays an animation on a general's unit, with the numbers that it shows above itself. Times are in ticks; `seconds`
/// other than 0 replaces the animation's own length.
class ScriptBattleActorAction : public Command<ScriptCode::BattleActorAction, params::BattleActorAction> {
public:
    explicit ScriptBattleActorAction(float seconds = 0) : durationSeconds(seconds) {}
    ScriptBattleActorAction(int general, int state, int delay, int pause, float seconds);
    ScriptBattleActorAction(int general, int state, int delay, int pause, bool hurried, float seconds);
    ScriptBattleActorAction(int general, int state, int delay, int pause, int money, float seconds);
    /// A negative change is a loss.
    ScriptBattleActorAction(int general, int state, int delay, int pause, int64_t hpChange, int mpChange,
                            float seconds);
    ScriptBattleActorAction(int general, int state, int delay, int pause, int64_t hpChange, int mpChange, int big,
                            float seconds, int currentHp);

    int HandleScript() override;

    int64_t shownHp = 0;  ///< positive is a loss
    int16_t shownMp = 0;
    int16_t shownMoney = 0;
    float durationSeconds = 0;
    int bigDigits = 0;
    bool fast = false;
    int showCurHp = 0;

private:
    void onDecoded() override;
    void act();
};
