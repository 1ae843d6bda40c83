#pragma once

#include <vector>

#include "app/DialogScreen.h"
#include "graphics/DPoint.h"
#include "platform/engine/base/Geometry.h"

class BattleControler;
class DImageButton;
class HistoryActor;

/// The ring of actions around the general who has just moved. A tap beside its buttons, or Back, takes the move back;
/// a greyed button does nothing.
class SelectActionScreen : public DialogScreen {
public:
    /// The buttons as the tutorial names them. `kFifth` is the extra action, or standing by in a ring without one.
    enum GuideButton : int { kAttack = 1, kSkill, kStandBy, kFifth, kItem, kHighSkill };

    explicit SelectActionScreen(BattleControler* controller);

    bool RpointerPressed(int /*x*/, int /*y*/) override { return true; }
    bool pointerClicked(int x, int y) override;
    bool onKeyPressed(int key) override;
    void onMessage(Message* message) override;

    /// Which ninth of the screen the general is in, row by row.
    int getHeroRegionIndex() const;
    engine::Rect getButtonRect(int button) const;
    /// By `ActionChoice`; null when the ring has none for it.
    DImageButton* buttonFor(int choice) const;

    /// Where the tutorial points for the attack button.
    int attackTargetX = 0, attackTargetY = 0;

private:
    void InitButtonGroup();
    void addButton(int choice, int picture, DPoint start, DPoint offset);
    bool canAttack(const HistoryActor& general);
    void enableButtons(HistoryActor& general);
    void choose(int choice);
    void takeBackWalk();

    BattleControler* controler;
    std::vector<ImagePtr> images;
    std::vector<DImageButton*> actionButtons;
};
