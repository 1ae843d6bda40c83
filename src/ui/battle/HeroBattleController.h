#pragma once

#include "ui/common/Popup.h"

class BattleAI;
class BattleControler;
class HistoryActor;

/// The panel that shows the expected exchange of a direct attack, for the player to confirm or cancel.
class HeroBattleController : public SinglePopup<HeroBattleController> {
public:
    void setBattleController(BattleControler* controller) { battleController = controller; }
    void setBattleAI(BattleAI* ai) { battleAI = ai; }
    void addParent(engine::Node* node) { parent = node; }
    /// Reads the acting general, its target and the predicted damages once, as it opens.
    void show(bool shown);
    /// Cancels the attack.
    bool popView() override;

private:
    enum class Corner { Attacker, Target };

    void reloadInfo();
    void showSide(Corner corner, const HistoryActor& general, int damage, bool worseOff);
    void showAbilities(HistoryActor& attacker, HistoryActor& target);
    void reloadAni();
    widgets::Widget* side(Corner corner) const { return part(corner == Corner::Attacker ? "hero" : "hero2"); }
    void answer(void (BattleControler::*choice)());

    BattleControler* battleController = nullptr;
    BattleAI* battleAI = nullptr;
    engine::Node* parent = nullptr;
    int attackDamage = 0, counterDamage = 0;
};
